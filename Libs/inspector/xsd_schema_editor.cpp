/*
 * Turns one schema declaration and the data it describes into an inspector row: caption, display
 * text, choices, colour, edit limits and checked write-back. GetAttributes resolves the
 * declaration's type and classifies the row as container, list, dialog or plain value; reading and
 * writing branch on that result. A container builds its child rows through GetProperties, keeps
 * them in PList and joins their texts into CachedValue, which is also used for texts looked up in
 * a dictionary or selector. SetValue runs its checks first, then writes to the node and drops its
 * own and its parent's cached text. The link to the parent row is not owning and is cleared when
 * the parent is freed first.
 */
#include "Libs/inspector/xsd_schema_editor.h"

#include "Libs/gui/dictionary_selector.h"
#include "Libs/inspector/check_box.h"
#include "Libs/inspector/row_control.h"
#include "Libs/inspector/xsd_walk.h"
#include "Libs/services/checks/regexp_matcher.h"
#include "Libs/services/checks/validation_service.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/text/date_routines.h"
#include "Libs/services/text/number_routines.h"
#include "Libs/services/text/wildcard.h"
#include "Libs/services/xml/dictionary_interfaces.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/color_names.h"
#include "platform/lists/string_list.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"

#include <QPainter>

namespace framework {

namespace {

// GetPropColor's result when neither the required mark, a highlight nor the disabled state
// applies.
constexpr TColor kNoColor = 0x1FFFFFFF;
constexpr TColor kRequiredColor = 0x0000FF;
constexpr TColor kDisabledColor = 0x808080;

// A container's value holds its children's, as deep as the data nests. A schema whose
// type holds a row for its own node would nest without end, so the composition stops
// at this depth.
constexpr int kMaxCompositeDepth = 32;
// Each nesting level is a different row object, so the depth is counted per thread and not in a
// member.
thread_local int gCompositeDepth = 0;

// Counts one level of composition for as long as it lives. The destructor takes the level back
// even when building or reading a child throws, so a failed read does not use up depth for later
// ones.
struct TCompositeLevel
{
    TCompositeLevel() { ++gCompositeDepth; }
    ~TCompositeLevel() { --gCompositeDepth; }
    // A copy would decrement without having incremented, so copying is ruled out.
    TCompositeLevel(const TCompositeLevel&) = delete;
    TCompositeLevel& operator=(const TCompositeLevel&) = delete;
};

QString Attr(const TXMLNode& Node, const char* Name)
{
    return Node.GetAttr(QLatin1String(Name));
}

// Without the characters a blank (below or at the space) at the end.
QString TrimRight(const QString& S)
{
    // Control characters such as tab and line feed sort below the space and go too. Leading blanks
    // stay, and a text of blanks alone ends as an empty string.
    qsizetype end = S.size();
    while (end > 0 && S.at(end - 1) <= QLatin1Char(' '))
        --end;
    return S.left(end);
}

bool IsBlank(const QString& S)
{
    return S.trimmed().isEmpty();
}

// Used to see whether an edit mask holds anything: taking the "." out of "  .  ." leaves four
// spaces, which IsBlank accepts as empty.
QString Without(QString S, const QString& Chars)
{
    for (const QChar c : Chars)
        S.remove(c);
    return S;
}

QString NotInListMessage(const QString& Value)
{
    return QStringLiteral("Значения %1 нет в списке").arg(Value);
}

// The base types whose values a complex type with simple content carries.
bool IsSimpleBase(const QString& Base, const QString& ns)
{
    // A base missing from this list makes GetAttributes treat a complex type as a pure container,
    // whose own text cannot be edited.
    for (const char* local : {"string", "date", "dateTime", "NMTOKEN", "NMTOKENS", "gMonthDay", "boolean",
                              "intboolean", "float", "integer", "decimal"})
        if (Base == ns + QLatin1String(local))
            return true;
    return false;
}

} // namespace

TXSDSchemaEditor::TXSDSchemaEditor(TXMLNode* ANode, TXSDSchemaEditor* AParent, IRowControl* PropList,
                                   TXMLNode* ASchema)
    : TXMLNodeEditor(ANode, PropList), Parent(AParent), fSchema(ASchema)
{
    // The prefix is put directly in front of local names throughout, so it has to include its
    // colon, as in "xsd:".
    ns = fSchema->NameSpace();
    // Values are confined to the list or dictionary unless customvalues is exactly "true"; leaving
    // the attribute out keeps them confined.
    DictionaryOnly = Attr(*fSchema, "customvalues") != QStringLiteral("true");
    // An id starting with "@" names a dictionary, so "@ Colors" gives "Colors". An id starting
    // with "#" names a selector instead and is read in Selector.
    const QString id = Attr(*fSchema, "id");
    if (id.startsWith(QLatin1Char('@')))
        DictionaryName = id.mid(1).trimmed();
    const bool intBoolean = Attr(*fSchema, "type") == QStringLiteral("xsd:intboolean");
    sTrue = intBoolean ? QStringLiteral("1") : QStringLiteral("true");
    sFalse = intBoolean ? QStringLiteral("0") : QStringLiteral("false");
    if (Parent)
        Parent->WatchFree(this);
}

TXSDSchemaEditor::~TXSDSchemaEditor()
{
    // A child row whose Parent is this row calls UnwatchFree on it while being destroyed, so the
    // children must go while this object is still whole.
    PList.clear();
    if (Parent)
        Parent->UnwatchFree(this);
}

// Called for a watched object that is going away. Clearing Parent keeps IsDisabled, SetValue and
// the destructor, which all test it, from using a dead row.
void TXSDSchemaEditor::ObjectFreed(TObjectBase* Object)
{
    if (Object == Parent)
        Parent = nullptr;
}

// Decides where the value lives: for an attribute row fNode is the owning element and the value is
// its attribute RealName(); otherwise the value is fNode's own text.
bool TXSDSchemaEditor::IsAttributeRow() const
{
    return fSchema->Name == ns + QStringLiteral("attribute");
}

QString TXSDSchemaEditor::GetName()
{
    // The documentation is taken from the declaration a ref points to. Without any, the row's own
    // name wins, and a bare ref, which has no name itself, falls back to the target's name.
    TXMLNode& target = ResolveRef(*fSchema, ns);
    QString caption = target.GetNode(ns + QStringLiteral("annotation/") + ns + QStringLiteral("documentation"));
    if (caption.isEmpty())
        caption = RealName();
    if (caption.isEmpty())
        caption = Attr(target, "name");
    return caption;
}

void TXSDSchemaEditor::GetProperties(const TPropEnumProc& EnumProc, void* Data)
{
    int index = 0;
    WalkDeclaration(*fSchema, *fNode, index, this, *fPropList, EnumProc, Data);
}

// The first source that fits supplies the choices: the two boolean kinds, then an "@" dictionary,
// then the type's enumeration. Ids is filled for a dictionary alone. SetValue also runs this to
// test whether a value is listed.
void TXSDSchemaEditor::GetValues(TStringList* Ids, const TGetStrProc& EnumProc)
{
    const QString base = BaseType().BaseType;
    if (base == ns + QStringLiteral("boolean")) {
        EnumProc(fPropList->TrueText());
        EnumProc(fPropList->FalseText());
        return;
    }
    if (base == ns + QStringLiteral("intboolean")) {
        EnumProc(QStringLiteral("1"));
        EnumProc(QStringLiteral("0"));
        return;
    }
    if (Attr(*fSchema, "id").startsWith(QLatin1Char('@'))) {
        if (!fPropList->HasDictionaryHandler() || GetAttributes().Contains(paDialog))
            return;
        const std::shared_ptr<IXDictionary> dictionary = Dictionary();
        if (!dictionary)
            throw Exception(QStringLiteral("Cannot find dictionary \"") + DictionaryName);
        TStringList values;
        dictionary->ValuesToStrings(values);
        // Keys and values are paired by position, so the values are sorted just when the caller
        // takes no keys; sorting them alone would break the pairing.
        if (Ids)
            dictionary->KeysToStrings(*Ids);
        else
            values.Sort();
        for (int32_t i = 0; i < values.Count(); ++i)
            EnumProc(values.Strings(i));
        return;
    }
    TXMLNode* type = ResolveType(*fSchema, ns);
    TXMLNode* enumeration = type ? FindEnumeration(*type, ns) : nullptr;
    if (!enumeration)
        return;
    // FindEnumeration yields one entry, and its siblings of the same name are the rest. The node
    // type test passes over anything between them that is not an element.
    for (const auto& item : enumeration->Parent->Nodes())
        if (item->NodeType == ntNode && item->Name == enumeration->Name)
            EnumProc(item->GetAttr(QStringLiteral("value")));
}

// Gives the text to show, not necessarily the stored one: a summary for a container, the looked-up
// text for a dictionary or selector key, otherwise the raw value. An empty CachedValue means
// nothing is cached.
QString TXSDSchemaEditor::GetValue()
{
    QString value;
    TPropertyAttributes attributes;
    if (IsAttributeRow()) {
        value = fNode->GetAttr(RealName());
    } else {
        attributes = GetAttributes();
        if (attributes.Contains(paReadOnly) && attributes.Contains(paSubProperties)) {
            const TXMLNodeList* nodeAttributes = fNode->AttributesIfAny();
            // A container without data reads as empty rather than "()", which lets GetPropColor
            // mark it when it is required. Testing this ahead of the cache keeps an emptied node
            // from showing its old summary.
            if (fNode->Count() == 0 && (!nodeAttributes || nodeAttributes->Count() == 0))
                return QString();
            if (!CachedValue.isEmpty())
                return CachedValue;
            // Tested before the level is counted, so 32 nested containers are composed and the
            // next one inside them reads as empty.
            if (gCompositeDepth >= kMaxCompositeDepth)
                return QString();
            const TCompositeLevel level;
            PList.clear();
            GetProperties([this](std::unique_ptr<TXMLPropEditor> Prop, void*) { PList.push_back(std::move(Prop)); },
                          nullptr);
            QStringList parts;
            for (const auto& child : PList) {
                // A child reading as true is shown by its caption, and one reading as false
                // becomes empty but keeps its place. Children "Smith", a true "Married" and a
                // false flag give "(Smith, Married, )".
                QString part = child->GetValue();
                if (part == fPropList->TrueText())
                    part = child->GetName();
                else if (part == fPropList->FalseText())
                    part.clear();
                parts << part;
            }
            CachedValue = QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
            return CachedValue;
        }
        value = fNode->Value();
    }
    if (!DictionaryName.isEmpty() && !CachedValue.isEmpty())
        return CachedValue;
    if (value.isEmpty())
        return value;
    const std::shared_ptr<IXDictionary> dictionary = Dictionary();
    if (dictionary && DictionaryOnly) {
        if (!CachedValue.isEmpty())
            return CachedValue;
        // Element rows already have their attributes from above; an attribute row works them out
        // here, once they are needed.
        if (IsAttributeRow())
            attributes = GetAttributes();
        // The stored value is a comma-separated list of keys, each translated on its own: "1,3"
        // may show as "Red, Blue". This text is not cached.
        if (attributes.Contains(paMultiSelect)) {
            QStringList texts;
            for (const QString& key : value.split(QLatin1Char(',')))
                texts << dictionary->ValuebyKey(key);
            return texts.join(QStringLiteral(", "));
        }
        CachedValue = dictionary->ValuebyKey(value);
        return CachedValue;
    }
    if (const std::shared_ptr<IDictionarySelector> selector = Selector()) {
        if (!CachedValue.isEmpty())
            return CachedValue;
        CachedValue = selector->DisplayText(value);
        return CachedValue;
    }
    return value;
}

QString TXSDSchemaEditor::GetAllowedChars()
{
    if (!Attr(*fSchema, "id").isEmpty())
        return QString();
    QString allowed;
    const QString base = BaseType().BaseType;
    if (base == ns + QStringLiteral("integer"))
        allowed = QStringLiteral("-0123456789");
    else if (base == ns + QStringLiteral("number") || base == ns + QStringLiteral("float") ||
             base == ns + QStringLiteral("decimal"))
        allowed = QStringLiteral("-0123456789.eE");
    // A set of characters given by the validator replaces the one derived from the base type; the
    // two are not merged.
    const QString fromValidators = ValidationService().AllowedChars(Semantic());
    return fromValidators.isEmpty() ? allowed : fromValidators;
}

void TXSDSchemaEditor::PropDrawValue(TCanvas& Canvas, const TRect& Rect, bool Selected)
{
    const QString base = BaseType().BaseType;
    const bool boolean = base == ns + QStringLiteral("boolean");
    if (!boolean && base != ns + QStringLiteral("intboolean")) {
        TXMLPropEditor::PropDrawValue(Canvas, Rect, Selected);
        return;
    }
    if (QPainter* painter = Canvas.Painter())
        painter->fillRect(QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()), painter->brush());
    // Anything but the true text, an empty value included, draws as unchecked. The true text must
    // be the one GetValues offers: TrueText() for boolean, "1" for intboolean.
    DrawCheckBox(Canvas, Rect, GetValue() == (boolean ? fPropList->TrueText() : QStringLiteral("1")), false);
}

