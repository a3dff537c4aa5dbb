#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QPushButton;

// The input-combo form: a fixed dialog of 376 by 132 pixels with a drop-down list of
// Values (up to 20 entries shown), its text DefaultValue, an "OK" button (the default)
// and a "Отмена" button.
class TInputComboForm : public QDialog
{
public:
    TInputComboForm(const QString& Caption, const QStringList& Values, const QString& DefaultValue,
                    QWidget* Parent = nullptr);

    QComboBox* Combo() const { return fCombo; }
    QPushButton* OkButton() const { return fOk; }
    QPushButton* CancelButton() const { return fCancel; }
    // The chosen or typed text.
    QString Text() const;

private:
    QComboBox* fCombo;
    QPushButton* fOk;
    QPushButton* fCancel;
};
