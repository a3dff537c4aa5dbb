#include "Libs/inspector/nodescope.h"

#include "Libs/inspector/dictionary_names.h"
#include "Libs/inspector/inplace_edit.h"
#include "Libs/inspector/list_button.h"
#include "Libs/inspector/xsd_schema_editor.h"
#include "Libs/inspector/xsd_types.h"
#include "Libs/inspector/xsd_walk.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/server/app_server_dictionaries.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_template.h"
#include "platform/components/application_errors.h"
#include "platform/components/published_properties.h"
#include "platform/controls/hint_window.h"
#include "platform/graphics/color_names.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"
#include "platform/widgets/balloon_hint.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>
#include <exception>

namespace framework {

namespace {

// The balloon of a refused value.
const QString kErrorTitle = QStringLiteral("Ошибка");
constexpr int32_t kErrorHideAfter = 2000;

// Sets a flag for the lifetime of the guard.
class TFlagGuard
{
public:
    explicit TFlagGuard(bool& Flag) : fFlag(Flag), fOld(Flag) { fFlag = true; }
    ~TFlagGuard() { fFlag = fOld; }

private:
    bool& fFlag;
    bool fOld;
};

} // namespace

TNodescope::TNodescope(TComponent* AOwner, QWidget* Parent)
    : TPanel(AOwner, Parent), FEditors(this), fBalloon(std::make_unique<TBalloonHint>())
{
    SetClassName(QStringLiteral("TNodescope"));
    Loaded();
    FInplaceEdit = std::make_unique<TZInplaceEdit>(this);
    SetColor(clBtnFace);
    setFocusPolicy(Qt::StrongFocus);
    resize(200, 200);
    SetWindowScrollBars(true, false);
    fSchemaText.OnChange = [this] { SchemaTextChanged(); };
    Viewport()->installEventFilter(this);
    fValueHint = new THintWindow(nullptr, this);
    fBalloon->SetTitle(kErrorTitle);
    fBalloon->SetHideAfter(kErrorHideAfter);
    // Without an application server there is no one to ask: rows then get no dictionary
    // until the host assigns its own handler.
    if (AppServer) {
        fDictionaryServer = AppServer;
        fDictionaryServer->WatchFree(this);
        OnGetDictionary = [this](QObject*, TXSDSchemaEditor* Editor, const QString& Name,
                                 std::shared_ptr<IXDictionary>& Dictionary) {
            if (fDictionaryServer)
                GetDictionary(fDictionaryServer, this, Editor, Name, Dictionary);
        };
    }
    SetBooleanMode(bmString);
    UpdateRowHeight();
}

TNodescope::~TNodescope()
{
    FDestroying = true;
    if (fDictionaryServer)
        fDictionaryServer->UnwatchFree(this);
    fDictionaryServer = nullptr;
    fBalloon->HideHint();
    if (fCurNode)
        fCurNode->UnwatchFree(this);
    fCurNode = nullptr;
    FEditors.Clear();
    FPropCount = 0;
    FCurrent = -1;
    FInplaceEdit.reset();
    fOwnSchema.reset();
    fSchema = nullptr;
}

void TNodescope::ObjectFreed(TObjectBase* Object)
{
    if (Object == fDictionaryServer)
        fDictionaryServer = nullptr;
    if (Object == static_cast<TObjectBase*>(fCurNode)) {
        // Its owner freed the node shown (a grid's row on a reload): the rows made of it
        // go without reading it, and nothing typed can reach it any more.
        fCurNode = nullptr;
        LetGoOfRows();
        ChangeCurNode(nullptr);
    }
}

void TNodescope::PartsLeaving(TObjectBase* Object, TObjectBase*, const std::vector<TObjectBase*>&)
{
    if (Object != static_cast<TObjectBase*>(fCurNode) || fRowsLeft || FDestroying)
        return;
    fLeftPath = RowPath(FCurrent);
    LetGoOfRows();
    fRowsLeft = true;
}

void TNodescope::PartsLeft(TObjectBase* Object, TObjectBase*)
{
    if (Object != static_cast<TObjectBase*>(fCurNode) || !fRowsLeft)
        return;
    RunGuarded([this] { ShowNode(fCurNode, fLeftPath); });
}

void TNodescope::LetGoOfRows()
{
    FEditors.Clear();
    FPropCount = 0;
    FCurrent = -1;
    FModified = false;
    if (FInplaceEdit)
        FInplaceEdit->SetModified(false);
}

uint32_t TNodescope::RGBOf(TColor Value) const
{
    return ColorToRGB(Value, ControlPalette(this));
}

// Properties

void TNodescope::SetCurNode(TXMLNode* Value)
{
    if (Value == fCurNode)
        return;
    if (OnNewNode)
        OnNewNode(this, fCurNode, Value);
    if (!FDestroying && FInplaceEdit)
        FInplaceEdit->SetModified(false);
    FModified = false;
    ChangeCurNode(Value);
}

void TNodescope::SetSchema(TXMLNode* Value)
{
    if (SchemaAutoCreated) {
        if (fSchema == fOwnSchema.get())
            fSchema = nullptr;
        fOwnSchema.reset();
        SchemaAutoCreated = false;
    }
    fSchema = Value;
}

void TNodescope::SetPropColor(TColor Value)
{
    FPropColor = Value;
    Invalidate();
}

void TNodescope::SetSelectionColor(TColor Value)
{
    FSelColor = Value;
    if (FCurrent >= 0 && FInplaceEdit)
        FInplaceEdit->SetColor(FSelColor);
    Invalidate();
}

void TNodescope::SetIntegralHeight(bool Value)
{
    if (Value == FIntegralHeight)
        return;
    FIntegralHeight = Value;
    AdjustHeight();
}

void TNodescope::SetMiddle(int32_t Value)
{
    FVertLine = std::max(Value, 32);
    Invalidate();
    PlaceEditor(true);
}

void TNodescope::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    if (QLineEdit* edit = FInplaceEdit->LineEdit())
        edit->setEnabled(!Value);
    FInplaceEdit->ListButton()->setEnabled(!Value);
    PlaceEditor(true);
    UpdateEditor(true);
}

