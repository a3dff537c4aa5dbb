#pragma once

#include "html/engine/document/document_queries.h"
#include "html/engine/dom/element.h"
#include "html/markup/xml/object_to_xml.h"

#include <QString>
#include <cstdint>
#include <memory>

class TEdit;

enum TInputType : uint8_t { itCheck, itText };

// An "input": a check box the engine draws and the mouse toggles, or, for the text
// types (text, email, tel, password), a native single-line edit placed over the
// element's box on the host's window. Every other type, "radio" included, and an input
// without a type are check boxes.
class TInputElement : public TElement, public IFormValueSource
{
public:
    TInputElement();
    ~TInputElement() override;

    static THtmlNodeClass NodeClass();

    // Hides the edit while the input is not shown (see HideNativeControlUnlessShown).
    bool CalcStyle(THtStyleSheet* Styles) override;
    void CalcInnerElements() override;
    // Draws a check box, or places a text input's edit over the content box, shown.
    void DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    void ParseAttribute(const QString& Name, const QString& Value) override;
    // A check box toggles: the checked flag and pseudo-class, the "checked" attribute
    // ("true" or empty), the document's restyle flag and the style's counter. Text
    // inputs take their input in the edit.
    void DoMouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore) override;
    // A release on the element in its own pass clicks it (DoMouseDown).
    void MouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore, int32_t ZIndex) override;

    // The check-box glyph in R (canvas pixels) in the element's state.
    void DrawCheck(TCanvas* Canvas, const TRect& R) const;

    // The edit's text; empty without an edit. Writing sets it when the edit exists.
    QString Value() const override;
    void SetValue(const QString& Value);
    static const THtPropertyTable<TInputElement>& PropertyTable();

    TEdit* Edit() const { return fEdit.get(); }

    TInputType InputType = itCheck;
    bool Disabled = false; // drawn as a disabled box; nothing in the engine sets it

private:
    void MakeEdit();

    std::unique_ptr<TEdit> fEdit; // made by the first layout that finds a host window
};
