#pragma once

#include "Libs/frames/frame/component_loader.h"
#include "Libs/frames/frame/frame_interfaces.h"
#include "Libs/model/frames.h"
#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_value.h"
#include "Libs/services/server/app_server.h"
#include "platform/components/component.h"
#include "platform/forms/form.h"
#include "platform/lists/object_ref.h"
#include "platform/runtime/date_time.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class TFrame;
class TXMLNode;

namespace framework {

class IXDictionary;
class TParser;
class TStringDictionary;
class TTreeLoader;
class TVXMLTree;
class TXAction;
class TXMLPropEditor;
class TXSDSchemaEditor;
class TXView;

// The frame of the framework's views: a non-visual TXFrame that owns one visual frame of
// the host (the host frame, a TFrame implementing IXFrame2 and IXFrameHost), fills the
// host frame's components from the frame class's XML description through component
// loaders, and carries the master-detail state (the master's record and period, the
// record and period handed on to detail frames) between nested frames.
//
// A view makes it (CXFrame::Of<TGUIFrame>()); Render then builds the host frame. The
// host frame belongs to the component it was rendered for (its owner), not to the frame;
// the frame owns its loaders, Server, CurrentOld and CurrentNew.
class TGUIFrame : public TXFrame
{
public:
    TGUIFrame(TComponent* AOwner, TXFrameClass* AFrameClass, TXMLNode* AData);
    ~TGUIFrame() override;

    // Builds the host frame: marks the frame active, makes the host frame of the frame
    // class's base class owned by AParent and named UniqueName, hands it this frame
    // (SetXFrame), loads it from the frame class's Data when the frame class has an ID,
    // else from the frame's own Data, starts it (Init with null, null and Access), and
    // for a frame with a master clears the host frame's master and passes it the
    // master's detail record and period when the master has one. The host frame is
    // placed on AParent (when AParent is a control) and returned.
    // A host frame that is no TFrame or lacks one of the two interfaces raises
    // "Interface not supported" before anything is called on it; it is freed again and
    // FrameComponent stays empty. Without AParent nothing is made and an error raised.
    TFrame* Render(TComponent* AParent, TAccessRights Access);
    // For each child element of AData in order: the component of Frame named as the
    // element is loaded from it (LoadComponent); elements naming no component are
    // skipped.
    void LoadFrame(TFrame* Frame, TXMLNode* AData);
    // Makes the loader that fits C's class (the first entry of the loader table that C
    // is a kind of), prepares it, loads it from Data and appends it to Loaders; other
    // classes get no loader. Then, when Data has a FRAME child, a nested frame of
    // FRAME's CLASS is made by the view under this frame, takes this frame's detail
    // period as its master period and is rendered into C with no rights. An unknown
    // frame class raises the view's error; the loaders made before stay.
    void LoadComponent(TComponent* C, TXMLNode* Data);

    // The master's current record and period: kept, and passed to the host frame while
    // the frame is active, has a host frame and no records added locally; an inactive
    // frame notes that it missed a change instead and catches up when it is activated.
    virtual void Notify(TXMLNode* AMasterData, TDateTime StartDate, TDateTime EndDate);
    // Keeps the record and period as those handed to details, then notifies the frames
    // owned by this one that have no master.
    void NotifyChildFrames(TXMLNode* AMasterData, TDateTime StartDate, TDateTime EndDate);
    // Keeps the record and period as those handed to details, then notifies each frame
    // of DetailFrames in order.
    void NotifyDetailFrames(TXMLNode* AMasterData, TDateTime StartDate, TDateTime EndDate);
    // Shows or hides the frame's page: a change of state sets the flag (an activation
    // after a missed master change notifies again, every time), switches the host
    // frame's action lists to normal or suspended, and passes the state on to the
    // frames this one owns. The same state again changes nothing.
    void SetActive(bool IsActive);
    bool Active() const { return fActive; }
    // Closes the host frame (CloseFrame), then the owned frames, depth first.
    void OnClose();
    // The host frame's FocusFrame, Reload and Locate; without a host frame nothing
    // happens (Locate is false).
    void DoFocus();
    void Reload(const QString& ID);
    bool Locate(const QString& FieldName, const QString& Value);
    // Repaints the grid of every tree loader.
    void Refresh();
    // Marks the frame's data as changed or saved and tells every loader in load order;
    // saved data also clears HasGlobalChanges.
    void DataChanged(bool Changed);
    // Marks the data of the frame group as changed or saved and tells every loader.
    void GlobalDataChanged(bool Changed);
    // In design mode writes the description of the nearest frame up the owner chain
    // whose frame class has an ID to the provider (SetData "FRAMECLASS"), raising
    // "Невозможно сохранить фрейм. Не найден родитель с реальным FrameClass" when
    // there is none. Otherwise stores the size of each panel of the frame as the
    // settings <UniqueName>.<panel name>.WIDTH and .HEIGHT.
    void Save();

