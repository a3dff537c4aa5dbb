#pragma once

#include "platform/controls/win_control.h"
#include "platform/runtime/date_time.h"

#include <cstdint>

class QDateTimeEdit;

// The kit's date (or time) picker over a QDateTimeEdit with a drop-down calendar. It starts
// at today (NowDateTime, which tests fix). Date reads the day without the time of day,
// Time the time of day; the picker shows "dd.mm.yyyy" or "hh:mm:ss".
class TDateTimePicker : public TWinControl
{
public:
    enum TDateTimeKind : uint8_t { dtkDate, dtkTime };

    explicit TDateTimePicker(TComponent* AOwner);

    QDateTimeEdit* DateEdit() const;

    TDateTime Date() const;
    // The day of Value; its time of day is dropped.
    void SetDate(TDateTime Value);
    TDateTime Time() const;
    void SetTime(TDateTime Value);
    TDateTimeKind Kind() const { return fKind; }
    void SetKind(TDateTimeKind Value);
    bool ReadOnly() const;
    void SetReadOnly(bool Value);

    // Date (as "dd.mm.yyyy" text or a day number), Time, Kind (dtkDate, dtkTime),
    // ReadOnly besides the base's.
    QStringList KitProperties() const override;

protected:
    void SetKitProperty(const QString& PropName, const QString& Text) override;

private:
    TDateTimeKind fKind = dtkDate;
};
