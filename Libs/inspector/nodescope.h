#pragma once

#include "Libs/inspector/prop_list_control.h"
#include "Libs/inspector/zeditor_list.h"
#include "platform/components/strings_property.h"
#include "platform/controls/panel.h"
#include "platform/graphics/system_colors.h"
#include "platform/lists/object_base.h"
#include "platform/runtime/geometry.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class TBalloonHint;
class THintWindow;
class TXMLNode;

namespace framework {

class IXDictionary;
class TAppServer;
class TXSDSchemaEditor;
class TZInplaceEdit;

// An event that only tells who fired it (the same type the framework's grid uses).
using TNotifyEvent = std::function<void(QObject* Sender)>;

// The inspector's events. Sender is the inspector.
// Before CurNode changes from OldNode to NewNode.
using TNewNodeEvent = std::function<void(QObject* Sender, TXMLNode* OldNode, TXMLNode* NewNode)>;
// Before Prop stores Value (empty when the row steps to its next value); clearing
// CanChange (which starts true) keeps the row as it is.
using TChangingEvent = std::function<void(QObject* Sender, TXMLPropEditor* Prop, const QString& Value, bool& CanChange)>;
// After Prop stored a value.
using TChangeEvent = std::function<void(QObject* Sender, TXMLPropEditor* Prop)>;
// Before a row is painted: the handler may change the font and the row's colour.
using TDrawPropertyEvent = std::function<void(QObject* Sender, int32_t ARow, TXMLPropEditor* AEditor, QFont& AFont,
                                              TColor& AColor)>;
// A row needs the dictionary Name (its parameters already filled in); the handler sets
// Dictionary, or leaves it null when there is none.
using TGetXDictionary = std::function<void(QObject* Sender, TXSDSchemaEditor* Editor, const QString& Name,
                                           std::shared_ptr<IXDictionary>& Dictionary)>;

// What a value hint is about to show; an OnHint handler may change it, and an empty
// HintStr shows nothing.
struct THintInfo
{
    QObject* HintControl = nullptr;
    TPoint CursorPos;     // the pointer, in client coordinates
    TRect CursorRect;     // the value cell; the hint goes when the pointer leaves it
    TPoint HintPos;       // the hint's top left corner, in screen coordinates
    int32_t HintMaxWidth = 0;
    QString HintStr;
};
using THintEvent = std::function<void(QObject* Sender, TXMLPropEditor* Prop, THintInfo& HintInfo)>;

// How booleans are stored: "true"/"false" or "1"/"0".
enum TBooleanMode : uint8_t { bmString, bmInteger };
enum TBorderStyle : uint8_t { bsNone, bsSingle };
// The vertical bar's look; all three look alike here.
enum TScrollBarStyle : uint8_t { ssRegular, ssFlat, ssHotTrack };

// The XML inspector: a custom-drawn, two-column property grid over one XML data node
// (CurNode) that an XSD schema (Schema) describes. The left column shows the rows'
// captions as an indented tree that expands and collapses; the right column their
// values, the current row's in an in-place editor (TZInplaceEdit). The rows are schema
// row editors (TXSDSchemaEditor) made by walking the schema against the node; they check
// and store what is typed, and a refused value is explained in a balloon ("Ошибка")
// under the editor while the row stays current.
//
// Ownership: the inspector never frees the node set as CurNode nor a schema set through
// Schema. It watches CurNode: when its owner frees it, the inspector shows no node, and
// when elements below it leave (a script's node method, the host), the rows are made
// again from what is left. A
// schema it parses from SchemaText is its own, and so is the template instance it makes
// from it; such an instance lives as long as the inspector, so a host may hand it on.
//
// Coordinates are those of the client area (Viewport()). Rows are RowHeight() pixels
// high, the last pixel line of each its grid line; row i lies at (i - TopRow()) *
// RowHeight().
class TNodescope : public TPanel, public IPropListControl, private TFreeObserver
{
public:
    // 200 x 200 pixels. Installs the application server's dictionary lookup as
    // OnGetDictionary when an application server exists now.
    explicit TNodescope(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TNodescope() override;

    // The node shown. A change fires OnNewNode, drops the editor's pending text and
    // rebuilds the rows, keeping the current row when the new node has a row of the
    // same path. Raises "No XSD schema assigned for <Name>" without a schema.
    TXMLNode* CurNode() const override { return fCurNode; }
    void SetCurNode(TXMLNode* Value);
    // The schema (not owned); the rows follow it at the next SetCurNode.
    TXMLNode* Schema() const { return fSchema; }
    void SetSchema(TXMLNode* Value);
    // A tree of element names that limits the element rows to those it holds.
    TXMLNode* Filter() const override { return fFilter; }
    void SetFilter(TXMLNode* Value) { fFilter = Value; }
    bool Modified() const { return FModified; }
    int32_t RowHeight() const { return FRowHeight; }
    int32_t PropCount() const { return FPropCount; }
    TZInplaceEdit* InplaceEdit() const { return FInplaceEdit.get(); }
    // The current row (-1 for none) and the first row shown.
    int32_t Current() const { return FCurrent; }
    int32_t TopRow() const { return FTopRow; }
    void SetTopRow(int32_t Value);
    // The row at Index; null outside the rows.
    PZEditor Row(int32_t Index) const { return FEditors.GetEditor(Index); }
    // Whether the rows include group captions.
    bool ShowsGroups() const { return HasGroup; }
    // The balloon that explains a refused value.
    TBalloonHint* Balloon() const { return fBalloon.get(); }
    // The window of value hints.
    THintWindow* ValueHint() const { return fValueHint; }

    // Published properties.
    TColor PropColor() const { return FPropColor; }
    void SetPropColor(TColor Value);
    TColor SelectionColor() const { return FSelColor; }
    void SetSelectionColor(TColor Value);
    bool CheckPattern() const override { return FCheckPattern; }
    void SetCheckPattern(bool Value) { FCheckPattern = Value; }
    // With IntegralHeight every height the inspector is given is cut down to whole rows.
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value);
    bool NewButtons() const { return FNewButtons; }
    void SetNewButtons(bool Value) { FNewButtons = Value; }
    // The divider's position; never below 32.
    int32_t Middle() const { return FVertLine; }
    void SetMiddle(int32_t Value);
    bool ReadOnly() const override { return FReadOnly; }
    void SetReadOnly(bool Value);
    TScrollBarStyle ScrollBarStyle() const { return FScrollBarStyle; }
    void SetScrollBarStyle(TScrollBarStyle Value) { FScrollBarStyle = Value; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // Assigning lines parses them as a new schema of the inspector's own and shows a new
    // template instance of it (SchemaTextChanged).
    TStrings& SchemaText() { return fSchemaText; }
    void SetSchemaText(const TStrings& Value) { fSchemaText.Assign(Value); }
    TBooleanMode BooleanMode() const { return fBooleanMode; }
    void SetBooleanMode(TBooleanMode Value);

    TNewNodeEvent OnNewNode;
    THintEvent OnHint;
    TChangingEvent OnChanging;
    TChangeEvent OnChange;
    TGetXDictionary OnGetDictionary;
    TDrawPropertyEvent OnDrawProperty;
    // The ellipsis of a row without selector and file dialog; Sender is the inspector.
    TNotifyEvent OnButton;
    // The user changed the editor's text; Sender is the editor's line edit
    // (TWinControl::ControlOf gives the TZInplaceEdit).
    TNotifyEvent OnEditorChange;
    TNotifyEvent OnDblClick;

    // The published properties above, settable by name from text ("PropColor" "clNavy",
    // "BorderStyle" "bsNone", "SchemaText" as lines), besides the panel's.
    QStringList KitProperties() const override;

    // Operations.
    // Makes Index current (clamped to the rows), after storing pending input; false when
    // the input was refused (the row stays) or there are no rows. A group caption is never
    // made current.
    bool MoveCurrent(int32_t Index);
    // Makes the row of Path (captions joined with backslashes, see RowPath) current,
    // expanding what lies on the way; an empty path or one that finds nothing leaves no
    // row current.
    void InitCurrent(const QString& Path);
    // The path of captions that leads to row Index.
    QString RowPath(int32_t Index) const;
    // Expands or collapses the current row.
    void NodeClicked();
    // The current row's editor; null for none.
    TXMLPropEditor* Editor() override;
    // Whether row Index is a group caption (a declaration named ".").
    bool IsGroup(int32_t Index) const;
    // The rows that fit into the client area, at most PropCount.
    int32_t VisibleRowCount() const;
    // Takes the focus, only while visible; the focus then passes on to the editor when
    // it shows a row.
    void SetFocus();
    // Stores the editor's text; false when the row refused it.
    bool Post();
    // Reloads the editor from the row and hides the balloon.
    void Cancel();
    void Synchronize();
    void MarkModified() { FModified = true; }
    void ClearModified() { FModified = false; }
    // Forgets every row's cached value, reloads the editor and repaints.
    void FullRefresh();
    // Places the divider after the widest caption (at most half the width when it fits).
    void AutoMiddle();
    // Stores pending input, removes every attribute of the current node and shows it again.
    void Clear();
    // Whether the last row whose declaration is named FieldName (ASCII case ignored) is
    // read-only; false when no row is.
    bool FieldDisabled(const QString& FieldName);
    // Sets ReadOnly of every row whose declaration is named in the comma-separated Props
    // ("*" for every row); with ReadOnly the list is applied again after each rebuild.
    void SetPropsReadonly(const QString& Props, bool ReadOnly);
    // Steps row Editor to its next value (UseEdit) or stores Value in it, between
    // OnChanging and OnChange; a declaration with unique "1" removes the other unique
    // attributes from the node.
    void ChangeValue(TXMLPropEditor* Editor, bool UseEdit, const QString& Value);
    void SetRowValue(int32_t Index, const QString& Value);
    // The rows again from the schema and the node (see SetCurNode).
    void ChangeCurNode(TXMLNode* Value);
    // The rows of Value, the row at Path current when there is one.
    void ShowNode(TXMLNode* Value, const QString& Path);
    // Drops the rows and what is typed, without reading the node.
    void LetGoOfRows();
    // Parses SchemaText into a schema of the inspector's own and shows a template
    // instance of it; an instance that cannot be built leaves no node shown.
    void SchemaTextChanged();
    // The row's display value: control characters shown as ".".
    QString DisplayRowValue(int32_t Index);
    // The value cell of row Index, where the editor sits.
    TRect ValueRect(int32_t Index) const;
    // What the application-wide hint asks: the value hint at a client point, when the
    // value does not fit; false when there is none to show.
    bool ShowValueHint(TPoint Pos);

    // The rows' side (IRowControl).
    QString TrueText() const override { return sTrue; }
    QString FalseText() const override { return sFalse; }
    void SetHasGroup() override { HasGroup = true; }
    bool HasDictionaryHandler() const override { return bool(OnGetDictionary); }
    std::shared_ptr<IXDictionary> RequestDictionary(TXSDSchemaEditor& Editor, const QString& Name) override;
    void InsertRow(std::unique_ptr<TXMLPropEditor> Row, void* Data) override;

    // The editor's side (IPropListControl).
    QWidget* ControlWidget() override;
    TZPropType CurrentPropType() override;
    bool ApplyEdit(bool Reload) override;
    void CycleValue() override;
    void UpdateEditor(bool CallActivate) override;
    void ControlKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
    void ControlKeyUp(int, Qt::KeyboardModifiers) override {}
    void ControlKeyPress(QChar&) override {}
    void ControlDblClick() override;
    void EditorChange(TZInplaceEdit& Edit) override;
    void ButtonPressed() override;
    QFont ControlFont() override { return font(); }
    TColor ControlColor() override { return Color(); }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseLeave() override;
    bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
    void Resize() override;
    void ColorChanged() override;
    void VisibleChanging() override;
    void WMVScroll(TScrollCode Code, int32_t Pos) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void SetKitProperty(const QString& PropName, const QString& Text) override;
    void focusInEvent(QFocusEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    friend class TZEditorList;

    // Adds Row at FCurrentPos with level FCurrentIdent.
    void AddEditor(std::unique_ptr<TXMLPropEditor> Row);
    // Fills the rows from the schema and the node.
    void BuildRows();
    // Adds the child rows of row Index after it (errors end the adding, the rows added
    // so far stay) and marks it expanded; the number of rows added.
    int32_t ExpandRow(int32_t Index);
    void PaintName(int32_t Index, const TRect& R, int32_t Indent, TColor RowColor, const QFont& Font);
    void DrawHtmlCaption(const QString& Caption, const TRect& R, const QFont& Font, uint32_t TextColor);
    void UpdateScrollBar();
    void UpdateRowHeight();
    void AdjustHeight();
    // Puts the editor over the current value cell, or hides it.
    void PlaceEditor(bool Redraw);
    void InvalidateRowBand(int32_t Index);
    void HideValueHint();
    bool RowDisabled(int32_t Index);
    void ObjectFreed(TObjectBase* Object) override;
    // Elements below the node shown leave it: the rows made of them go at once and are
    // made again once the change is done, the current row kept by its path.
    void PartsLeaving(TObjectBase* Object, TObjectBase* Holder, const std::vector<TObjectBase*>& Parts) override;
    void PartsLeft(TObjectBase* Object, TObjectBase* Holder) override;
    // Platform colour values (red in the low byte) of the colours in use.
    uint32_t RGBOf(TColor Value) const;

    TXMLNode* fCurNode = nullptr;
    TXMLNode* fSchema = nullptr;
    TXMLNode* fFilter = nullptr;
    int32_t FPropCount = 0;
    int32_t FRowHeight = 0;
    bool FHasScrollBar = false;
    int32_t FTopRow = 0;
    int32_t FVertLine = 85;
    bool FDividerHit = false;
    std::unique_ptr<TZInplaceEdit> FInplaceEdit;
    TColor FPropColor = 0x800000;
    TColor FSelColor = clHighlight;
    bool FIntegralHeight = false;
    bool FModified = false;
    int32_t FCurrentIdent = 0;
    int32_t FCurrentPos = 0;
    bool FTracking = false;
    bool FNewButtons = true;
    bool FDestroying = false;
    TBorderStyle FBorderStyle = bsSingle;
    TScrollBarStyle FScrollBarStyle = ssRegular;
    bool FReadOnly = false;
    bool FCheckPattern = true;
    TStrings fSchemaText;
    bool SchemaAutoCreated = false;
    QString ReadOnlyProps;
    TZEditorList FEditors;
    QString sTrue = QStringLiteral("true");
    QString sFalse = QStringLiteral("false");
    bool HasGroup = false;
    std::unique_ptr<TBalloonHint> fBalloon;
    int32_t FCurrent = -1;
    // The rows went with elements that left the node, and are to be made again; the
    // path of the row that was current.
    bool fRowsLeft = false;
    QString fLeftPath;

    TBooleanMode fBooleanMode = bmString;
    bool fApplying = false;
    // A schema parsed from SchemaText, and every template instance made from one.
    std::unique_ptr<TXMLNode> fOwnSchema;
    std::vector<std::unique_ptr<TXMLNode>> fTemplates;
    // The application server the default dictionary lookup asks; null once it is freed.
    TAppServer* fDictionaryServer = nullptr;
    THintWindow* fValueHint = nullptr; // a child of the inspector
    TRect fHintRect;
};

} // namespace framework
