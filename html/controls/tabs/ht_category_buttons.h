#pragma once

#include "platform/components/strings_property.h"
#include "platform/widgets/category_buttons.h"

// Category buttons drawn as HTML: each paint of a button fills Template with the
// button's state classes and its caption, renders that through a document of its own
// with Styles, frees the document, and draws a light separator under the button. Both
// lists start with built-in lines; a change shows at the next paint.
class THtCategoryButtons : public TCategoryButtons
{
public:
    explicit THtCategoryButtons(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~THtCategoryButtons() override;

    TStrings& Styles() { return fStyles; }
    void SetStyles(const TStrings& Value) { fStyles.Assign(Value); }
    TStrings& Template() { return fTemplate; }
    void SetTemplate(const TStrings& Value) { fTemplate.Assign(Value); }

    // The markup of a button: Template filled with the state classes ("selected",
    // "focused", "hot" and "down" as they apply, in that order, separated by blanks) and
    // the caption. A template that Format cannot fill raises its error.
    QString ButtonHtml(const QString& Caption, TButtonDrawState State) const;

protected:
    void DrawButton(const TButtonItem* Button, TCanvas* Canvas, const TRect& Rect, TButtonDrawState State) override;

private:
    TStrings fStyles;
    TStrings fTemplate;
};
