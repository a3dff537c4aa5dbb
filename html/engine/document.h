#pragma once

#include "html/engine/document_animations.h"
#include "html/engine/element.h"
#include "html/markup/css_section.h" // TCSSMedia
#include "platform/geometry.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class THtScriptAdapter;
class THtScrollBar;
class THtStyleSheet;
class TSurface;

// What a document asks of the control that hosts it.
class THtDocumentControl
{
public:
    virtual ~THtDocumentControl() = default;

    // A scroll bar of an element's overflow state came into being or is going away; the
    // control shows the bar on itself while it exists.
    virtual void ScrollBarCreated(THtScrollBar* Bar) = 0;
    virtual void ScrollBarDestroyed(THtScrollBar* Bar) = 0;
    // Moves the pixels inside Area (control coordinates) by (dx, dy) and invalidates what
    // the move uncovers.
    virtual void ScrollArea(int32_t dx, int32_t dy, const TRect& Area) = 0;
};

class THtDocument;

// The z-indexes in use, each once, ascending as signed numbers: the order of the paint
// passes, so negative z-indexes paint first (below everything else). It always holds 0.
class THtZList
{
public:
    THtZList() : fItems{0} {}

    // Puts Z in its place; false when it is there already.
    bool Add(int32_t Z)
    {
        const auto at = std::lower_bound(fItems.begin(), fItems.end(), Z);
        if (at != fItems.end() && *at == Z)
            return false;
        fItems.insert(at, Z);
        return true;
    }
    bool Contains(int32_t Z) const { return std::binary_search(fItems.begin(), fItems.end(), Z); }
    int32_t Count() const { return int32_t(fItems.size()); }
    int32_t operator[](int32_t Index) const { return fItems.at(size_t(Index)); }
    std::vector<int32_t>::const_iterator begin() const { return fItems.begin(); }
    std::vector<int32_t>::const_iterator end() const { return fItems.end(); }

private:
    std::vector<int32_t> fItems;
};

// The height of the page being produced on a paged surface (the pages' page height while
// no page is current); 0 without pages.
int32_t CurrentPageHeight(const TSurface* S);

// Resolves a URL to text (style sheets, frames).
using TGetUrlEvent = std::function<QString(THtDocument* Sender, const QString& Url, TElement* Element)>;

// The root element of a parsed page and the document-wide state its elements use: the
// numbering of elements, the drawing surface and host offsets, the flags of pending work,
// the page's style sheet, URL resolution and the script hook.
class THtDocument : public TElement
{
public:
    THtDocument();
    ~THtDocument() override;

    static THtmlNodeClass NodeClass();

    // Replaces the tree with the parsed HTML: style elements and linked sheets are filed
    // into Styles, scripts go to the script adapter, then imported sheets are fetched.
    void Parse(const QString& html) override;

    // The document sits at the origin of its own frame.
    int32_t GetRealTop() const override { return 0; }
    // The document is its own container.
    void UpdateContainer() override;

    // The next document-order number.
    int32_t GenIndex() { return IndexCounter++; }
    // OnGetUrl's answer; empty without a handler.
    QString GetURL(const QString& Url, TElement* Element);
    // The script adapter, created on first use.
    THtScriptAdapter* ScriptAdapter();
    // The lowest surface y that content may use on the current page: on a paged surface
    // the page's height less the document's bottom margin, border and padding; otherwise
    // the bottom of the document's content box.
    int32_t PageBottom() const;

    // Styles must be computed again before the next layout.
    bool Changed() const { return fChanged; }
    void SetChanged(bool Value) { fChanged = Value; }

    TGetUrlEvent OnGetUrl;
    int32_t IndexCounter = 1;
    bool NeedRecalc = true;  // the layout is out of date
    bool NeedRepaint = false; // the picture is out of date
    std::unique_ptr<TSurface> Surface;
    std::unique_ptr<THtStyleSheet> Styles;
    THtDocumentControl* Control = nullptr;
    THtAnimations Animations;    // the running transitions
    THtZList fZList;             // one paint pass per entry
    TCSSMedia Media = cmScreen;  // selects the @media rules
    int32_t MaxZIndex = 0;
    std::vector<TElement*> RunningElements;
    bool NeedDoubleRecalc = false; // a mouse move must restyle twice
    TRect DrawRect;    // the host rectangle of the last layout or paint
    int32_t DocOffsetX = 0; // DrawRect's top-left at the last layout or paint
    int32_t DocOffsetY = 0;
    int32_t Page = 0;  // the page being produced in paged output
    // Dragging.
    TElement* DragElement = nullptr;
    TPoint DragPoint;
    int32_t DragX = 0;
    int32_t DragY = 0;

private:
    bool fChanged = false;
    std::unique_ptr<THtScriptAdapter> fScriptAdapter;
};
