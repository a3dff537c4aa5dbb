#pragma once

#include "Libs/inspector/prop_editor.h"
#include "Libs/inspector/xsd_types.h"

#include <QString>
#include <memory>
#include <vector>

namespace framework {

class IDictionarySelector;
class IXDictionary;

// The row of a grid over an XML data node described by an XSD schema: one declaration
// (an attribute or element declaration, or a named complexType that stands for the node
// itself) against the data node that holds its value. Besides the XSD vocabulary it
// reads the schema's own extension attributes on a declaration: "id" ("@" + dictionary
// name, "#" + selector key), "customvalues", "multiselect", "semantic" (validator keys),
// "master"/"masterdisable", "highlight", "unique", "required", and "dialog" on the type.
//
// Display values of containers, dictionary rows and selector rows are cached until
// SetValue on the row or one of its child rows, or Refresh.
class TXSDSchemaEditor : public TXMLNodeEditor, private TFreeObserver
{
public:
    // ANode holds the value (never null); ASchema is the declaration; AParent the row whose
    // child rows this one belongs to (null for a top-level row); PropList the grid, which
    // outlives the row (never null).
    TXSDSchemaEditor(TXMLNode* ANode, TXSDSchemaEditor* AParent, IRowControl* PropList, TXMLNode* ASchema);
    ~TXSDSchemaEditor() override;
    static std::unique_ptr<TXSDSchemaEditor> Create(TXMLNode* ANode, TXSDSchemaEditor* AParent,
                                                    IRowControl* PropList, TXMLNode* ASchema)
    {
        return std::make_unique<TXSDSchemaEditor>(ANode, AParent, PropList, ASchema);
    }

    TXMLNode* Schema() const { return fSchema; }

    // The schema prefix: the schema root's name up to and including its first ":".
    QString ns;
    // False only when the declaration's "customvalues" is "true".
    bool DictionaryOnly = true;
    // The dictionary name (with parameters) of an "id" that starts with "@"; else empty.
    QString DictionaryName;
    // The row that emitted this one; null for a top-level row, and once that row is freed.
    TXSDSchemaEditor* Parent = nullptr;
    // The last display value worked out through a composite, a dictionary or a selector.
    QString CachedValue;
    // What this row stores for true and false: "1"/"0" for the type "xsd:intboolean".
    QString sTrue;
    QString sFalse;

    // The caption: the declaration's documentation, else its name, else the name of the
    // declaration it refers to.
    QString GetName() override;
    // The rows of the declaration's content against the row's node (WalkDeclaration).
    void GetProperties(const TPropEnumProc& EnumProc, void* Data) override;
    // The grid's boolean texts for a boolean, "1" and "0" for intboolean, a dictionary's
    // values (with their keys into Ids, else sorted), or the enumeration in schema order.
    // Raises "Cannot find dictionary \"<name>" when the grid has no such dictionary.
    void GetValues(TStringList* Ids, const TGetStrProc& EnumProc) override;
    // The attribute's or node's value translated through the dictionary or selector, or
    // for a container the children's values: "(a, Caption, , c)".
    QString GetValue() override;
    QString GetAllowedChars() override;
    // A check box for boolean and intboolean rows, else the text.
    void PropDrawValue(TCanvas& Canvas, const TRect& Rect, bool Selected) override;
    // The declaration's restriction/maxLength, else 255.
    int32_t GetEditLimit() override;
    // The row's kind; raises "Тип <type> не найден в схеме" for a type the schema lacks.
    TPropertyAttributes GetAttributes() override;
    // Checks Value (list, dictionary, validators, pattern, number and date) and stores it;
    // raises the first check's message, leaving the data node as it was.
    void SetValue(const QString& Value) override;
    void ListDrawValue(const QString& Value, TCanvas& Canvas, const TRect& Rect, bool Selected) override;
    // Red for a required row without value, a "highlight" colour, grey when disabled.
    TColor GetPropColor() override;

    // The declaration's "name" and "semantic".
    QString RealName() const;
    QString Semantic() const;
    // The stored value without translation: the attribute for an attribute row, the text
    // of an element row that is no read-only container, else empty.
    QString GetRealValue();
    void Refresh() { CachedValue.clear(); }
    // The row's dictionary, through the grid's handler; null without handler or name.
    std::shared_ptr<IXDictionary> Dictionary();
    // The selector of an "id" that starts with "#", from the application server; null
    // without such an id, without an application server or without that selector.
    std::shared_ptr<IDictionarySelector> Selector();
    // The edit template of the validator named by the whole "semantic" text.
    QString EditMask();
    // The validation service's longest length for the "semantic" keys.
    int32_t MaxLength();

    // The base type of the row's declaration.
    TXSDBaseType BaseType() { return GetBaseType(*fSchema, ns); }
    // Whether the row is disabled: read-only itself or in the grid, a disabled parent row,
    // or the "master" field's value matching "masterdisable".
    bool IsDisabled();
    // Whether the declaration demands a value (nillable "false", use "required" or
    // required "true").
    bool IsRequired() const;

protected:
    TXMLNode* fSchema;
    // Child rows collected for a container's display value.
    std::vector<std::unique_ptr<TXMLPropEditor>> PList;

private:
    void ObjectFreed(TObjectBase* Object) override;
    bool IsAttributeRow() const;
};

} // namespace framework