void TNodescope::SetBorderStyle(TBorderStyle Value)
{
    FBorderStyle = Value;
    Invalidate();
}

void TNodescope::SetBooleanMode(TBooleanMode Value)
{
    fBooleanMode = Value;
    sTrue = Value == bmInteger ? QStringLiteral("1") : QStringLiteral("true");
    sFalse = Value == bmInteger ? QStringLiteral("0") : QStringLiteral("false");
}

QStringList TNodescope::KitProperties() const
{
    return TPanel::KitProperties() << QStringLiteral("PropColor") << QStringLiteral("SelectionColor")
                                   << QStringLiteral("CheckPattern") << QStringLiteral("IntegralHeight")
                                   << QStringLiteral("NewButtons") << QStringLiteral("Middle")
                                   << QStringLiteral("ReadOnly") << QStringLiteral("ScrollBarStyle")
                                   << QStringLiteral("BorderStyle") << QStringLiteral("SchemaText");
}

void TNodescope::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"PropColor"))
        SetPropColor(StringToColor(Text.trimmed()));
    else if (SameText(PropName, u"SelectionColor"))
        SetSelectionColor(StringToColor(Text.trimmed()));
    else if (SameText(PropName, u"CheckPattern"))
        SetCheckPattern(PropertyBoolean(Text));
    else if (SameText(PropName, u"IntegralHeight"))
        SetIntegralHeight(PropertyBoolean(Text));
    else if (SameText(PropName, u"NewButtons"))
        SetNewButtons(PropertyBoolean(Text));
    else if (SameText(PropName, u"Middle"))
        SetMiddle(PropertyInteger(Text));
    else if (SameText(PropName, u"ReadOnly"))
        SetReadOnly(PropertyBoolean(Text));
    else if (SameText(PropName, u"ScrollBarStyle"))
        SetScrollBarStyle(TScrollBarStyle(std::clamp(
            PropertyIdent(Text, {QStringLiteral("ssRegular"), QStringLiteral("ssFlat"), QStringLiteral("ssHotTrack")}), 0, 2)));
    else if (SameText(PropName, u"BorderStyle"))
        SetBorderStyle(TBorderStyle(
            std::clamp(PropertyIdent(Text, {QStringLiteral("bsNone"), QStringLiteral("bsSingle")}), 0, 1)));
    else if (SameText(PropName, u"SchemaText"))
        fSchemaText.SetText(Text);
    else
        TPanel::SetKitProperty(PropName, Text);
}

