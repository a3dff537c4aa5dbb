#pragma once

#include "html/engine/dom/element.h"

#include <QStringList>
#include <memory>

class TComboBox;

// A "select": a native drop-down list over the element's box on the host's window,
// offering the texts of its option children in order (their values are not read).
class TSelectElement : public TElement
{
public:
    TSelectElement();
    ~TSelectElement() override;

    static THtmlNodeClass NodeClass();

    // The options' texts, once the children have been read.
    void AfterParse() override;
    // Hides the list while the select is not shown (see HideNativeControlUnlessShown).
    bool CalcStyle(THtStyleSheet* Styles) override;
    void CalcInnerElements() override;
    // Places the list over the content box, shown.
    void DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;

    TComboBox* Combo() const { return fCombo.get(); }

    QStringList fKeys; // nothing fills or reads it
    QStringList fValues;

private:
    void MakeCombo();
    // Where the box goes: the content box's top-left, a quarter of the font lower.
    TPoint ComboOrigin() const;

    std::unique_ptr<TComboBox> fCombo; // made by the first layout that finds a host window
};
