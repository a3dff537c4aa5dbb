// The built-in methods of objects that scripts reach: XML nodes, string builders,
// fields, components, data sets, string lists, object lists and collections.
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_objects.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script_library/script_builtin_objects.h"
#include "Libs/services/script_library/script_builtins.h"
#include "Libs/services/script_library/script_native.h"
#include "Libs/services/script_library/script_standard.h"
#include "Libs/services/text/string_search.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/components/component.h"
#include "platform/controls/win_control.h"
#include "platform/data/data_set.h"
#include "platform/lists/object_list.h"
#include "platform/lists/string_list.h"
#include "platform/system/clipboard.h"

#include <typeinfo>

namespace framework {

using namespace Qt::Literals::StringLiterals;

namespace {

// The context of one method call, shared by the handlers below. It holds references and a raw
// pointer to the caller's data, so it must not outlive the call. A handler answers true once it
// has set Result and false when the name is not its own, which lets CallBuiltinMethod try the next
// class.
struct TMethod
{
    TParser& Parser;
    TObjectBase* Object;
    const QString& Name;
    TVariantParams& Frame;
    int32_t Count;
    TScriptValue& Result;

    // The comparison is exact and the names tested are in lower case, so Name has to arrive in
    // lower case too.
    bool Is(const char* name) const { return Name == QLatin1String(name); }
    TScriptValue Arg(int32_t k) const { return BuiltinArgument(Frame, Count, k); }
    QString Text(int32_t k) const { return ValueToText(Arg(k)); }
    int32_t Integer(int32_t k) const { return native_detail::IntegerArgument(Arg(k)); }
    bool Boolean(int32_t k) const { return ValueToBoolean(Arg(k)); }
    // An object lent to the script; its handle goes with the receiver's.
    TScriptValue Lent(TObjectBase* object) const
    {
        return TScriptValue(Parser.Objects.Borrow(object, QString(), Parser.Objects.HandleOf(Object)));
    }
    // An argument that stands for no object gives nullptr, while an object of another class
    // raises. Handlers that dereference the result therefore have to test it for null first. The
    // message counts from 1, so k = 0 is reported as argument 1.
    template <class T>
    T* ObjectArg(int32_t k) const
    {
        TObjectBase* object = Parser.ObjectOf(Arg(k));
        auto* typed = dynamic_cast<T*>(object);
        if (object && !typed)
            throw EParserError(u"Argument %1 of \"%2\" is an object of another class"_s.arg(k + 1).arg(Name));
        return typed;
    }
    bool Give(const TScriptValue& value) const
    {
        Result = value;
        return true;
    }
    // Methods with nothing to return answer the integer 0; the true that comes with it still marks
    // the call as handled.
    bool Done() const { return Give(TScriptValue(int32_t(0))); }
};

// A new node parsed from the text of a0, or from the code of the node a0 names.
std::unique_ptr<TXMLNode> NodeFromArgument(const TMethod& m, int32_t k, TXMLNode* parent)
{
    const TScriptValue value = m.Arg(k);
    QString code;
    // An integer other than 0 is taken as a node handle, and that node is copied by way of its
    // code, so the source is not handed over. The integer 0 and the other kinds are parsed as
    // text.
    const bool isHandle = value.Kind() == vkInteger || value.Kind() == vkByte || value.Kind() == vkSmallint;
    if (isHandle && value.AsInteger() != 0) {
        auto* source = m.ObjectArg<TXMLNode>(k);
        code = source ? source->Code() : QString();
    } else {
        code = ValueToText(value);
    }
    // The new node knows its parent but is not yet in the parent's list. The caller owns it and
    // must add, insert or swap it in; if the parsing raises, it is simply freed.
    auto node = parent->NewNode(parent);
    int pos = 0;
    node->ParseXML(code, pos);
    return node;
}

// Several names serve for both reading and writing, and the argument count decides which. An
// assignment arrives with its value as the last argument: "attr" with one argument reads that
// attribute, and with two it sets it. An unknown name gives false and leaves the result untouched.
bool NodeMethod(const TMethod& m, TXMLNode& n)
{
    const int32_t c = m.Count;
    if (m.Is("attr") || m.Is("a")) {
        if (c == 1)
            return m.Give(TScriptValue(n.GetAttr(m.Text(0))));
        n.SetAttr(m.Text(0), m.Text(1));
        return m.Done();
    }
    if (m.Is("attri")) {
        if (c == 1)
            return m.Give(TScriptValue(n.GetAttrI(m.Text(0))));
        n.SetAttrI(m.Text(0), m.Integer(1));
        return m.Done();
    }
    if (m.Is("date"))
        return m.Give(TScriptValue::Date(n.GetDate(m.Text(0))));
    if (m.Is("count"))
        return m.Give(TScriptValue(int32_t(n.Count())));
    if (m.Is("node")) {
        if (c == 1)
            return m.Give(TScriptValue(n.GetNode(m.Text(0))));
        n.SetNode(m.Text(0), m.Text(1));
        return m.Done();
    }
    if (m.Is("data"))
        return m.Give(TScriptValue(int32_t(reinterpret_cast<intptr_t>(n.Data))));
    if (m.Is("nodebyname")) {
        // One argument finds or creates, three set a value, four say whether to create;
        // two are not this method.
        if (c == 1)
            return m.Give(m.Lent(n.NodebyName(m.Text(0), false, QString(), true)));
        if (c == 3)
            return m.Give(m.Lent(n.NodebyName(m.Text(0), m.Boolean(1), m.Text(2), true)));
        if (c >= 4)
            return m.Give(m.Lent(n.NodebyName(m.Text(0), m.Boolean(1), m.Text(2), m.Boolean(3))));
        return false;
    }
    if (m.Is("findnode"))
        return m.Give(m.Lent(n.FindNode(m.Text(0), m.Text(1), m.Text(2))));
    if (m.Is("nodes") || m.Is("default")) {
        const int32_t index = m.Integer(0);
        // With three children the indices 0 to 2 pass and 3 raises; in a node without children
        // every index raises.
        if (index < 0 || index >= n.Count())
            throw EParserError(u"Node index %1 out of range (0..%2)"_s.arg(index).arg(n.Count() - 1));
        return m.Give(m.Lent(n.GetNodebyIndex(index)));
    }
    if (m.Is("clearnodes")) {
        n.Nodes().ClearNodes();
        return m.Done();
    }
    if (m.Is("attributes")) {
        const int32_t index = m.Integer(0);
        const TXMLNodeList* attributes = n.AttributesIfAny();
        // The list pointer may be null for a node without attributes, so it is tested before the
        // count is read.
        if (!attributes || index < 0 || index >= attributes->Count())
            throw EParserError(u"Attribute index %1 out of range"_s.arg(index));
        return m.Give(m.Lent(attributes->Nodes(index)));
    }
    if (m.Is("nodebyattr"))
        return m.Give(m.Lent(n.NodebyAttr(m.Text(0), m.Text(1))));
    // The node passed to this static search is argument 0, not the receiver; the receiver matters
    // just for the handle of the result.
    if (m.Is("findnodebyattr"))
        return m.Give(m.Lent(TXMLNode::FindNodebyAttr(m.ObjectArg<TXMLNode>(0), m.Text(1), m.Text(2))));
    if (m.Is("nodebynameattr"))
        return m.Give(m.Lent(n.Nodes().NodebyNameAttr(m.Text(0), m.Text(1), m.Text(2))));
    if (m.Is("value")) {
        // Reading has no argument here, so "node.value := x" arrives with a count of 1 and takes
        // the path below. The method "name" works the same way.
        if (c == 0)
            return m.Give(TScriptValue(n.Value()));
        n.SetValue(m.Text(0));
        return m.Done();
    }
    if (m.Is("code"))
        return m.Give(TScriptValue(n.Code()));
    if (m.Is("formattedcode"))
        return m.Give(TScriptValue(n.FormattedCode(u" "_s)));
    if (m.Is("attrcount"))
        return m.Give(TScriptValue(int32_t(n.AttributesIfAny() ? n.AttributesIfAny()->Count() : 0)));
    if (m.Is("name")) {
        if (c == 0)
            return m.Give(TScriptValue(n.Name));
        n.Name = m.Text(0);
        return m.Done();
    }
    if (m.Is("sortbyattr")) {
        // The second argument may be left out and then counts as True; the three sorts below take
        // no such argument and pass true themselves.
        n.SortbyAttr(m.Text(0), c > 1 ? m.Boolean(1) : true);
        return m.Done();
    }
    if (m.Is("sortbyintattr") || m.Is("sortbydateattr") || m.Is("sortbynode")) {
        if (m.Is("sortbyintattr"))
            n.SortbyIntAttr(m.Text(0), true);
        else if (m.Is("sortbydateattr"))
            n.SortbyDateAttr(m.Text(0), true);
        else
            n.SortbyNode(m.Text(0), true);
        return m.Done();
    }
    if (m.Is("deletenode")) {
        const int32_t index = m.Integer(0);
        if (index < 0 || index >= n.Count())
            throw EParserError(u"Node index %1 out of range (0..%2)"_s.arg(index).arg(n.Count() - 1));
        n.DeleteNode(index);
        return m.Done();
    }
    if (m.Is("replacenode")) {
        TXMLNode* old = m.ObjectArg<TXMLNode>(0);
        // The replacement is complete before the tree is touched, so an argument that raises
        // leaves the old child in place.
        auto replacement = NodeFromArgument(m, 1, &n);
        n.ReplaceNode(old, std::move(replacement));
        return m.Done();
    }
    if (m.Is("setlinks")) {
        n.SetLinks(m.Text(0), m.Text(1), m.ObjectArg<TXMLNode>(2), m.Text(3));
        return m.Done();
    }
    if (m.Is("unionnodevalues"))
        return m.Give(TScriptValue(n.UnionNodeValues(m.Text(0), m.Text(1), m.Text(2))));
    if (m.Is("parent"))
        return m.Give(m.Lent(n.Parent));
    if (m.Is("indexof"))
        return m.Give(TScriptValue(int32_t(n.Nodes().IndexOf(m.ObjectArg<TXMLNode>(0)))));
    if (m.Is("addnode")) {
        auto child = NodeFromArgument(m, 0, &n);
        n.Nodes().Add(std::move(child));
        // The count is taken after the addition, so the result is the index of the last child: a
        // node that had two children answers 2.
        return m.Give(TScriptValue(int32_t(n.Count() - 1)));
    }
    if (m.Is("insertnode")) {
        const int32_t index = m.Integer(0);
        // Unlike "nodes" and "deletenode", an index equal to the count is allowed and inserts
        // after the last child: with three children 0 to 3 pass.
        if (index < 0 || index > n.Count())
            throw EParserError(u"Node index %1 out of range (0..%2)"_s.arg(index).arg(n.Count()));
        n.Nodes().Insert(index, NodeFromArgument(m, 1, &n));
        return m.Give(TScriptValue(index));
    }
    if (m.Is("movechildsto")) {
        TXMLNode* target = m.ObjectArg<TXMLNode>(0);
        if (!target)
            throw EParserError(u"movechildsto needs a node"_s);
        n.MoveChildsTo(target);
        return m.Done();
    }
    if (m.Is("copyattributesfrom") || m.Is("assign")) {
        TXMLNode* source = m.ObjectArg<TXMLNode>(0);
        // Both calls below dereference the source, so a missing node has to raise here.
        if (!source)
            throw EParserError(u"%1 needs a node"_s.arg(m.Name));
        if (m.Is("assign"))
            n.Assign(*source);
        else
            n.CopyAttributesFrom(*source);
        return m.Done();
    }
    if (m.Is("lowerattributes")) {
        n.LowerAttributes();
        return m.Done();
    }
    return false;
}

// Typed reads of a field that the script holds by handle, such as one lent by "findfield",
// "fields" or "cell". A date is returned as a value of the date kind, not as a bare Double, so its
// kind is not lost to the script.
bool FieldMethod(const TMethod& m, TField& f)
{
    if (m.Is("asstring"))
        return m.Give(TScriptValue(f.AsString()));
    if (m.Is("asfloat"))
        return m.Give(TScriptValue(f.AsFloat()));
    if (m.Is("asinteger"))
        return m.Give(TScriptValue(f.AsInteger()));
    if (m.Is("asdatetime"))
        return m.Give(TScriptValue::Date(f.AsDateTime()));
    if (m.Is("asboolean"))
        return m.Give(TScriptValue(f.AsBoolean()));
    return false;
}

bool ComponentMethod(const TMethod& m, TComponent& component)
{
    // Only the components that scripts can hold (those that are objects of the kit too)
    // get a handle; any other gives 0.
    const auto handle = [&](TComponent* child) { return m.Lent(dynamic_cast<TObjectBase*>(child)); };
    if (m.Is("componentcount"))
        return m.Give(TScriptValue(component.ComponentCount()));
    if (m.Is("components")) {
        const int32_t index = m.Integer(0);
        if (index < 0 || index >= component.ComponentCount())
            throw EParserError(u"Component index %1 out of range"_s.arg(index));
        return m.Give(handle(component.Components(index)));
    }
    if (m.Is("findcomponent")) {
        const QString name = m.Text(0);
        // The names are compared ignoring case and the first match in list order wins. No match
        // gives 0 instead of raising, so a script can test for a component.
        for (int32_t i = 0; i < component.ComponentCount(); ++i)
            if (component.Components(i)->Name().compare(name, Qt::CaseInsensitive) == 0)
                return m.Give(handle(component.Components(i)));
        return m.Give(TScriptValue(int32_t(0)));
    }
    return false;
}

// Every value of the data set's fields at the current record, each followed by the
// delimiter, the last one taken off again.
QString JoinedValues(const QStringList& values, const QString& delimiter)
{
    QString text;
    for (const QString& value : values)
        text += value + delimiter;
    // With the values "a" and "b" and the delimiter ", " the loop builds "a, b, " and two
    // characters are cut to give "a, b". For an empty list the minimum is 0 and the text stays
    // empty.
    text.chop(std::min<qsizetype>(delimiter.size(), text.size()));
    return text;
}

// The shared range check of the methods that take a field number: with four fields 0 to 3 pass. It
// returns the field itself, so callers can lend it as well as read it.
TField& FieldAt(const TMethod& m, TDataSet& d, int32_t index)
{
    if (index < 0 || index >= d.FieldCount())
        throw EParserError(u"Field index %1 out of range (0..%2)"_s.arg(index).arg(d.FieldCount() - 1));
    return d.Fields(index);
}

// Navigation moves the data set's own cursor, and the methods that walk all records do not put it
// back. A script that needs its position after "columntostr", "columntoxml" or "copytoclipboard"
// has to restore it itself.
bool DataSetMethod(const TMethod& m, TDataSet& d)
{
    // Gives the field's text, not a handle, and raises for an unknown name; "findfield" lends the
    // field object and raises no error of its own here.
    if (m.Is("fieldbyname")) {
        TField* field = d.FindField(m.Text(0));
        if (!field)
            throw EParserError(u"Field "_s + m.Text(0) + u" not found"_s);
        return m.Give(TScriptValue(field->AsString()));
    }
    if (m.Is("findfield"))
        return m.Give(m.Lent(d.FindField(m.Text(0))));
    if (m.Is("fieldcount"))
        return m.Give(TScriptValue(d.FieldCount()));
    if (m.Is("fields"))
        return m.Give(m.Lent(&FieldAt(m, d, m.Integer(0))));
    if (m.Is("fieldnames"))
        return m.Give(TScriptValue(FieldAt(m, d, m.Integer(0)).FieldName));
    if (m.Is("fieldvalues"))
        return m.Give(TScriptValue(FieldAt(m, d, m.Integer(0)).AsString()));
    if (m.Is("next")) {
        d.Next();
        // The answer is the state after the step, so True tells the script that it has run past
        // the last record; "prior" does the same at the beginning.
        return m.Give(TScriptValue(d.Eof()));
    }
    if (m.Is("prior")) {
        d.Prior();
        return m.Give(TScriptValue(d.Bof()));
    }
    if (m.Is("eof"))
        return m.Give(TScriptValue(d.Eof()));
    if (m.Is("bof"))
        return m.Give(TScriptValue(d.Bof()));
    if (m.Is("first") || m.Is("last")) {
        m.Is("first") ? d.First() : d.Last();
        return m.Done();
    }
    if (m.Is("cell")) {
        // Row n is record n + 1: the first record and then n further.
        const int32_t row = m.Integer(1);
        // Reading several cells of one row moves the cursor once at most. MoveBy is relative,
        // hence the First before it: row 2 goes to record 1 and then 2 further, to record 3. The
        // field number is checked after the move, so a bad one raises with the cursor already on
        // the new row.
        if (d.RecNo() != row + 1) {
            d.First();
            d.MoveBy(row);
        }
        return m.Give(m.Lent(&FieldAt(m, d, m.Integer(0))));
    }
    if (m.Is("moveby")) {
        d.MoveBy(m.Integer(0));
        return m.Done();
    }
    if (m.Is("copytoclipboard")) {
        // This check comes before the controls are disabled and the cursor moves, so nothing has
        // to be undone if it raises.
        RequireSideEffects(u"copytoclipboard"_s);
        // Keeps attached controls from following the cursor through all the records. The call has
        // to be paired with EnableControls on both ways out, which is why the handler below
        // catches everything and rethrows: an error while reading would otherwise leave the
        // controls disabled.
        d.DisableControls();
        QString text;
        try {
            d.First();
            QStringList labels;
            for (int32_t i = 0; i < d.FieldCount(); ++i)
                labels << d.Fields(i).DisplayLabel();
            // One line of labels comes first, then one line for each record, with tabs between the
            // columns: the fields Id and Name with the record 7, Ann give "Id", tab, "Name", a
            // line end, "7", tab, "Ann" and a line end.
            text += labels.join(u'\t') + u"\r\n"_s;
            for (; !d.Eof(); d.Next()) {
                QStringList values;
                for (int32_t i = 0; i < d.FieldCount(); ++i)
                    values << d.Fields(i).AsString();
                text += values.join(u'\t') + u"\r\n"_s;
            }
        } catch (...) {
            d.EnableControls();
            throw;
        }
        d.EnableControls();
        // The clipboard is set once the whole text is built, so a failed walk leaves its former
        // contents alone.
        SetClipboardText(text);
        return m.Done();
    }
    if (m.Is("columntostr")) {
        const QString delimiter = m.Text(0);
        // The field is looked up before the walk, so a bad index raises with the cursor unmoved.
        // The same reference serves for all records, because a field answers with the value of the
        // current record.
        TField& field = FieldAt(m, d, m.Integer(1));
        QStringList values;
        for (d.First(); !d.Eof(); d.Next())
            values << field.AsString();
        return m.Give(TScriptValue(JoinedValues(values, delimiter)));
    }
    if (m.Is("rowtostr")) {
        QStringList values;
        // Reads the current record across its fields and does not move the cursor, unlike
        // "columntostr".
        for (int32_t i = 0; i < d.FieldCount(); ++i)
            values << d.Fields(i).AsString();
        return m.Give(TScriptValue(JoinedValues(values, m.Text(0))));
    }
    if (m.Is("columntoxml")) {
        TField& field = FieldAt(m, d, m.Integer(0));
        // Argument 1 names the root element: "rows" gives "<rows/>". The field's text in each
        // record is then parsed as XML into a child of it. Until the handover at the end the root
        // is held here, so an error on the way frees the partial tree.
        auto root = TXMLNode::CreateDoc(u"<"_s + m.Text(1) + u"/>"_s);
        for (d.First(); !d.Eof(); d.Next()) {
            auto child = root->NewNode(root.get());
            int pos = 0;
            child->ParseXML(field.AsString(), pos);
            root->Nodes().Add(std::move(child));
        }
        // The new tree is the script's to keep or free: the parser frees what is left.
        return m.Give(TScriptValue(m.Parser.Objects.Own(std::move(root), ooParser)));
    }
    if (m.Is("recordcount"))
        return m.Give(TScriptValue(d.RecordCount()));
    if (m.Is("recno"))
        return m.Give(TScriptValue(d.RecNo()));
    if (m.Is("open")) {
        d.Open();
        return m.Done();
    }
    // A name that matched nothing above is tried as a field name, so "data.city" reads the field
    // "city" as text. A field that shares its name with a method above is hidden by it and has to
    // be read through "fieldbyname".
    if (m.Count == 0)
        if (TField* field = d.FindField(m.Name))
            return m.Give(TScriptValue(field->AsString()));
    return false;
}

// Covers the fixed names first and then takes nearly any other name as an entry of the list, so a
// misspelt method with no argument or one is not reported as unknown but reads or sets an entry.
bool StringListMethod(const TMethod& m, TStringList& l)
{
    const int32_t c = m.Count;
    if (m.Is("add"))
        return m.Give(TScriptValue(l.Add(m.Text(0))));
    if (m.Is("items") || m.Is("default")) {
        // An assignment to an item arrives as the index and the value, two arguments, and replaces
        // that line.
        if (c <= 1)
            return m.Give(TScriptValue(l.Strings(m.Integer(0))));
        l.Put(m.Integer(0), m.Text(1));
        return m.Give(TScriptValue(QString()));
    }
    if (m.Is("count"))
        return m.Give(TScriptValue(l.Count()));
    if (m.Is("indexof"))
        return m.Give(TScriptValue(l.IndexOf(m.Text(0))));
    if (m.Is("caseindexof"))
        return m.Give(TScriptValue(IndexOfText(l, m.Text(0))));
    if (m.Is("savetofile")) {
        RequireSideEffects(u"savetofile"_s);
        l.SaveToFile(m.Text(0));
        return m.Done();
    }
    if (m.Is("loadfromfile")) {
        l.LoadFromFile(m.Text(0));
        return m.Done();
    }
    if (m.Is("text") || m.Is("commatext")) {
        const bool comma = m.Is("commatext");
        if (c == 0)
            return m.Give(TScriptValue(comma ? l.CommaText() : l.Text()));
        comma ? l.SetCommaText(m.Text(0)) : l.SetText(m.Text(0));
        return m.Done();
    }
    if (m.Is("clear")) {
        l.Clear();
        return m.Done();
    }
    if (m.Is("delete")) {
        l.Delete(m.Integer(0));
        return m.Done();
    }
    if (m.Is("sort")) {
        l.Sort();
        return m.Done();
    }
    if (m.Is("getvalue"))
        return m.Give(TScriptValue(l.Values(m.Text(0))));
    if (m.Is("setvalue")) {
        l.SetValues(m.Text(0), m.Text(1));
        return m.Done();
    }
    if (m.Is("objects"))
        return m.Give(m.Lent(l.Objects(m.Integer(0))));
    if (m.Is("sorted")) {
        if (c == 0)
            return m.Give(TScriptValue(l.Sorted()));
        l.SetSorted(m.Boolean(0));
        return m.Done();
    }
    if (m.Is("values")) {
        if (c <= 1)
            return m.Give(TScriptValue(l.Values(m.Text(0))));
        l.SetValues(m.Text(0), m.Text(1));
        return m.Done();
    }
    // Any other member is the entry named by it in upper case.
    const QString name = m.Name.toUpper();
    // Reading "list.color" looks up the value of "COLOR", and "list.color := x" arrives with one
    // argument and sets it. With more arguments the name is no entry, and the call is left
    // unhandled.
    if (c == 0)
        return m.Give(TScriptValue(l.Values(name)));
    if (c > 1)
        return false;
    l.SetValues(name, m.Text(0));
    return m.Done();
}

bool ObjectListMethod(const TMethod& m, TObjectList& l)
{
    if (m.Is("items") || m.Is("default"))
        return m.Give(m.Lent(l.Items(m.Integer(0))));
    if (m.Is("count"))
        return m.Give(TScriptValue(l.Count()));
    // Adding is offered for collections alone, since they make the new item themselves and the
    // script just borrows it; on a plain object list "add" stays unhandled.
    if (auto* collection = dynamic_cast<TCollection*>(&l); collection && m.Is("add"))
        return m.Give(m.Lent(collection->AddItem()));
    return false;
}

} // namespace

// Tries the classes an object may belong to in a fixed order and stops at the first handler that
// knows the name. False means that no built-in method matched, and Result is then unchanged.
// Object must not be null: typeid on a null pointer throws, so the caller has to deal with a
// missing object before this call.
bool CallBuiltinMethod(TParser& Parser, TObjectBase* Object, const QString& Name, TVariantParams& Frame,
                       int32_t Count, TScriptValue& Result)
{
    // A negative count is treated as no arguments by the handlers.
    const TMethod m{Parser, Object, Name, Frame, std::max(Count, 0), Result};
    // Nodes and string builders of exactly these classes: a class derived from them
    // keeps its own methods, unless its node was handed to the script as a "TXMLNode".
    const bool isNode = typeid(*Object) == typeid(TXMLNode)
        || (dynamic_cast<TXMLNode*>(Object) && Parser.Objects.ClassNameOf(Object) == QLatin1String("TXMLNode"));
    if (isNode && NodeMethod(m, *static_cast<TXMLNode*>(Object)))
        return true;
    // Names other than these two fall through to the checks below.
    if (auto* builder = dynamic_cast<TScriptFastString*>(Object)) {
        if (m.Is("asstring") && Count == 0)
            return m.Give(TScriptValue(builder->Builder.ToString()));
        if (m.Is("add")) {
            builder->Builder.Add(m.Text(0));
            return m.Done();
        }
    }
    if (auto* field = dynamic_cast<TField*>(Object); field && FieldMethod(m, *field))
        return true;
    TComponent* component = dynamic_cast<TComponent*>(Object);
    // A component made by a script is a wrapper, so the methods must act on the control inside it.
    // The pointer is tested again below, because the wrapper may have no control to give.
    if (auto* made = dynamic_cast<TScriptComponent*>(Object))
        component = made->Control();
    // This comes before the data set check, so for a data set that is a component too
    // "findcomponent" and its like win over a field of the same name.
    if (component && ComponentMethod(m, *component))
        return true;
    if (auto* dataSet = dynamic_cast<TDataSet*>(Object); dataSet && DataSetMethod(m, *dataSet))
        return true;
    // The answer is returned directly, even when it is false, so an object that is a string list
    // is not tried as an object list.
    if (auto* list = dynamic_cast<TStringList*>(Object))
        return StringListMethod(m, *list);
    if (auto* objects = dynamic_cast<TObjectList*>(Object))
        return ObjectListMethod(m, *objects);
    return false;
}

} // namespace framework