// Rows

void TNodescope::ChangeCurNode(TXMLNode* Value)
{
    ShowNode(Value, FCurrent >= 0 ? RowPath(FCurrent) : QString());
}

void TNodescope::ShowNode(TXMLNode* Value, const QString& Path)
{
    HasGroup = false;
    fRowsLeft = false;
    // The node shown is watched: its owner may free it while it is shown.
    if (fCurNode != Value) {
        if (fCurNode)
            fCurNode->UnwatchFree(this);
        if (Value)
            Value->WatchFree(this);
    }
    fCurNode = Value;
    FEditors.Clear();
    FPropCount = 0;
    FCurrent = -1;
    if (FDestroying)
        return;
    HideValueHint();
    UpdateRowHeight();
    InitCurrent(QString());
    // A schema that fails half way leaves the rows made so far, shown as they are.
    struct TShowRows
    {
        TNodescope& Self;
        ~TShowRows()
        {
            Self.SetTopRow(Self.FTopRow);
            Self.Invalidate();
            Self.UpdateScrollBar();
        }
    } show{*this};
    if (Value) {
        BuildRows();
        // A path the new rows do not have leaves no row current.
        try {
            InitCurrent(Path);
        } catch (...) {
        }
        if (FCurrent >= 0)
            UpdateEditor(true);
    }
}

void TNodescope::BuildRows()
{
    if (!fSchema)
        throw Exception(QStringLiteral("No XSD schema assigned for ") + Name());
    FCurrentIdent = 0;
    FCurrentPos = 0;
    struct TCount
    {
        TNodescope& Self;
        ~TCount() { Self.FPropCount = Self.FEditors.Count(); }
    } count{*this};
    WalkSchema(*fSchema, *fCurNode, *this);
    FPropCount = FEditors.Count();
    AutoMiddle();
    if (!ReadOnlyProps.isEmpty())
        SetPropsReadonly(ReadOnlyProps, true);
}

void TNodescope::InsertRow(std::unique_ptr<TXMLPropEditor> Row, void*)
{
    AddEditor(std::move(Row));
}

void TNodescope::AddEditor(std::unique_ptr<TXMLPropEditor> Row)
{
    auto record = std::make_unique<TZEditor>();
    record->peNode = Row->GetAttributes().Contains(paSubProperties);
    record->peEditor = std::move(Row);
    record->peIdent = FCurrentIdent;
    FEditors.Insert(FCurrentPos, std::move(record));
    ++FCurrentPos;
}

int32_t TNodescope::ExpandRow(int32_t Index)
{
    const PZEditor row = FEditors.GetEditor(Index);
    if (!row)
        return 0;
    FCurrentIdent = row->peIdent + 1;
    FCurrentPos = Index + 1;
    // What a failing row adds before it fails stays.
    try {
        row->peEditor->GetProperties([this](std::unique_ptr<TXMLPropEditor> Child, void*) { AddEditor(std::move(Child)); },
                                     nullptr);
    } catch (...) {
    }
    row->peExpanded = true;
    FPropCount = FEditors.Count();
    return FCurrentPos - (Index + 1);
}

QString TNodescope::RowPath(int32_t Index) const
{
    const PZEditor row = FEditors.GetEditor(Index);
    if (!row)
        return QString();
    QString path = row->peEditor->GetName();
    for (int32_t i = Index - 1; i >= 0; --i) {
        const PZEditor above = FEditors.GetEditor(i);
        if (above->peIdent != FEditors.GetEditor(i + 1)->peIdent)
            path = above->peEditor->GetName() + QLatin1Char('\\') + path;
    }
    return path;
}

