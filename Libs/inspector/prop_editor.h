#pragma once

#include "Libs/services/xml/xml_object_writer.h"
#include "platform/graphics/system_colors.h"
#include "platform/lists/object_base.h"
#include "platform/runtime/geometry.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class TCanvas;
class TStringList;
class TXMLNode;

// Row editors: the objects behind the rows of the framework's property grids. A row
// editor answers everything the grid and its in-place editor ask about one row (caption,
// display value, allowed values, the kind of editing, typing limits, colour) and stores a
// typed value back after checking it.
namespace framework {

class IRowControl;

// What the grid offers for a row; the ordinals are bit positions in TPropertyAttributes.
enum TPropertyAttribute : uint8_t {
    paValueList = 0,     // a drop-down list of values
    paSubProperties = 1, // the row expands into child rows
    paDialog = 2,        // an ellipsis button
    paMultiSelect = 3,   // the list is a check list giving comma-separated keys
    paAutoUpdate = 4,    // every keystroke is applied at once
    paSortList = 5,      // the value list is sorted
    paReadOnly = 6,      // the value cannot be typed
    paRevertable = 7,    // Escape restores the stored value
    paFullWidthName = 8,
};

// A set of TPropertyAttribute: bit n stands for the attribute with ordinal n.
class TPropertyAttributes
{
public:
    constexpr TPropertyAttributes() = default;
    constexpr TPropertyAttributes(std::initializer_list<TPropertyAttribute> members)
    {
        for (TPropertyAttribute a : members)
            Include(a);
    }
    static constexpr TPropertyAttributes FromBits(uint16_t bits)
    {
        TPropertyAttributes result;
        result.fBits = bits & 0x1FF;
        return result;
    }

    constexpr bool Contains(TPropertyAttribute a) const { return (fBits >> a) & 1u; }
    constexpr TPropertyAttributes& Include(TPropertyAttribute a)
    {
        fBits = uint16_t(fBits | (1u << a));
        return *this;
    }
    constexpr TPropertyAttributes& Exclude(TPropertyAttribute a)
    {
        fBits = uint16_t(fBits & ~(1u << a));
        return *this;
    }
    constexpr bool Empty() const { return fBits == 0; }
    constexpr uint16_t Bits() const { return fBits; }

    friend constexpr bool operator==(TPropertyAttributes, TPropertyAttributes) = default;

private:
    uint16_t fBits = 0;
};

class TXMLPropEditor;

// Receives the child row editors that GetProperties emits, with the caller's Data; the
// receiver takes ownership of each.
using TPropEnumProc = std::function<void(std::unique_ptr<TXMLPropEditor> Prop, void* Data)>;
// Receives the allowed values that GetValues emits, one text at a time.
using TGetStrProc = std::function<void(const QString& S)>;

// The base of the row editors. Drawing goes to the canvas's painter with the state the
// grid set on it: the painter's font and pen are the text font and colour, its brush
// the cell background.
class TXMLPropEditor : public TObjectBase
{
public:
    TXMLPropEditor() = default;
    TXMLPropEditor(const TXMLPropEditor&) = delete;
    TXMLPropEditor& operator=(const TXMLPropEditor&) = delete;
    ~TXMLPropEditor() override = default;

    // Set per row by the grid (its list of read-only fields).
    bool ReadOnly = false;

    // The published properties.
    QString Name() { return GetName(); }
    QString Value() { return GetValue(); }

    // The operations, in the order of the grid's protocol.
    virtual QString GetName();
    // Emits the child rows through EnumProc, passing Data along.
    virtual void GetProperties(const TPropEnumProc& EnumProc, void* Data) = 0;
    // Emits the allowed values as texts; Ids, when given, receives the stored key of each
    // value in the same order (rows whose values are their own keys leave it alone).
    virtual void GetValues(TStringList* Ids, const TGetStrProc& EnumProc) = 0;
    virtual QString GetValue();
    // The characters the in-place editor accepts; empty accepts all.
    virtual QString GetAllowedChars();
    // Writes GetValue at (Left + 1, Top + 1), clipped to Rect.
    virtual void PropDrawValue(TCanvas& Canvas, const TRect& Rect, bool Selected);
    // Called when the row becomes the current one.
    virtual void Activate();
    virtual int32_t GetEditLimit();
    // [paReadOnly] for a read-only row, else nothing.
    virtual TPropertyAttributes GetAttributes();
    // Steps to the value after the current one in GetValues (sorted with paSortList),
    // wrapping to the first; a current value not in the list steps to the first.
    virtual void Edit();
    virtual void SetValue(const QString& Value);
    // Hooks for the value list: the default leaves the measures as they are and writes
    // Value at (Left + 1, Top + 1).
    virtual void ListMeasureWidth(const QString& Value, TCanvas& Canvas, int32_t& Width);
    virtual void ListMeasureHeight(const QString& Value, TCanvas& Canvas, int32_t& Height);
    virtual void ListDrawValue(const QString& Value, TCanvas& Canvas, const TRect& Rect, bool Selected);
    // The row's caption colour; 0x1FFFFFFF is none.
    virtual TColor GetPropColor();

    // The editor's own fields as one element named Tag; the caller owns it.
    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXMLPropEditor>& PropertyTable();

protected:
    // Text at (Left + 1, Top + 1) in the painter's font and pen, clipped to Rect.
    static void DrawText(TCanvas& Canvas, const TRect& Rect, const QString& Text);
};

// The plain row of an XML node: its name and value, its attributes and children as
// child rows.
class TXMLNodeEditor : public TXMLPropEditor
{
public:
    // ANode is never null; PropList is the grid (may be null for a row outside a grid).
    TXMLNodeEditor(TXMLNode* ANode, IRowControl* PropList);

    TXMLNode* Node() const { return fNode; }

    QString GetName() override;                                  // the node's name
    void GetProperties(const TPropEnumProc& EnumProc, void* Data) override; // attributes, then children
    void GetValues(TStringList* Ids, const TGetStrProc& EnumProc) override; // none
    QString GetValue() override;                                 // "<+>" for an element
    TPropertyAttributes GetAttributes() override;
    void SetValue(const QString& Value) override;                // attribute nodes only

protected:
    TXMLNode* fNode;
    IRowControl* fPropList;
};

} // namespace framework
