// The grid's colour and format rules: which rows they match, the cells' font and
// background colours and their formatted texts.
#include "Libs/frames/loaders/color_text.h"
#include "Libs/frames/loaders/tree_loader.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/services/text/number_routines.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/graphics/canvas.h"

#include <QPainter>

namespace framework {

namespace {

// Red is in the lowest byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
QColor QtColor(TColor Color)
{
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

// Whether Compare (<0, 0, >0) satisfies the operator; an unknown operator never does.
bool Satisfies(const QString& Operator, int Compare)
{
    if (Operator == u"=")
        return Compare == 0;
    if (Operator == u"<")
        return Compare < 0;
    if (Operator == u">")
        return Compare > 0;
    if (Operator == u"<=")
        return Compare <= 0;
    if (Operator == u">=")
        return Compare >= 0;
    if (Operator == u"<>")
        return Compare != 0;
    return false;
}

// The rule elements of COLORS, in document order.
template <class F>
void ForEachRule(TXMLNode* Colorers, F&& Visit)
{
    // A grid without colour rules has no Colorers, and the callers rely on this test instead of
    // making their own.
    if (!Colorers)
        return;
    // Children that are not elements, such as texts, are passed over. Visiting in document order
    // matters, since a later matching rule overrides or builds on an earlier one.
    for (int32_t i = 0; i < Colorers->Count(); ++i)
        if (TXMLNode* rule = Colorers->GetNodebyIndex(i); rule->NodeType == ntNode)
            Visit(*rule);
}

// Whether the rule's COLORFIELD takes in the column of the field name.
bool CoversColumn(const TXMLNode& Rule, const QString& FieldName)
{
    const QString field = Rule.GetAttr(QStringLiteral("COLORFIELD"));
    return field == u"*" || field == FieldName;
}

} // namespace

// Compares the row attribute named by FIELD with the operand in OP. The operand's form decides
// how: in quotes it is compared as text, otherwise as a number.
bool TTreeLoader::RuleMatches(const TXMLNode& Rule, const TXMLNode* Row)
{
    if (!Row)
        return false;
    const QString value = Row->GetAttr(Rule.GetAttr(QStringLiteral("FIELD")));
    const QString op = Rule.GetAttr(QStringLiteral("OP"));
    qsizetype length = 0;
    // The leading run of comparison signs is the operator and the rest the operand: "<=100" splits
    // into "<=" and "100", so a value of 250 compares as 1 and does not match. An OP without a
    // sign gives an empty operator, which matches nothing.
    while (length < op.size() && (op[length] == u'<' || op[length] == u'=' || op[length] == u'>'))
        ++length;
    const QString Operator = op.left(length);
    const QString operand = op.mid(length);
    int compare = 0;
    // The quotes are cut off both ends: 'A' has three characters, so one is taken from index 1.
    // For a lone quote the length would be -1, and the lower bound of 0 makes the operand empty.
    if (operand.startsWith(u'\'')) {
        compare = QString::compare(value, operand.mid(1, std::max<qsizetype>(0, operand.size() - 2)),
                                   Qt::CaseSensitive);
    } else {
        const double left = StrToFloat(value);
        const double right = StrToFloat(operand);
        compare = left < right ? -1 : right < left ? 1 : 0;
    }
    return Satisfies(Operator, compare);
}

// Sets only the painter's state before the text is drawn. Rules apply in turn, so the last
// matching one that names a colour wins.
void TTreeLoader::TreePaintText(TVirtualStringTree*, TCanvas* TargetCanvas, TVirtualNode* Node, int32_t Column)
{
    TVXMLTree* tree = T;
    QPainter* painter = TargetCanvas ? TargetCanvas->Painter() : nullptr;
    if (!tree || !painter || !Node || Column < 0)
        return;
    const TXMLNode* row = tree->XML(Node);
    const QString field = tree->FieldName(Column);
    ForEachRule(Colorers, [&](const TXMLNode& Rule) {
        if (!CoversColumn(Rule, field) || !RuleMatches(Rule, row))
            return;
        // Font and background are set independently: a later rule with only FONTCOLOR keeps the
        // brush of an earlier one.
        if (const QString font = Rule.GetAttr(QStringLiteral("FONTCOLOR")); !font.isEmpty())
            painter->setPen(QtColor(ColorFromText(font)));
        if (const QString brush = Rule.GetAttr(QStringLiteral("COLOR")); !brush.isEmpty())
            painter->setBrush(QtColor(ColorFromText(brush)));
    });
}

// Fills the background for rules that cover the whole row, which need "*" in COLORFIELD. A rule
// for a single column sets its brush in TreePaintText instead.
void TTreeLoader::TreeBeforeCellPaint(TVirtualStringTree*, TCanvas* TargetCanvas, TVirtualNode* Node, int32_t,
                                      TVTCellPaintMode, const TRect& CellRect, TRect&)
{
    TVXMLTree* tree = T;
    QPainter* painter = TargetCanvas ? TargetCanvas->Painter() : nullptr;
    if (!tree || !painter || !Node)
        return;
    const TXMLNode* row = tree->XML(Node);
    ForEachRule(Colorers, [&](const TXMLNode& Rule) {
        const QString color = Rule.GetAttr(QStringLiteral("COLOR"));
        // The cheap attribute tests come before RuleMatches, which reads and converts the row's
        // value. Several matching rules paint over each other, leaving the last one's colour.
        if (color.isEmpty() || Rule.GetAttr(QStringLiteral("COLORFIELD")) != u"*" || !RuleMatches(Rule, row))
            return;
        // The cell and one pixel above and below it, so rows join without a gap.
        painter->fillRect(QRect(CellRect.Left, CellRect.Top - 1, CellRect.Width(), CellRect.Height() + 2),
                          QtColor(ColorFromText(color)));
    });
}

// Puts the cell text into the format of each matching rule in place of "@". The formats nest: text
// 5 with "@ kg" and then "(@)" becomes "(5 kg)".
void TTreeLoader::TreeGetText(TVirtualStringTree*, TVirtualNode* Node, int32_t Column, QString& CellText)
{
    TVXMLTree* tree = T;
    if (!tree || !Node || Column < 0 || !Colorers)
        return;
    const TXMLNode* row = tree->XML(Node);
    const QString field = tree->FieldName(Column);
    ForEachRule(Colorers, [&](const TXMLNode& Rule) {
        const QString format = Rule.GetAttr(QStringLiteral("FORMAT"));
        if (format.isEmpty() || !CoversColumn(Rule, field) || !RuleMatches(Rule, row))
            return;
        // The replacement works on a copy, and CellText is assigned only afterwards, so the next
        // rule sees the text this one made. A format without "@" replaces the text entirely.
        QString text = format;
        CellText = text.replace(u'@', CellText);
    });
}

} // namespace framework