void TNodescope::InitCurrent(const QString& Path)
{
    FCurrent = FEditors.FindPropName(Path);
    FPropCount = FEditors.Count();
    if (IsGroup(FCurrent))
        FCurrent = -1; // a caption is never current
    if (FCurrent >= 0 && FCurrent < FTopRow)
        FTopRow = FCurrent;
    else if (FCurrent >= 0 && VisibleRowCount() > 0 && FCurrent >= FTopRow + VisibleRowCount())
        FTopRow = FCurrent - VisibleRowCount() + 1;
    FInplaceEdit->SetColor(FSelColor);
    PlaceEditor(true);
    // The path may have expanded rows on its way.
    Invalidate();
    UpdateScrollBar();
}

void TNodescope::NodeClicked()
{
    const PZEditor row = FEditors.GetEditor(FCurrent);
    if (!row || !row->peNode)
        return;
    int32_t added = 0;
    if (row->peExpanded) {
        while (FCurrent + 1 < FEditors.Count() && FEditors.GetEditor(FCurrent + 1)->peIdent > row->peIdent)
            FEditors.DeleteEditor(FCurrent + 1);
        row->peExpanded = false;
    } else {
        added = ExpandRow(FCurrent);
    }
    FPropCount = FEditors.Count();
    if (added > 0) {
        const int32_t top = FCurrent + std::min(0, added - VisibleRowCount() + 1);
        if (top > FTopRow)
            SetTopRow(top);
    }
    SetTopRow(FTopRow);
    AutoMiddle();
    Invalidate();
    UpdateScrollBar();
}

bool TNodescope::IsGroup(int32_t Index) const
{
    const PZEditor row = FEditors.GetEditor(Index);
    if (!row)
        return false;
    const auto* schemaRow = dynamic_cast<const TXSDSchemaEditor*>(row->peEditor.get());
    return schemaRow && schemaRow->Schema() && schemaRow->Schema()->GetAttr(QStringLiteral("name")) == u".";
}

int32_t TNodescope::VisibleRowCount() const
{
    if (FRowHeight <= 0)
        return FPropCount;
    return std::min(ClientHeight() / FRowHeight, FPropCount);
}

TXMLPropEditor* TNodescope::Editor()
{
    const PZEditor row = FEditors.GetEditor(FCurrent);
    return row ? row->peEditor.get() : nullptr;
}

bool TNodescope::RowDisabled(int32_t Index)
{
    const PZEditor row = FEditors.GetEditor(Index);
    if (!row)
        return false;
    if (auto* schemaRow = dynamic_cast<TXSDSchemaEditor*>(row->peEditor.get()))
        return schemaRow->IsDisabled();
    return row->peEditor->ReadOnly || FReadOnly;
}

void TNodescope::AutoMiddle()
{
    const QFontMetrics metrics(font());
    int32_t widest = 0;
    for (int32_t i = 0; i < FEditors.Count(); ++i) {
        const PZEditor row = FEditors.GetEditor(i);
        widest = std::max(widest, int32_t(metrics.horizontalAdvance(row->peEditor->GetName())) + row->peIdent * 10 + 30);
    }
    if (width() < widest)
        SetMiddle(widest);
    else
        SetMiddle(std::min(widest, int32_t(width() / 2)));
}

// Moving and editing

bool TNodescope::MoveCurrent(int32_t Index)
{
    const QLineEdit* line = FInplaceEdit->LineEdit();
    const bool hadFocus = hasFocus() || (line && line->hasFocus());
    if (FCurrent >= 0 && !ApplyEdit(true))
        return false;
    if (FPropCount <= 0)
        return false;
    Index = std::clamp(Index, 0, FPropCount - 1);
    if (Index == FCurrent || IsGroup(Index))
        return true;
    InvalidateRowBand(FCurrent);
    FCurrent = Index;
    InvalidateRowBand(FCurrent);
    FInplaceEdit->SetColor(FSelColor);
    PlaceEditor(true);
    UpdateEditor(true);
    if (FCurrent < FTopRow)
        SetTopRow(FCurrent);
    else if (FCurrent >= FTopRow + VisibleRowCount())
        SetTopRow(FCurrent - VisibleRowCount() + 1);
    const bool enabled = !RowDisabled(FCurrent);
    if (QLineEdit* edit = FInplaceEdit->LineEdit())
        edit->setEnabled(enabled && !FReadOnly);
    if (hadFocus && !enabled)
        setFocus();
    return true;
}