void TXSDSchemaEditor::ListDrawValue(const QString& Value, TCanvas& Canvas, const TRect& Rect, bool Selected)
{
    const QString base = BaseType().BaseType;
    const bool boolean = base == ns + QStringLiteral("boolean");
    if (!boolean && base != ns + QStringLiteral("intboolean")) {
        TXMLPropEditor::ListDrawValue(Value, Canvas, Rect, Selected);
        return;
    }
    if (QPainter* painter = Canvas.Painter())
        painter->fillRect(QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()), painter->brush());
    DrawCheckBox(Canvas, Rect, Value == (boolean ? fPropList->TrueText() : QStringLiteral("1")), Selected);
}

int32_t TXSDSchemaEditor::GetEditLimit()
{
    // Reads the limit from a restriction written inside this declaration. A maxLength of "30"
    // gives 30, and "0" is passed on as 0.
    const QString text = fSchema->GetNode(ns + QStringLiteral("simpleType/") + ns + QStringLiteral("restriction/") +
                                          ns + QStringLiteral("maxLength/@value"));
    int32_t limit = 0;
    // A length that is no number, or a negative one, leaves the usual limit.
    if (!TryStrToInt(text.trimmed(), limit) || limit < 0)
        return 255;
    return limit;
}

// Throws when the type cannot be resolved, and so do the methods that ask for the attributes, such
// as SetValue. Read-only together with sub-properties is the mark by which GetValue and
// GetRealValue recognise a container.
TPropertyAttributes TXSDSchemaEditor::GetAttributes()
{
    TPropertyAttributes result = TXMLPropEditor::GetAttributes();
    QString typeText;
    TXMLNode* type = ResolveType(*fSchema, ns, &typeText);
    if (!type)
        throw Exception(TypeNotFoundMessage(typeText));
    const QString complexType = ns + QStringLiteral("complexType");
    if (type->Name == ns + QStringLiteral("element"))
        if (TXMLNode* inner = XSDChild(*type, complexType))
            type = inner;

    const TXSDBaseType base = GetBaseType(*type, ns);
    if (base.BaseType == ns + QStringLiteral("anyURI")) {
        result.Include(paDialog).Include(paReadOnly);
    } else if (base.BaseType == ns + QStringLiteral("anySimpleType")) {
        result.Include(paReadOnly);
    } else if (type->Name == complexType || XSDChild(*type, complexType)) {
        // A type extending "xsd:string" with attributes stays editable and also unfolds; one whose
        // base is not a simple type has no text of its own and is read-only.
        if (!IsSimpleBase(base.BaseType, ns))
            result.Include(paSubProperties).Include(paReadOnly); // a pure container
        else if (base.Extension)
            result.Include(paSubProperties); // a value with attributes
    } else if (base.Extension) {
        result.Include(paSubProperties);
    }

    const bool listed = base.BaseType == ns + QStringLiteral("boolean") ||
                        base.BaseType == ns + QStringLiteral("intboolean") || FindEnumeration(*type, ns) ||
                        Attr(*fSchema, "id").startsWith(QLatin1Char('@'));
    // A dialog set up to this point, as for anyURI, rules the list out. The dialog added further
    // down comes after this test, so such a row can have both.
    if (listed && !result.Contains(paDialog)) {
        result.Include(paValueList).Include(paRevertable);
        if (Attr(*fSchema, "multiselect") == QStringLiteral("true"))
            result.Include(paMultiSelect);
    }
    if (IsDisabled())
        result.Include(paReadOnly);
    if (Attr(*type, "dialog") == QStringLiteral("true") || Attr(*type, "semantic") == QStringLiteral("file"))
        result.Include(paDialog);
    return result;
}

