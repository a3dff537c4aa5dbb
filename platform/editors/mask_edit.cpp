/*
 * Translates a platform edit mask into a Qt input mask plus a record, place by place, of which
 * shown characters are literals, and reads the edit's text back through that record. SetEditMask
 * stores the translation in fMask and gives its InputMask to the line edit. Text then walks the
 * displayed characters against fMask.Literal, so the mask set on the edit and the record must come
 * from the same translation.
 */
#include "platform/editors/mask_edit.h"

#include "platform/runtime/format_settings.h"
#include "platform/runtime/text_compare.h"

#include <QLineEdit>

namespace {

// Characters with a meaning in Qt's input masks, which a literal must escape.
bool QtMaskMeta(QChar C)
{
    return QStringView(u"AaNnXx90Dd#HhBb><!\\;[]{}").contains(C);
}

void AddLiteral(TEditMaskInfo& Info, QChar C)
{
    // The escape lengthens InputMask but adds nothing to Literal, which counts shown places rather
    // than mask characters.
    if (QtMaskMeta(C))
        Info.InputMask += u'\\';
    Info.InputMask += C;
    Info.Literal.push_back(true);
}

void AddInput(TEditMaskInfo& Info, QChar QtChar)
{
    Info.InputMask += QtChar;
    Info.Literal.push_back(false);
}

// The picture ends at the first ";" that no "\" escapes.
qsizetype PictureEnd(const QString& Mask)
{
    // Stepping over the character after a "\" keeps an escaped ";" in the picture: in "00\;0;1"
    // the picture ends at index 5, not 3.
    for (qsizetype i = 0; i < Mask.size(); ++i) {
        if (Mask.at(i) == u'\\')
            ++i;
        else if (Mask.at(i) == u';')
            return i;
    }
    return Mask.size();
}

} // namespace

TEditMaskInfo TranslateEditMask(const QString& EditMask)
{
    TEditMaskInfo info;
    const qsizetype end = PictureEnd(EditMask);
    const QStringList fields = EditMask.mid(end + 1).split(u';');
    if (end < EditMask.size()) {
        // A missing or empty field leaves its default in place, since value() gives an empty text
        // past the end of the list.
        if (!fields.value(0).isEmpty())
            info.SaveLiterals = fields.value(0) != u"0";
        if (!fields.value(1).isEmpty())
            info.Blank = fields.value(1).at(0);
    }
    const QString picture = EditMask.left(end);
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        switch (c.unicode()) {
        // Passing this on would be wrong: in a Qt mask "!" switches case conversion off, which is
        // what "<>" below turns into.
        case '!':
            break;
        case '<':
            if (i + 1 < picture.size() && picture.at(i + 1) == u'>') {
                info.InputMask += u'!';
                ++i;
            } else {
                info.InputMask += u'<';
            }
            break;
        case '>':
            info.InputMask += u'>';
            break;
        case '\\':
            // The escaped character goes through AddLiteral, which escapes it again if Qt needs
            // that. A "\" that ends the picture is dropped.
            if (i + 1 < picture.size())
                AddLiteral(info, picture.at(++i));
            break;
        case 'L': AddInput(info, u'A'); break;
        case 'l': AddInput(info, u'a'); break;
        case 'A': AddInput(info, u'N'); break;
        case 'a': AddInput(info, u'n'); break;
        case 'C': AddInput(info, u'X'); break;
        case 'c': AddInput(info, u'x'); break;
        // The two digit marks swap: Qt's "9" demands a digit and its "0" allows a blank, the
        // reverse of the platform's.
        case '0': AddInput(info, u'9'); break;
        case '9': AddInput(info, u'0'); break;
        case '#': AddInput(info, u'#'); break;
        case ':': AddLiteral(info, FormatSettings().TimeSeparator); break;
        case '/': AddLiteral(info, FormatSettings().DateSeparator); break;
        default: AddLiteral(info, c); break;
        }
    }
    // A picture without any place, such as a lone ">", counts as no mask. Returning before the
    // blank is appended keeps InputMask empty, which Text tests for.
    if (info.Literal.empty()) {
        info.InputMask.clear();
        return info;
    }
    // Qt reads the character after ";" as the blank. With "/" as date separator, "!99/99/0000;1;_"
    // becomes "00/00/9999;_", with literals at places 2 and 5.
    info.InputMask += u';';
    info.InputMask += info.Blank;
    return info;
}

TMaskEdit::TMaskEdit(TComponent* AOwner) : TEdit(new QLineEdit, AOwner)
{
    SetClassName(QStringLiteral("TMaskEdit"));
}

void TMaskEdit::SetEditMask(const QString& Value)
{
    fEditMask = Value;
    fMask = TranslateEditMask(Value);
    if (QLineEdit* edit = LineEdit())
        edit->setInputMask(fMask.InputMask);
}

QString TMaskEdit::Text() const
{
    const QLineEdit* edit = LineEdit();
    if (!edit)
        return QString();
    if (fMask.InputMask.isEmpty())
        return edit->text();
    // QLineEdit::text() leaves out the blanks of a masked edit, which would shift the places
    // against Literal; displayText() keeps them.
    const QString shown = edit->displayText();
    QString text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const bool literal = size_t(i) < fMask.Literal.size() && fMask.Literal[size_t(i)];
        if (literal) {
            if (fMask.SaveLiterals)
                text += shown.at(i);
        } else {
            // With blank "_", a shown "1_/__" reads as "1 /  " when literals are kept and as "1
            // " when they are dropped.
            text += shown.at(i) == fMask.Blank ? QChar(u' ') : shown.at(i);
        }
    }
    return text;
}

void TMaskEdit::SetText(const QString& Value)
{
    TEdit::SetText(Value);
}

QStringList TMaskEdit::KitProperties() const
{
    return TEdit::KitProperties() << QStringLiteral("EditMask");
}

void TMaskEdit::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"EditMask"))
        SetEditMask(Text);
    else
        TEdit::SetKitProperty(PropName, Text);
}