void TNodescope::UpdateEditor(bool CallActivate)
{
    TXMLPropEditor* row = Editor();
    if (!row || !FInplaceEdit)
        return;
    if (CallActivate)
        row->Activate();
    const TPropertyAttributes attributes = row->GetAttributes();
    FInplaceEdit->SetReadOnly(attributes.Contains(paReadOnly));
    FInplaceEdit->ListButton()->setEnabled(!FReadOnly && (!attributes.Contains(paReadOnly) || attributes.Contains(paDialog)));
    FInplaceEdit->FAutoUpdate = attributes.Contains(paAutoUpdate);
    const TZPropType type = CurrentPropType();
    const QString value = DisplayRowValue(FCurrent);
    // The limit holds what is typed; a longer stored value still shows whole.
    FInplaceEdit->SetMaxLength(std::max(row->GetEditLimit(), int32_t(value.size())));
    FInplaceEdit->SetText(type == ptCheck ? QString() : type == ptDate ? value.left(10) : value);
    FInplaceEdit->AutoCompleteText.clear();
    FInplaceEdit->AutoCompleteFull.clear();
    FInplaceEdit->AllowedChars = row->GetAllowedChars();
    FInplaceEdit->SetModified(false);
    if (QLineEdit* edit = FInplaceEdit->LineEdit())
        edit->setCursorPosition(0);
}

QString TNodescope::DisplayRowValue(int32_t Index)
{
    const PZEditor row = FEditors.GetEditor(Index);
    if (!row)
        return QString();
    QString value = row->peEditor->GetValue();
    for (QChar& c : value)
        if (c.unicode() < 32)
            c = QLatin1Char('.');
    return value;
}

TZPropType TNodescope::CurrentPropType()
{
    TXMLPropEditor* row = Editor();
    if (!row)
        return ptSimple;
    const TPropertyAttributes attributes = row->GetAttributes();
    TZPropType type = attributes.Contains(paValueList) ? ptPickList : attributes.Contains(paDialog) ? ptEllipsis : ptSimple;
    auto* schemaRow = dynamic_cast<TXSDSchemaEditor*>(row);
    if (!schemaRow || !schemaRow->Schema())
        return type;
    const QString ns = fSchema ? fSchema->NameSpace() : schemaRow->ns;
    const QString base = GetBaseType(*schemaRow->Schema(), ns).BaseType;
    if (base == ns + QStringLiteral("boolean") || base == ns + QStringLiteral("intboolean"))
        type = ptCheck;
    else if (base == ns + QStringLiteral("date"))
        type = ptDate;
    else if (base == ns + QStringLiteral("dateTime"))
        type = ptDateTime;
    return type;
}

