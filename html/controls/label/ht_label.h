#pragma once

#include "html/controls/common/balloon_hint.h"
#include "html/engine/document/document.h"
#include "platform/components/strings_property.h"
#include "platform/widgets/label.h"

#include <QString>
#include <memory>

// A label whose caption is an HTML document: laid out to measure the label (AutoSize
// measures it unwrapped at 10000 pixels), painted in its paint, with links that report
// their clicks and show their title as an HTML balloon hint.
//
// The label builds a new document for each new caption; a change of font or colour
// alone updates the document's root in place, so hover and selection stay. The label is
// not its document's Control.
class THtLabel : public TLabel
{
public:
    explicit THtLabel(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~THtLabel() override;

    // CSS lines parsed into each new document before the caption; a change takes effect
    // at the next caption change.
    TStrings& Styles() { return fStyles; }
    void SetStyles(const TStrings& Value) { fStyles.Assign(Value); }
    const TGetUrlEvent& OnGetURL() const { return fOnGetURL; }
    virtual void SetOnGetURL(TGetUrlEvent Value);

    // Sender is the link element.
    THtNotifyEvent OnUrlClick;
    THtNotifyEvent OnURLEnter;
    THtNotifyEvent OnURLExit;

    // The caption text the current document was built from.
    QString LastCaption;
    // The document; null until first needed.
    THtDocument* Doc() const { return fDoc.get(); }
    // The hint of link titles.
    THtBalloonHint& HtHint() const { return *fHtHint; }

    // What the caption needs however crowded a layout is, as a Qt label asks: its height
    // on one line (no more than the label asks for) and its width: the widest word when
    // the label wraps its words to its width, else the whole line.
    QSize minimumSizeHint() const override;

protected:
    // Makes and configures a document without parsing the caption.
    virtual void CreateDoc();
    void AdjustBounds() override;
    void DoDrawText(TRect& Rect, uint32_t Flags) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseLeave() override;

    // The document's callbacks.
    void DoUrlEnter(TElement* Sender);
    void DoUrlExit(TElement* Sender);
    void LabelDocClick(TElement* Sender);
    void LabelDocRepaint(TElement* Sender);

private:
    void SetRootFont();

    TGetUrlEvent fOnGetURL;
    TStrings fStyles;
    THtDocumentPtr fDoc;
    std::unique_ptr<THtBalloonHint> fHtHint;
    // The minimum size measured last; invalid until measured after a change of caption,
    // font, WordWrap or AutoSize.
    mutable QSize fMinimumSize;
};