// The order matters: a dictionary text becomes its key first, so the semantic, pattern and type
// checks see what will be stored. The node is written last, so a value refused by an exception
// leaves node and caches as they were.
void TXSDSchemaEditor::SetValue(const QString& AValue)
{
    QString value = TrimRight(AValue);
    const TPropertyAttributes attributes = GetAttributes();
    const std::shared_ptr<IXDictionary> dictionary = Dictionary();
    const bool check = fPropList->CheckPattern();

    if (attributes.Contains(paValueList) && !dictionary && DictionaryOnly && check && !value.isEmpty()) {
        bool found = false;
        GetValues(nullptr, [&](const QString& S) { found = found || S == value; });
        if (!found)
            throw Exception(NotInListMessage(value));
    }

    // A multi-select value skips the translation and must arrive as the comma-separated keys
    // GetValue splits. With checking off, a text the dictionary does not know is kept as typed; a
    // dialog row keeps its text even when a key is found.
    if (!value.isEmpty() && dictionary && DictionaryOnly && !attributes.Contains(paMultiSelect)) {
        const QString key = dictionary->KeybyValue(value);
        if (key.isEmpty() && check)
            throw Exception(NotInListMessage(value));
        if (!key.isEmpty() && !attributes.Contains(paDialog))
            value = key;
    }

    const QString semantic = Semantic();
    // Runs whether or not pattern checking is on. The normalized form is what gets checked and
    // stored.
    if (!semantic.isEmpty() && !value.isEmpty()) {
        value = ValidationService().Normalize(semantic, value);
        const QString error = ValidationService().Check(semantic, TScriptValue(value), fPropList->CurNode());
        if (!error.isEmpty())
            throw Exception(error);
    }

    const QString pattern = fSchema->GetNode(ns + QStringLiteral("simpleType/") + ns + QStringLiteral("restriction/") +
                                             ns + QStringLiteral("pattern/@value"));
    if (!pattern.isEmpty() && !value.isEmpty() && check) {
        // The group keeps a top-level alternative inside the anchors: the whole value
        // must match, as in XSD.
        const TRegExpMatcher matcher(QStringLiteral("^(?:") + pattern + QStringLiteral(")$"));
        if (!matcher.Matches(value))
            throw Exception(QStringLiteral("Значение %1 не соответствует шаблону").arg(value));
    }

    const QString base = BaseType().BaseType;
    const bool isDate = base == ns + QStringLiteral("date");
    const bool isDateTime = base == ns + QStringLiteral("dateTime");
    // An untouched or cleared mask stores nothing; for a date-time this must come before
    // the conversion, which would refuse the blank mask and so keep the field from ever
    // being cleared.
    const bool blankMask = (isDate && IsBlank(Without(value, QStringLiteral(".")))) ||
                           (isDateTime && IsBlank(Without(value, QStringLiteral(":."))));
    if (blankMask) {
        value.clear();
    } else if (!IsBlank(Without(value, QStringLiteral("."))) && !attributes.Contains(paValueList)) {
        // The earliest day accepted: 01.01.1900 passes, 31.12.1899 is refused. The converted date
        // serves for this comparison, while the text itself is stored. The all-zero date is caught
        // before the conversion and stored as two apostrophes.
        const TDateTime firstDay = EncodeDate(1900, 1, 1);
        if (base == ns + QStringLiteral("integer")) {
            // The number is dropped; the call is there for the exception it raises on text that is
            // not an integer.
            StrToInt(value);
        } else if (base == ns + QStringLiteral("float") || base == ns + QStringLiteral("decimal")) {
            framework::StrToFloat(value); // lenient: the value is kept as typed
        } else if (isDate) {
            if (value == QStringLiteral("00.00.0000"))
                value = QStringLiteral("''");
            else if (StrtoDateFmt(value, QStringLiteral("dd.mm.yyyy")) < firstDay)
                throw Exception(QStringLiteral("Incorrect Date"));
        } else if (isDateTime) {
            if (value == QStringLiteral("00.00.0000 00:00:00"))
                value = QStringLiteral("''");
            else if (StrtoDateFmt(value, QStringLiteral("dd.mm.yyyy hh:nn:ss")) < firstDay)
                throw Exception(QStringLiteral("Некорректная дата"));
        }
    }

    if (IsAttributeRow())
        fNode->SetAttr(RealName(), value);
    else
        fNode->SetValue(value);
    // The parent's summary contains this row's text and would go on showing the old one.
    if (Parent)
        Parent->CachedValue.clear();
    CachedValue.clear();
}