bool TNodescope::ApplyEdit(bool Reload)
{
    if (fApplying || !FInplaceEdit || FCurrent < 0 || !FInplaceEdit->Modified())
        return true;
    const TFlagGuard applying(fApplying);
    QString message;
    try {
        TXMLPropEditor* row = Editor();
        if (row && !row->GetAttributes().Contains(paReadOnly)) {
            SetRowValue(FCurrent, FInplaceEdit->Text());
            FInplaceEdit->SetModified(false);
            if (Reload)
                UpdateEditor(false);
        }
        fBalloon->HideHint();
        Invalidate();
        return true;
    } catch (const Exception& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    // The text stays in the editor; the balloon says why it was refused.
    FTracking = false;
    fBalloon->SetDescription(message);
    if (QLineEdit* edit = FInplaceEdit->LineEdit()) {
        const QPoint corner = edit->mapToGlobal(QPoint(0, edit->height()));
        fBalloon->ShowHint(TPoint{corner.x(), corner.y()});
    }
    Invalidate();
    return false;
}

void TNodescope::ChangeValue(TXMLPropEditor* Editor, bool UseEdit, const QString& Value)
{
    if (!Editor)
        return;
    bool canChange = true;
    if (OnChanging)
        OnChanging(this, Editor, UseEdit ? QString() : Value, canChange);
    if (!canChange)
        return;
    if (UseEdit)
        Editor->Edit();
    else
        Editor->SetValue(Value);
    const auto* schemaRow = dynamic_cast<const TXSDSchemaEditor*>(Editor);
    TXMLNode* decl = schemaRow ? schemaRow->Schema() : nullptr;
    if (decl && decl->GetAttr(QStringLiteral("unique")) == u"1" && fSchema && fCurNode) {
        // The other unique attributes of the schema give way to this one.
        if (TXMLNode* content = fSchema->GetNodebyIndex(0)) {
            for (const std::unique_ptr<TXMLNode>& child : *content)
                if (TXMLNode* other = child.get(); other != decl && other->GetAttr(QStringLiteral("unique")) == u"1")
                    fCurNode->SetAttr(other->GetAttr(QStringLiteral("name")), QString());
        }
    }
    if (OnChange)
        OnChange(this, Editor);
}

void TNodescope::SetRowValue(int32_t Index, const QString& Value)
{
    if (const PZEditor row = FEditors.GetEditor(Index))
        ChangeValue(row->peEditor.get(), false, Value);
}

void TNodescope::CycleValue()
{
    TXMLPropEditor* row = Editor();
    if (!row)
        return;
    ChangeValue(row, true, QString());
    UpdateEditor(false);
    Invalidate();
}

bool TNodescope::Post()
{
    return ApplyEdit(true);
}

void TNodescope::Cancel()
{
    UpdateEditor(false);
    fBalloon->HideHint();
}

void TNodescope::Synchronize()
{
    MarkModified();
    Invalidate();
    UpdateEditor(false);
}

void TNodescope::FullRefresh()
{
    for (int32_t i = 0; i < FEditors.Count(); ++i)
        if (auto* schemaRow = dynamic_cast<TXSDSchemaEditor*>(FEditors.GetEditor(i)->peEditor.get()))
            schemaRow->Refresh();
    UpdateEditor(false);
    Invalidate();
}

void TNodescope::Clear()
{
    if (!fCurNode)
        return;
    Post();
    fCurNode->Attributes().ClearNodes();
    ChangeCurNode(fCurNode);
}

bool TNodescope::FieldDisabled(const QString& FieldName)
{
    for (int32_t i = FEditors.Count() - 1; i >= 0; --i) {
        auto* schemaRow = dynamic_cast<TXSDSchemaEditor*>(FEditors.GetEditor(i)->peEditor.get());
        if (schemaRow && SameText(schemaRow->RealName(), FieldName))
            return schemaRow->GetAttributes().Contains(paReadOnly);
    }
    return false;
}

void TNodescope::SetPropsReadonly(const QString& Props, bool ReadOnly)
{
    for (const QString& part : Props.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        for (int32_t i = 0; i < FEditors.Count(); ++i) {
            TXMLPropEditor* row = FEditors.GetEditor(i)->peEditor.get();
            const auto* schemaRow = dynamic_cast<const TXSDSchemaEditor*>(row);
            if (name == u"*" || (schemaRow && SameText(schemaRow->RealName(), name)))
                row->ReadOnly = ReadOnly;
        }
    }
    if (ReadOnly)
        ReadOnlyProps = Props;
    Invalidate();
}

std::shared_ptr<IXDictionary> TNodescope::RequestDictionary(TXSDSchemaEditor& Editor, const QString& Name)
{
    std::shared_ptr<IXDictionary> dictionary;
    if (OnGetDictionary)
        OnGetDictionary(this, &Editor, ExpandDictionaryName(Name, *Editor.Node(), fCurNode), dictionary);
    return dictionary;
}

void TNodescope::SchemaTextChanged()
{
    SetCurNode(nullptr);
    SetSchema(nullptr);
    fOwnSchema = TXMLNode::CreateDoc(fSchemaText.Text());
    fSchema = fOwnSchema.get();
    SchemaAutoCreated = true;
    // A schema that gives no instance leaves the inspector without a node.
    try {
        std::unique_ptr<TXMLNode> instance = CreateXMLTemplate(*fSchema, false, true);
        TXMLNode* shown = instance.get();
        fTemplates.push_back(std::move(instance));
        SetCurNode(shown);
    } catch (...) {
    }
}

} // namespace framework
