/*
 * Presents a QPlainTextEdit as a kit control whose text can be handled whole or as lines. Text
 * given as a property passes through SetLinesText, which unifies the line ends, and then through
 * SetText. Changes to the text, typed or set, raise textChanged, and ApplyMaxLength answers it by
 * cutting whatever exceeds fMaxLength.
 */
#include "platform/editors/memo.h"

#include "platform/components/published_properties.h"
#include "platform/runtime/text_compare.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>

TMemo::TMemo(TComponent* AOwner) : TWinControl(new QPlainTextEdit, AOwner, true)
{
    SetClassName(QStringLiteral("TMemo"));
    PlainTextEdit()->resize(185, 89);
    QObject::connect(PlainTextEdit(), &QPlainTextEdit::textChanged, PlainTextEdit(), [this] { ApplyMaxLength(); });
}

QPlainTextEdit* TMemo::PlainTextEdit() const
{
    return static_cast<QPlainTextEdit*>(Widget());
}

QString TMemo::Text() const
{
    const QPlainTextEdit* edit = PlainTextEdit();
    return edit ? edit->toPlainText() : QString();
}

void TMemo::SetText(const QString& Value)
{
    if (QPlainTextEdit* edit = PlainTextEdit())
        edit->setPlainText(Value);
}

QStringList TMemo::Lines() const
{
    const QString text = Text();
    // Splitting an empty text would give one empty line, so it is answered with an empty list
    // instead.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TMemo::SetLines(const QStringList& Value)
{
    SetText(Value.join(u'\n'));
}

void TMemo::SetLinesText(const QString& Value)
{
    QString text = Value;
    // CR LF is matched as a unit, so it becomes one break and not two: "a\r\nb\rc" turns into
    // three lines.
    text.replace(QRegularExpression(QStringLiteral("\r\n?")), QStringLiteral("\n"));
    // A final break ends the last line rather than starting another. One break is removed, so
    // "a\n\n" still yields "a" and an empty line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    SetText(text);
}

bool TMemo::ReadOnly() const
{
    const QPlainTextEdit* edit = PlainTextEdit();
    return edit && edit->isReadOnly();
}

void TMemo::SetReadOnly(bool Value)
{
    if (QPlainTextEdit* edit = PlainTextEdit())
        edit->setReadOnly(Value);
}

void TMemo::SetMaxLength(int32_t Value)
{
    // The limit is applied at once because changing it raises no textChanged for text already
    // there.
    fMaxLength = std::max(Value, 0);
    ApplyMaxLength();
}

void TMemo::SetWordWrap(bool Value)
{
    if (QPlainTextEdit* edit = PlainTextEdit())
        edit->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::ApplyMaxLength()
{
    QPlainTextEdit* edit = PlainTextEdit();
    // characterCount() includes the document's closing paragraph separator, hence the 1 taken off.
    // With a limit of 5, "abcdefg" counts 8, so 7 is compared and the last two characters go.
    if (!edit || fMaxLength <= 0 || edit->document()->characterCount() - 1 <= fMaxLength)
        return;
    QTextCursor cursor(edit->document());
    cursor.setPosition(fMaxLength);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    // The removal raises textChanged and enters this method again; the text then fits the limit
    // and the nested call returns at the check above.
    cursor.removeSelectedText();
}

QStringList TMemo::KitProperties() const
{
    return TWinControl::KitProperties() << QStringLiteral("Text") << QStringLiteral("Lines")
                                        << QStringLiteral("ReadOnly") << QStringLiteral("MaxLength")
                                        << QStringLiteral("WordWrap");
}

void TMemo::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Text") || SameText(PropName, u"Lines"))
        SetLinesText(Text);
    else if (SameText(PropName, u"ReadOnly"))
        SetReadOnly(PropertyBoolean(Text));
    else if (SameText(PropName, u"MaxLength"))
        SetMaxLength(PropertyInteger(Text));
    else if (SameText(PropName, u"WordWrap"))
        SetWordWrap(PropertyBoolean(Text));
    else
        TWinControl::SetKitProperty(PropName, Text);
}
