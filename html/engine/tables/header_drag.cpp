// Dragging header cells: onto another header cell of the row to move the column, onto
// the table's group box to group by the column; and dropping the group tag back onto a
// header cell to ungroup.
#include "html/engine/document/document.h"
#include "html/engine/tables/group_tag.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/markup/xml/xml_node.h"

namespace {

void MarkChanged(THtDocument* Doc)
{
    Doc->SetChanged(true);
    Doc->NeedRecalc = true;
}

// A div for the group box showing the dragged header cell: the cell's markup under the
// name "div" with the class "group-tag" (its "field" attribute names the column), whose
// link no longer runs the header's click script.
QString GroupTagMarkup(TTableCell* Cell)
{
    THtXMLNode node(Cell->InnerHTML());
    node.Name = QStringLiteral("div");
    if (THtXMLNode* link = node.NodebyName(u"a"))
        if (THtAttributes* attributes = link->Attributes()) {
            int32_t index;
            if (attributes->Find(u"onclick", index))
                attributes->Delete(index);
        }
    node.SetAttr(QStringLiteral("class"), QStringLiteral("group-tag"));
    return node.Code();
}

// The element under the document point (X, Y) with the tag and class (any when empty).
TElement* ElementAt(THtDocument* Doc, int32_t X, int32_t Y, const QString& Tag, const QString& CSSClass)
{
    TElement* found = nullptr;
    Doc->FindElementAt(X, Y, found, CSSClass, Tag);
    return found;
}

} // namespace

void TTableCell::EndDrag(int32_t X, int32_t Y)
{
    THtDocument* doc = Document();
    const uint32_t generation = doc ? doc->TreeGeneration() : 0;
    TElement::EndDrag(X, Y);
    // The drag's end event may have replaced the tree, this cell with it.
    if (!doc || doc->TreeGeneration() != generation)
        return;
    TTableElement* table = Table();
    if (Tag() != u"th" || !table)
        return;
    table->EnsurePrepared();
    if (auto* target = dynamic_cast<TTableCell*>(ElementAt(doc, X, Y, QStringLiteral("th"), {}));
        target && target->Container == Container) {
        table->MoveColumn(Col(), target->Col());
        return;
    }
    TElement* box = ElementAt(doc, X, Y, QStringLiteral("div"), QStringLiteral("table-group-box"));
    if (!box || !box->HasClass(u"table-group-box") || box->Count() > 1)
        return;
    const QString markup = GroupTagMarkup(this);
    auto* tag = static_cast<TElement*>(box->AddChild(box->GetElementClass(QStringLiteral("div"))));
    tag->SetInnerHTML(markup);
    table->Group(Col());
    MarkChanged(doc);
}

bool DropGroupTag(TElement* Tag, int32_t X, int32_t Y)
{
    THtDocument* doc = Tag ? Tag->Document() : nullptr;
    if (!doc || Tag->StyleClass() != u"group-tag")
        return false;
    auto* cell = dynamic_cast<TTableCell*>(ElementAt(doc, X, Y, QStringLiteral("th"), {}));
    TTableElement* table = cell ? cell->Table() : nullptr;
    if (!table)
        return false;
    table->EnsurePrepared();
    table->Ungroup(Tag->GetAttr(u"field"), cell->Col());
    MarkChanged(doc);
    doc->RemoveAfterMousePass(Tag);
    return true;
}

void TElement::DropGroupTag(int32_t X, int32_t Y)
{
    ::DropGroupTag(this, X, Y);
}
