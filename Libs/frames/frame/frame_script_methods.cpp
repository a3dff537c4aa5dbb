#include "Libs/frames/frame/frame_script_methods.h"

#include "Libs/frames/frame/frame_data.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_objects.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script_library/script_builtins.h"
#include "Libs/services/xml/xml_node.h"

namespace framework {

namespace {

// One call of a frame method: its arguments, checked as they are read.
struct TFrameCall
{
    TParser& Parser;
    TGUIFrame& Frame;
    const QString& Name;
    TVariantParams& Params;
    int32_t Count;

    bool Is(const char* Method) const { return Name.compare(QLatin1String(Method), Qt::CaseInsensitive) == 0; }
    void Require(int32_t Needed) const
    {
        if (Count < Needed)
            throw EParserError(QStringLiteral("Method \"%1\" of a frame needs %2 argument(s)").arg(Name).arg(Needed));
    }
    QString Text(int32_t Index) const
    {
        Require(Index + 1);
        return ValueToText(BuiltinArgument(Params, Count, Index));
    }
    // A node argument; nil is allowed only where Optional says so.
    TXMLNode* Node(int32_t Index, bool Optional = false) const
    {
        Require(Index + 1);
        TObjectBase* object = Parser.ObjectOf(BuiltinArgument(Params, Count, Index), Name);
        auto* node = dynamic_cast<TXMLNode*>(object);
        if (object && !node)
            throw EParserError(QStringLiteral("Argument %1 of \"%2\" must be an XML node").arg(Index + 1).arg(Name));
        if (!node && !Optional)
            throw EParserError(QStringLiteral("Argument %1 of \"%2\" must be an XML node, not nil").arg(Index + 1).arg(Name));
        return node;
    }
    TScriptValue Lent(TObjectBase* Object) const { return TScriptValue(Parser.Objects.Borrow(Object)); }
    static TScriptValue Done() { return TScriptValue(int32_t(0)); }
};

// Rows handed to the grid from a script: a node the parser owns and that stands alone
// becomes the grid's; a node inside a tree the parser owns is copied, since that tree
// ends with the script, and so are selected records, whose rows are another grid's.
// Anything else (another frame's rows, the host's nodes) is shown as it is and stays its
// owner's: the grid watches it and empties itself when the owner frees it, which keeps a
// large packet handed over as cheap as a pointer.
void GiveRowsToGrid(TParser& Parser, TGUIFrame& Frame, TXMLNode* Rows)
{
    TXMLNode* top = Rows;
    while (top && top->Parent)
        top = top->Parent;
    const bool scripts = top && Parser.Objects.HandleOf(top) != 0 && Parser.Objects.OwnershipOf(top) != ooBorrowed;
    if (dynamic_cast<TSelectedRecords*>(Rows) || (scripts && top != Rows)) {
        Frame.SetTableData(TXMLNode::CreateDoc(Rows->Code()).release());
    } else if (scripts) {
        Parser.Objects.Release(Rows);
        Frame.SetTableData(Rows);
    } else if (Rows) {
        Frame.ShowTableData(Rows);
    } else {
        Frame.SetTableData(nullptr);
    }
}

TScriptValue CallFrameMethod(const TFrameCall& c)
{
    TGUIFrame& f = c.Frame;
    if (c.Is("reload")) {
        f.Reload(c.Count > 0 ? c.Text(0) : QString());
        return c.Done();
    }
    if (c.Is("locate"))
        return TScriptValue(f.Locate(c.Text(0), c.Text(1)));
    if (c.Is("findframe")) {
        TXFrame* root = f.Root();
        return c.Lent(root->FindFrame(c.Text(0)));
    }
    if (c.Is("masterchanged")) {
        f.Notify(c.Node(0, true), 0, 0);
        return c.Done();
    }
    if (c.Is("notifydetailframes")) {
        f.NotifyDetailFrames(f.DetailData, 0, 0);
        return c.Done();
    }
    if (c.Is("selfdata")) {
        if (c.Count == 0)
            return c.Lent(f.DetailData);
        f.DetailData = c.Node(0, true);
        return c.Done();
    }
    if (c.Is("startdate"))
        return TScriptValue::Date(f.DetailStartDate);
    if (c.Is("enddate"))
        return TScriptValue::Date(f.DetailEndDate);
    if (c.Is("addrecord")) {
        f.AddRecord(c.Node(0));
        return c.Done();
    }
    if (c.Is("deleterecord")) {
        f.DeleteRecord(c.Node(0));
        return c.Done();
    }
    if (c.Is("tabledata")) {
        if (c.Count == 0)
            return c.Lent(f.TableData());
        GiveRowsToGrid(c.Parser, f, c.Node(0, true));
        return c.Done();
    }
    if (c.Is("tabledatacsv"))
        return TScriptValue(f.TableDataCSV());
    if (c.Is("assigndatapacket")) {
        f.AssignDatapacket(c.Text(0));
        return c.Done();
    }
    if (c.Is("parent"))
        return c.Lent(f.Owner());
    if (c.Is("runscenario")) {
        f.RunScenarioScript(c.Params, c.Count);
        return c.Done();
    }
    if (c.Is("selectedrecords"))
        return TScriptValue(c.Parser.CreateObject(f.SelectedRecords(), QStringLiteral("TXMLNode")));
    if (c.Is("selectedids"))
        return TScriptValue(f.SelectedIDs(c.Text(0)));
    if (c.Is("searchdata"))
        return c.Lent(f.SearchData());
    if (c.Is("masterdata"))
        return c.Lent(f.MasterData);
    return TScriptValue::Null();
}

} // namespace

void GUIFrameScriptMethod(TParser& Parser, TObjectBase* Instance, const QString& Name, TVariantParams& Params,
                          int32_t ParamCount, TScriptValue& Result)
{
    if (dynamic_cast<TSelectedRecords*>(Instance) && TSelectedRecords::ChangesRows(Name))
        throw EParserError(
            QStringLiteral("The selected records belong to the grid: \"%1\" cannot remove or move them").arg(Name));
    auto* frame = dynamic_cast<TGUIFrame*>(Instance);
    if (!frame)
        return;
    Result = CallFrameMethod(TFrameCall{Parser, *frame, Name, Params, ParamCount});
}

} // namespace framework
