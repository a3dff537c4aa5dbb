#pragma once

#include "platform/components/strings_property.h"
#include "platform/widgets/smart_tabs.h"

// Smart tabs whose texts are HTML: a tab is measured by its text without tags, and each
// paint of a tab fills Template with its state class and its text, renders that
// through a document of its own with Styles inside the tab's margins, and frees the
// document. Both lists start with built-in lines; a change shows at the next paint.
class THtSmartTabs : public TrkSmartTabs
{
public:
    explicit THtSmartTabs(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~THtSmartTabs() override;

    TStrings& Styles() { return fStyles; }
    void SetStyles(const TStrings& Value) { fStyles.Assign(Value); }
    TStrings& Template() { return fTemplate; }
    void SetTemplate(const TStrings& Value) { fTemplate.Assign(Value); }

    QString GetTabName(int32_t AIndex) override;
    // Draws the tab's content, AText with its markup, into ARect less the margins; the
    // control's own OnCustomDraw.
    void CustomDraw(TrkSmartTabs* Sender, TCanvas* ACanvas, const TRect& ARect, const QString& AText, TabState AState,
                    int32_t AIndex);

    // The markup of a tab: Template filled with its state class ("selected", "hot" or
    // none) and its text. A template that Format cannot fill raises its error.
    QString TabHtml(const QString& AText, TabState AState) const;

private:
    TStrings fStyles;
    TStrings fTemplate;
};