TColor TXSDSchemaEditor::GetPropColor()
{
    // The shown text is compared, so for a dictionary row the highlight keys are the looked-up
    // texts, not the stored keys.
    const QString value = GetValue();
    TColor color = IsRequired() && value.isEmpty() ? kRequiredColor : kNoColor;
    const QString highlight = Attr(*fSchema, "highlight");
    if (!highlight.isEmpty()) {
        // The first matching pair decides. With "''=X,*=Y" an empty value gets colour X, and "abc"
        // fails the first pair and gets Y, since "*" stands for any value that is not empty.
        for (const QString& pair : highlight.split(QLatin1Char(','))) {
            const qsizetype equals = pair.indexOf(QLatin1Char('='));
            if (equals < 0)
                continue;
            QString key = pair.left(equals).trimmed();
            if (key == QStringLiteral("''"))
                key.clear();
            if (key != value && !(key == QStringLiteral("*") && !value.isEmpty()))
                continue;
            try {
                color = StringToColor(pair.mid(equals + 1).trimmed());
            } catch (const Exception&) {
                color = kNoColor; // a colour the parser refuses paints nothing special
            }
            break;
        }
    }
    // The disabled colour overrides both the required mark and a highlight.
    return IsDisabled() ? kDisabledColor : color;
}

