#pragma once

#include "html/controls/common/balloon_hint.h"
#include "html/engine/document/document.h"
#include "platform/components/strings_property.h"
#include "platform/widgets/tab_set.h"

#include <memory>
#include <vector>

// A tab set whose tab texts are HTML: each tab position keeps a document of its text,
// which measures the tab (laid out at 1000 pixels, plus 10) and draws its content over
// the tab shape the style draws. The mouse entering a tab is passed to its document in
// client coordinates, and the title of the document's first element shows as an HTML
// balloon hint.
//
// The documents are rebuilt when their tab's text changes and live until the control
// ends, also those of tabs since removed. A document's own repaint request repaints the
// tab set at its next paint. The tab set is not its documents' Control.
class THtTabSet : public TTabSet
{
public:
    explicit THtTabSet(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~THtTabSet() override;

    // CSS lines parsed into each document when it is built; documents built before a
    // change keep their sheet until their tab's text changes.
    TStrings& Styles() { return fStyles; }
    void SetStyles(const TStrings& Value) { fStyles.Assign(Value); }
    // The URL resolver of documents built from now on.
    TGetUrlEvent OnGetURL;

    // The document of tab Index, built for the tab's current text when there is none or
    // its text changed; null for no such tab.
    THtDocument* GetTabDoc(int32_t Index);
    // The documents by tab position, as many as the highest position asked for.
    const std::vector<THtDocumentPtr>& Docs() const { return fDocs; }

    // The tab that last received the mouse; -1 for none.
    int32_t LastMouseTab = -1;
    // The last drawn tab's item-rectangle left less its drawing rectangle's left.
    int32_t LeftDelta = 0;
    // The hint of tab titles.
    THtBalloonHint& BHint() const { return *fBHint; }

protected:
    void MeasureTab(int32_t Index, int32_t& TabWidth) override;
    void DrawTab(TCanvas* TabCanvas, const TRect& R, int32_t Index, bool Selected) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseLeave() override;

private:
    THtDocumentPtr BuildTabDoc(const QString& Text);
    // The document of tab Index when both exist; never builds one.
    THtDocument* ExistingTabDoc(int32_t Index) const;
    // Clears the hover of the tab that last had the mouse and hides a showing hint.
    void LeaveLastTab();

    TStrings fStyles;
    std::unique_ptr<THtBalloonHint> fBHint;
    std::vector<THtDocumentPtr> fDocs;
};
