// The document's element queries: by id and attribute, form values and selected text.
#include "html/engine/document/document.h"

#include "html/engine/document/document_queries.h"
#include "platform/runtime/text_compare.h"

namespace {

// Calls f for every element after the document in document order.
template <class F>
void ForEachElement(const THtDocument& Doc, F f)
{
    // The next element is read from e after f returns, so f must not free or move e.
    for (TElement* e = Doc.NextElement(); e; e = e->NextElement())
        f(e);
}

// The index of the "name=value" line for the name (ASCII case ignored); -1 without one.
qsizetype IndexOfName(const QStringList& Lines, const QString& Name)
{
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const QString& line = Lines[i];
        // The length test keeps the index in range, and the = must follow at once: for the name
        // ab, the line abc=1 has c at index 2 and is passed over.
        if (line.size() > Name.size() && line[Name.size()] == u'=' &&
            SameText(QStringView(line).left(Name.size()), Name))
            return i;
    }
    return -1;
}

} // namespace

TElement* THtDocument::GetElementbyId(const QString& AID) const
{
    TElement* e = NextElement();
    while (e && e->Id() != AID)
        e = e->NextElement();
    return e;
}

// Appends to List; what it held before stays.
void THtDocument::GetElementsbyID(const QString& ID, std::vector<TElement*>& List) const
{
    ForEachElement(*this, [&](TElement* e) {
        if (e->Id() == ID)
            List.push_back(e);
    });
}

void THtDocument::GetElementsbyAttr(const QString& AttrName, const QString& AttrValue,
                                    std::vector<TElement*>& List) const
{
    ForEachElement(*this, [&](TElement* e) {
        if (e->GetAttr(AttrName) == AttrValue)
            List.push_back(e);
    });
}

// The list belongs to the document and is refilled by each call: a reference from an earlier call
// shows the new contents.
const QStringList& THtDocument::FormValues()
{
    if (!fFormValues)
        fFormValues = std::make_unique<QStringList>();
    QStringList& values = *fFormValues;
    values.clear();
    ForEachElement(*this, [&](TElement* e) {
        // An element that is no value source keeps an empty name and drops out with the unnamed
        // ones.
        const auto* input = dynamic_cast<const IFormValueSource*>(e);
        const QString name = input ? e->GetAttr(u"name") : QString();
        if (name.isEmpty())
            return;
        const QString value = input->Value();
        const qsizetype at = IndexOfName(values, name);
        // The last element of a name decides: a=1 followed by A=2 leaves A=2, and a further a with
        // an empty value removes the line.
        if (value.isEmpty()) {
            if (at >= 0)
                values.removeAt(at);
        } else if (at >= 0) {
            values[at] = name + u'=' + value;
        } else {
            values << name + u'=' + value;
        }
    });
    return values;
}

QString THtDocument::SelectedText() const
{
    QString text;
    ForEachElement(*this, [&](TElement* e) {
        text += e->SelectedText();
        if (e->Tag() == u"br")
            text += QStringLiteral("\r\n");
    });
    return text;
}