QString TXSDSchemaEditor::RealName() const
{
    return Attr(*fSchema, "name");
}

QString TXSDSchemaEditor::Semantic() const
{
    return Attr(*fSchema, "semantic");
}

QString TXSDSchemaEditor::GetRealValue()
{
    if (IsAttributeRow())
        return fNode->GetAttr(RealName());
    const TPropertyAttributes attributes = GetAttributes();
    if (attributes.Contains(paReadOnly) && attributes.Contains(paSubProperties))
        return QString();
    return fNode->Value();
}

std::shared_ptr<IXDictionary> TXSDSchemaEditor::Dictionary()
{
    // Null tells GetValue and SetValue to go on without translation, whereas GetValues reports a
    // missing dictionary as an error.
    if (DictionaryName.isEmpty() || !fPropList->HasDictionaryHandler())
        return nullptr;
    return fPropList->RequestDictionary(*this, DictionaryName);
}

std::shared_ptr<IDictionarySelector> TXSDSchemaEditor::Selector()
{
    const QString id = Attr(*fSchema, "id");
    if (!id.startsWith(QLatin1Char('#')) || !AppServer)
        return nullptr;
    return FindDictionarySelector(*AppServer, id.mid(1));
}

QString TXSDSchemaEditor::EditMask()
{
    // Relies on GetValidator returning an object for every semantic, including the empty one of a
    // row that declares none.
    return ValidationService().GetValidator(Semantic())->EditTemplate();
}

