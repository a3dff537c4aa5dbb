#pragma once

#include "html/controls/common/balloon_hint.h"
#include "html/engine/document/document.h"
#include "platform/components/strings_property.h"
#include "platform/widgets/list_box.h"

#include <memory>
#include <unordered_set>
#include <vector>

// A list box whose items are HTML: each item's text becomes a document of its own,
// built when the item is first measured or drawn and kept until the item, the list or
// the style lines change. An item is as high as its document laid out at the client
// width, plus one pixel, and is measured again whenever that width changes; a selected
// item is drawn in the highlight colours. Links report their clicks and show their
// title as an HTML balloon hint.
//
// A document stands in its item's object slot, which tells which item it belongs to;
// fDocs owns it. The list box is not its documents' Control. A document that repaints
// by itself (a hover transition) invalidates its item, and the next paint shows it.
//
// Whoever builds the box calls Loaded when its properties are set; until then mouse
// moves do not reach the items, while presses and releases do.
class THtListBox : public TListBox
{
public:
    explicit THtListBox(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~THtListBox() override;

    // Assigning copies the lines and frees every item's document; the documents are
    // built again with the new lines when next measured or drawn.
    const TStrings& Styles() const { return fStyles; }
    void SetStyles(const TStrings& Value);

    TGetUrlEvent OnGetURL;
    // Sender is the link element.
    THtNotifyEvent OnUrlClick;
    THtNotifyEvent OnURLEnter;
    THtNotifyEvent OnURLExit;

    // Set at the end of Loaded: from then on mouse moves reach the item documents.
    bool Activated = false;
    // The item document that last received a mouse move; never a freed one.
    THtDocument* LastMouseDoc = nullptr;

    // The markup an item's document is built from: the item's text. A derived list box
    // may show its items otherwise while their texts stay as they were written.
    virtual QString ItemMarkup(int32_t Index) const;
    // The document of an item, built now when it has none; null when a handler called
    // while it was built took it away again (cleared the items).
    THtDocument* GetItemDoc(int32_t Index);
    // Whether the document is one of the box's (and not freed).
    bool OwnsDoc(const THtDocument* Doc) const;
    // The document in the item's slot; null when it has none.
    THtDocument* ItemDoc(int32_t Index) const;
    // Frees the document of one item, when it has one.
    void FreeItemDoc(int32_t Index);
    // Every item's document built so far.
    const std::vector<THtDocumentPtr>& Docs() const { return fDocs; }
    THtBalloonHint& HtHint() const { return *fHtHint; }

    void Clear() override;
    void Loaded() override;

protected:
    void DeleteString(int32_t Index) override;
    void MeasureItem(int32_t Index, int32_t& Height) override;
    void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseLeave() override;
    // The view hands on its viewport's sizes: a new width measures every item again.
    void resizeEvent(QResizeEvent* E) override;

    // The item documents' callbacks.
    void ItemDocClick(TElement* Sender);
    QString ItemDocGetURL(THtDocument* Sender, const QString& Url, TElement* Element);
    void ItemDocUrlEnter(TElement* Sender);
    void ItemDocUrlExit(TElement* Sender);
    void ItemDocBeforePaint(TElement* Sender);

private:
    // The item whose slot holds the document; -1 when none does.
    int32_t IndexOfDoc(const THtDocument* Doc) const;
    // The document's root takes the client width.
    void SetRootWidth(THtDocument* Doc);
    // The item's colours, selected or not, on the document.
    void SetItemColors(THtDocument* Doc, bool Selected);
    void FreeAllItemDocs();
    // Frees a document of fDocs.
    void FreeDoc(THtDocument* Doc);

    TStrings fStyles;
    std::vector<THtDocumentPtr> fDocs;
    // The documents whose elements show the highlight text colour.
    std::unordered_set<const THtDocument*> fHighlighted;
    std::unique_ptr<THtBalloonHint> fHtHint;
};