    // The loader of the frame's first grid, and that grid; null without one.
    TTreeLoader* FirstTreeLoader() const;
    TVXMLTree* FirstGrid() const;
    // The rows node of the first grid; null without a grid.
    TXMLNode* TableData() const;

    // Runs Action for the record RecData, started by Button (the tool button or menu item
    // clicked; may be null) on the column Field: the action's GUI script, or without one
    // the method of the operation's name on the data class's interface. What the script
    // raises reaches the caller.
    virtual void ExecuteAction(TXAction* Action, TXMLNode* RecData, TObjectBase* Button, const QString& Field);
    // Runs the scenario ScenarioID for the focused row of the frame's first grid and the
    // frame's period, after the user confirms it.
    virtual void RunScenario(int32_t ScenarioID, const QString& Caption);
    // Prints the document DocumentID for each selected row of the frame's first grid, or
    // shows it for the focused row when fewer than two rows are selected.
    virtual void PrintDocument(int32_t DocumentID, const QString& Caption);

    // Asks the user for the description of a new frame of FrameClassName (an XSD editor
    // captioned "Новая форма") and appends the new element to ControlData's children;
    // null, nothing changed, when the user cancels.
    TXMLNode* AddNewFrame(const QString& FrameClassName, TXMLNode* ControlData);
    // Called on the owner of XF: puts XF's description as a page into a new pages frame,
    // saves and tells the user to restart the program.
    void ConvertToPages(TGUIFrame* XF);

    // --- Actions, scripts and dialogs ---

    // The frame's script functions (OnCallFunc of every parser the frame makes): the
    // application server's functions first, then reload, datachanged, findframe,
    // sqldelete, sqlupdate, sqlinsert, dictionaryvalue, runscenario, refresh, goto,
    // setchecked and setcondition. Other names answer Null, so the parser asks its other
    // handlers and raises its own error for a name nobody knows.
    TScriptValue CallFunc(TParser& Sender, const QString& Name, TVariantParams& Params, int32_t ParamCount);
    // The methods GUI scripts call on the frame's objects: on Server the current action's
    // server script ("run" the whole of it, any other name that procedure), on an action
    // editor setfieldsreadonly, refresh and fielddisabled, on a view createdialog, on a
    // frame run (a dialog frame's modal run), on a tool button checked. Other calls
    // answer Null, so that the method handlers and the built-in methods get them.
    TScriptValue CallMethod(TParser& Sender, TObjectBase* Instance, const QString& Name, TVariantParams& Params,
                            int32_t ParamCount);
    // Runs the server part of Action: the data class interface's method ProcName (the
    // operation's name when empty), else the action's server script, its procedure
    // ProcName with the parameters or without one the whole script and its "result".
    // A Null result becomes 0.
    void ExecuteServerAction(TXAction* Action, const QString& ProcName, TScriptValue& Result, int32_t ParamCount,
                             TVariantParams& Params, const QString& Field, TXMLNode* RecData);
    // Write CurrentRecData (with UPDATED_BY) or insert CurrentNew (with CREATED_BY) into
    // the data class's table and drop the class's cached dictionary; SQLInsert answers
    // the new key. SQLDelete deletes CurrentRecData and commits.
    void SQLUpdate();
    QString SQLInsert();
    void SQLDelete();
    // The hooks of the running action's editor: each runs its procedure of the action's
    // GUI script while the script runs, and does nothing otherwise.
    void EditorBeforePost(QObject* Sender);
    void EditorBeforeRun(QObject* Sender);
    void EditorChange(QObject* Sender, TXMLPropEditor* Prop);
    void EditorChanging(QObject* Sender, TXMLPropEditor* Prop, const QString& Value, bool& CanChange);
    // The script function "runscenario"(id, "name=value" ...): the scenario for no row,
    // the frame's period and the extra parameter texts.
    void RunScenarioScript(TVariantParams& Params, int32_t Count);
    // Asks the server for the scenario's description, works out its period and subject,
    // asks the user, lets the user edit its parameters, stores it back and runs it in the
    // scenario runner form.
    void ExecuteScenario(int32_t ScenarioID, TXMLNode* Row, bool TestMode, const QStringList& Extra,
                         TDateTime StartDate, TDateTime EndDate);
    // A frame of FrameClassName made by View outside its registry, rendered with all
    // rights into a new dialog form sized from the settings; a non-empty Code (XML
    // text) becomes its DetailData. The caller owns the frame, which owns the form.
    static TGUIFrame* CreateDialogFrame(TXView* View, const QString& FrameClassName, const QString& Code);
    // The modal run of a dialog frame (the script method "run"([caption[, record]])):
    // true for OK; with a record, the MAIN frame edits a copy and the record takes the
    // result on OK.
    bool RunDialog(const std::optional<QString>& Caption, TXMLNode* Record);

