#pragma once

#include "platform/data/memory_data_set.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace framework {

class TFBDataSetQuery;

// The rows of a query's last select as a data set: the query loads them all at once, so
// the data set can move both ways. Loading again replaces fields and rows.
class TFBDataSet : public TMemoryDataSet
{
public:
    struct TColumn
    {
        QString Name;
        TFieldType Type = ftString;
        int32_t Size = 0;
    };

    void Load(const std::vector<TColumn>& Columns, QList<QList<QVariant>> Rows);
};

// The rows of a query's last select as a forward-only data set: it holds no rows, its
// current record is the query's current row, and moving on fetches the next one, so
// memory stays the same however many rows there are. Moving the query moves the data
// set too. Going back is refused; First on a later record runs the select again.
// RecordCount and RecNo count the records read so far.
class TFBForwardDataSet : public TDataSet
{
public:
    explicit TFBForwardDataSet(TFBDataSetQuery& AQuery) : fQuery(AQuery) {}

    // Takes the columns of the query's new result; the data set stands on its first row.
    void Bind(const std::vector<TFBDataSet::TColumn>& Columns);

    // Opening a closed data set runs the query's select again.
    void Open() override;
    // Ends the query's result.
    void Close() override;
    bool Active() const override { return fActive; }
    int32_t RecordCount() const override;
    int32_t RecNo() const override;
    QVariant FieldValue(int32_t Index) const override;
    // Straight from the query's row buffer: reading a large result is the purpose of
    // this data set, and a QVariant per value was a good part of its cost.
    bool ReadString(const TField& Field, QString& Value) const override;
    bool ReadFloat(const TField& Field, double& Value) const override;
    bool ReadInteger(const TField& Field, int32_t& Value) const override;

    void First() override;
    // Raise: a forward-only data set cannot go back or skip to its end.
    void Last() override;
    int32_t MoveBy(int32_t Distance) override;
    bool Eof() const override;
    bool Bof() const override;

protected:
    void SetRecNo(int32_t) override {}

private:
    // On a record, with Field one of this data set's own.
    bool Readable(const TField& Field) const;

    TFBDataSetQuery& fQuery;
    bool fActive = false;
};

} // namespace framework
