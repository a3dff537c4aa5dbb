/*
 * Builds a small fixed-size dialog around an editable combo box; the buttons end it as accepted or
 * rejected, and the caller then reads Text().
 */
#include "platform/dialogs/input_combo.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

TInputComboForm::TInputComboForm(const QString& Caption, const QStringList& Values, const QString& DefaultValue,
                                 QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      fCombo(new QComboBox(this)),
      fOk(new QPushButton(QStringLiteral("OK"), this)),
      fCancel(new QPushButton(QString::fromUtf8("Отмена"), this))
{
    setWindowTitle(Caption);
    setFixedSize(376, 132);
    // Needs the fixed size set above: rect().center() is then (187, 65), which is taken from the
    // screen's centre to get the top left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    fCombo->setEditable(true);
    fCombo->setGeometry(8, 24, 353, 21);
    fCombo->setMaxVisibleItems(20);
    fCombo->addItems(Values);
    // Works for a text outside Values only because the box was made editable first.
    fCombo->setCurrentText(DefaultValue);
    fOk->setGeometry(200, 70, 75, 25);
    fOk->setDefault(true);
    fCancel->setGeometry(285, 70, 75, 25);
    connect(fOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);
    fCombo->setFocus();
}

QString TInputComboForm::Text() const
{
    return fCombo->currentText();
}