    // The dialog form a dialog frame lives in, and the detail records it was given.
    std::unique_ptr<TForm> DialogForm;
    std::vector<std::unique_ptr<TXMLNode>> DialogRecords;

    // --- New frames and the grid's data ---

    // The new-frame form's change event: a caption that names a data class fills in
    // DATACLASS (and an empty NAME), a data class fills in an empty CAPTION and NAME.
    void NewFrameEditorChange(QObject* Sender, TXMLPropEditor* Prop);
    // The new-frame form's dictionaries: "localframes" is LocalFrames, any other name the
    // application server's.
    void GetFrameDictionary(QObject* Sender, TXSDSchemaEditor* Editor, const QString& Name,
                            std::shared_ptr<IXDictionary>& Dictionary);
    // The frames above this one, name to caption; the frame keeps the dictionary.
    TStringDictionary* LocalFrames();

    // Operations on the frame's grid data (frame_data.cpp). The grid is the first grid;
    // AddRecord and DeleteRecord work on every tree loader's grid.
    // The grid shows D as its rows (nothing without a grid), taking it over when no
    // parent lists it (TVXMLTree::LoadfromXML).
    void SetTableData(TXMLNode* D);
    // The grid shows D, which stays its owner's: the grid empties itself when the owner
    // frees it (TVXMLTree::ShowRows).
    void ShowTableData(TXMLNode* D);
    // The grid's visible content, columns separated by tabs; empty without a grid.
    QString TableDataCSV() const;
    // Header and rows of the grid from DATAPACKET text.
    void AssignDatapacket(const QString& DP);
    // The node of the first inspector; null without one.
    TXMLNode* SearchData() const;
    // Appends a copy of R to every grid's rows (made as ROWDATA when missing), shows
    // them again and marks the frame as holding new records.
    void AddRecord(TXMLNode* R);
    // Deletes R from the rows of the grid that holds it and shows them again.
    void DeleteRecord(TXMLNode* R);
    // A node "R" listing the grid's selected rows themselves, in tree order. The caller
    // owns "R"; the rows stay the grid's (see TSelectedRecords).
    std::unique_ptr<TXMLNode> SelectedRecords() const;
    // Attribute of the selected top-level rows, in order, joined by ",".
    QString SelectedIDs(const QString& Attribute) const;

    // The loader table: which component classes get which loader, in the order they
    // are tried. The first entry whose class the component is a kind of wins, so a
    // class comes before its ancestors.
    struct TLoaderEntry
    {
        std::function<bool(TComponent* C)> Fits;
        std::function<std::unique_ptr<TComponentLoader>(TXView* AView)> Make;
    };
    static const std::vector<TLoaderEntry>& LoaderTable();

    TXAction* CurrentAction = nullptr;
    // The record the running action was started on. It reads as null once the record is
    // freed (a script that reloads the grid frees the rows it showed), so the SQL
    // functions then find no current record instead of a freed one.
    TObjectRef<TXMLNode> CurrentRecData;
    std::unique_ptr<TXMLNode> CurrentNew;
    std::unique_ptr<TXMLNode> CurrentOld;
    QString CurrentField;
    TParser* CurrentParser = nullptr;
    bool MasterChangedWhileInactive = false;
    std::unique_ptr<TStringDictionary> LocalFramesDictionary;
    // The host frame; reads as null once its owner has freed it.
    TComponentRef<TFrame> FrameComponent;
    std::vector<std::unique_ptr<TComponentLoader>> Loaders;
    bool HasChanges = false;
    bool HasGlobalChanges = false;
    bool HasNewRecords = false;
    std::unique_ptr<TGUIServer> Server;
    // The record this frame gives its detail frames, and the record its master gave it:
    // rows of a grid, which read as null once a reload frees them.
    TObjectRef<TXMLNode> DetailData;
    TXMLNode* ComponentData = nullptr;
    TDateTime DetailStartDate = 0;
    TDateTime DetailEndDate = 0;
    TDateTime MasterStartDate = 0;
    TDateTime MasterEndDate = 0;
    TObjectRef<TXMLNode> MasterData;
    QString SubAction;

private:
    bool fActive = false;
};

} // namespace framework
