/*
 * Holds the default answers of a grid row and the row for a plain XML node. The base returns
 * neutral values and ignores SetValue, so a derived row overrides just what differs; its Edit
 * works through the virtual GetValues, GetValue and SetValue. TXMLNodeEditor keeps no copy of the
 * value but reads and writes its node directly, so the node has to outlive the row.
 */
#include "Libs/inspector/prop_editor.h"

#include "platform/graphics/canvas.h"
#include "platform/lists/string_list.h"

#include <QPainter>
#include <QRectF>

namespace framework {

// TXMLPropEditor

QString TXMLPropEditor::GetName()
{
    return QStringLiteral("Prop Name");
}

QString TXMLPropEditor::GetValue()
{
    return QString();
}

QString TXMLPropEditor::GetAllowedChars()
{
    return QString();
}

void TXMLPropEditor::PropDrawValue(TCanvas& Canvas, const TRect& Rect, bool)
{
    DrawText(Canvas, Rect, GetValue());
}

void TXMLPropEditor::Activate() {}

int32_t TXMLPropEditor::GetEditLimit()
{
    return 255;
}

TPropertyAttributes TXMLPropEditor::GetAttributes()
{
    return ReadOnly ? TPropertyAttributes{paReadOnly} : TPropertyAttributes{};
}

void TXMLPropEditor::Edit()
{
    TStringList values;
    // Sorting is switched on before the values arrive, so that the steps follow the sorted order.
    if (GetAttributes().Contains(paSortList))
        values.SetSorted(true);
    // No key list is asked for: Edit steps through the texts and hands SetValue a text, not a key.
    GetValues(nullptr, [&values](const QString& S) { values.Add(S); });
    if (values.Count() == 0)
        return;
    // With the values A, B, C, a current C has index 2 and (2 + 1) % 3 gives A; an unknown value
    // has index -1 and gives A as well.
    const int32_t current = values.IndexOf(GetValue());
    SetValue(values.Strings(current < 0 ? 0 : (current + 1) % values.Count()));
}

void TXMLPropEditor::SetValue(const QString&) {}

void TXMLPropEditor::ListMeasureWidth(const QString&, TCanvas&, int32_t&) {}

void TXMLPropEditor::ListMeasureHeight(const QString&, TCanvas&, int32_t&) {}

void TXMLPropEditor::ListDrawValue(const QString& Value, TCanvas& Canvas, const TRect& Rect, bool)
{
    DrawText(Canvas, Rect, Value);
}

TColor TXMLPropEditor::GetPropColor()
{
    return 0x1FFFFFFF;
}

void TXMLPropEditor::DrawText(TCanvas& Canvas, const TRect& Rect, const QString& Text)
{
    QPainter* painter = Canvas.Painter();
    if (!painter || Rect.IsEmpty() || Text.isEmpty())
        return;
    painter->save();
    // Intersecting keeps a clip already set on the painter, so the text cannot spill outside the
    // area being painted.
    painter->setClipRect(QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()), Qt::IntersectClip);
    // The text box reaches past the cell so that the clip, not the box, cuts a long text.
    const QRectF box(Rect.Left + 1, Rect.Top + 1, 1 << 20, 1 << 20);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text);
    painter->restore();
}

const THtPropertyTable<TXMLPropEditor>& TXMLPropEditor::PropertyTable()
{
    static const THtPropertyTable<TXMLPropEditor> table({
        HtField("ReadOnly", &TXMLPropEditor::ReadOnly),
    });
    return table;
}

std::unique_ptr<TXMLNode> TXMLPropEditor::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

// TXMLNodeEditor

TXMLNodeEditor::TXMLNodeEditor(TXMLNode* ANode, IRowControl* PropList) : fNode(ANode), fPropList(PropList) {}

QString TXMLNodeEditor::GetName()
{
    return fNode->Name;
}

void TXMLNodeEditor::GetProperties(const TPropEnumProc& EnumProc, void* Data)
{
    // New row objects are made on each call and handed to the receiver; they share this row's grid
    // pointer.
    if (const TXMLNodeList* attributes = fNode->AttributesIfAny())
        for (const auto& attribute : *attributes)
            EnumProc(std::make_unique<TXMLNodeEditor>(attribute.get(), fPropList), Data);
    if (const TXMLNodeList* children = fNode->NodesIfAny())
        for (const auto& child : *children)
            EnumProc(std::make_unique<TXMLNodeEditor>(child.get(), fPropList), Data);
}

// As no value is emitted, the inherited Edit returns before SetValue and leaves the node
// unchanged.
void TXMLNodeEditor::GetValues(TStringList*, const TGetStrProc&) {}

QString TXMLNodeEditor::GetValue()
{
    return fNode->NodeType == ntNode ? QStringLiteral("<+>") : fNode->Value();
}

TPropertyAttributes TXMLNodeEditor::GetAttributes()
{
    // An element is read-only whatever the ReadOnly flag says. It can be expanded only if it has
    // child nodes or attributes, the two lists GetProperties walks.
    if (fNode->NodeType == ntNode) {
        TPropertyAttributes result{paDialog, paReadOnly};
        const TXMLNodeList* attributes = fNode->AttributesIfAny();
        if (fNode->Count() > 0 || (attributes && attributes->Count() > 0))
            result.Include(paSubProperties);
        return result;
    }
    // Starts from the base's answer so that paReadOnly survives when the grid has set ReadOnly.
    return TXMLPropEditor::GetAttributes().Include(paValueList).Include(paSortList).Include(paRevertable);
}

void TXMLNodeEditor::SetValue(const QString& Value)
{
    // Text for any other kind of node is ignored without an error.
    if (fNode->NodeType == ntAttr)
        fNode->SetValue(Value);
}

} // namespace framework