int32_t TXSDSchemaEditor::MaxLength()
{
    // This limit comes from the semantic's validator; GetEditLimit reads the schema's own
    // maxLength.
    return ValidationService().MaxLength(Semantic());
}

bool TXSDSchemaEditor::IsRequired() const
{
    // Any one of the three spellings is enough. An element without nillable is not required, since
    // the test asks for a literal "false".
    return Attr(*fSchema, "nillable") == QStringLiteral("false") ||
           Attr(*fSchema, "use") == QStringLiteral("required") || Attr(*fSchema, "required") == QStringLiteral("true");
}

bool TXSDSchemaEditor::IsDisabled()
{
    // Asking the parent climbs the whole chain, so a disabled container disables the rows below
    // it.
    if (ReadOnly || fPropList->ReadOnly() || (Parent && Parent->IsDisabled()))
        return true;
    const QString master = Attr(*fSchema, "master");
    if (master.isEmpty())
        return false;
    // A leading "!" inverts the rule. With "!A*" a master value of "A1" matches and leaves the row
    // enabled, while "B1" does not match and disables it.
    QString rule = Attr(*fSchema, "masterdisable");
    const bool negate = rule.startsWith(QLatin1Char('!'));
    if (negate)
        rule.remove(0, 1);
    // The master is looked up from the root of the data, not from this row: as a node path first,
    // then as an attribute of the root.
    const TXMLNode* root = fNode->Root();
    QString masterValue = root->GetNode(master);
    if (masterValue.isEmpty())
        masterValue = root->GetAttr(master);
    // "false" is reduced to empty on both sides, so a flag never set and one set to false compare
    // alike. The rule '' below therefore also holds for a master of "false".
    const QString falseText = QStringLiteral("false");
    if (rule == falseText)
        rule.clear();
    if (masterValue == falseText)
        masterValue.clear();
    const bool disabled = rule == QStringLiteral("''")
                              ? masterValue.isEmpty()
                              : MatchesWildcard(masterValue, rule, QLatin1Char('?'), QLatin1Char('*'));
    return disabled != negate;
}

} // namespace framework
