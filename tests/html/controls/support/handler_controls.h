#pragma once

// Controls whose host handlers change the control's own HTML, captions or items (and so
// free and rebuild its documents) from inside the engine's calls: the shapes the handler
// tests and the stress test drive with real mouse events.

#include "html/controls/label/ht_label.h"
#include "html/controls/lists/ht_check_box.h"
#include "html/controls/lists/ht_list_box.h"
#include "html/controls/lists/ht_radio_button.h"
#include "html/controls/tabs/ht_category_buttons.h"
#include "html/controls/tabs/ht_smart_tabs.h"
#include "html/controls/tabs/ht_status_bar.h"
#include "html/controls/tabs/ht_tab_set.h"
#include "html/controls/tabs/strip_test_util.h"
#include "html/controls/tiles/metro_panel.h"
#include "html/controls/tree/ht_virtual_tree.h"
#include "html/engine/dom/engine_globals.h"
#include "platform/graphics/text_measurer.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>

// The handlers a host may change a control from.
// hkAll: every handler the control offers (the stress test's).
enum THandlerKind { hkClick, hkHover, hkExit, hkDraw, hkHint, hkTabChange, hkWheel, hkAll };
inline const char* const HandlerNames[] = {"click",      "hover", "exit", "item drawing", "hint show",
                                           "tab change", "wheel", "all"};

// Whether a control made for Kind installs its handler of kind Handler.
inline bool Installs(THandlerKind Kind, THandlerKind Handler)
{
    return Kind == Handler || Kind == hkAll;
}

// A small PNG, as the text a URL handler answers for an image.
inline QString PngText()
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes);
}

// The engine-wide URL handler while the object lives (the category buttons and smart
// tabs build their documents with it).
struct TScopedGlobalUrl
{
    explicit TScopedGlobalUrl(TGetUrlEvent Handler) : fPrevious(HtGlobal().OnGetUrl)
    {
        HtGlobal().OnGetUrl = std::move(Handler);
    }
    ~TScopedGlobalUrl() { HtGlobal().OnGetUrl = fPrevious; }
    TScopedGlobalUrl(const TScopedGlobalUrl&) = delete;
    TScopedGlobalUrl& operator=(const TScopedGlobalUrl&) = delete;

private:
    TGetUrlEvent fPrevious;
};

// A control under test. The handlers of the kind it was made for call Change (what a
// host does there: new HTML, captions or items), told which handler calls; the mouse
// goes to Target, and Widget is the control itself.
class TControlUnderTest
{
public:
    virtual ~TControlUnderTest() = default;
    virtual QWidget& Widget() = 0;
    virtual QWidget& Target() { return Widget(); }
    // Over the element whose handlers fire (its link), in Target's coordinates.
    virtual QPoint LinkPoint() = 0;
    // Gives the control new content, freeing what it had built for the old; From is
    // the handler that asks.
    virtual void Change(THandlerKind From) = 0;
    // The handlers no longer change anything: the control is checked as a user would.
    virtual void ExpectWorks() = 0;

    // A handler's call: Change, when Chance agrees, at most MaxFires times and never
    // inside itself (a new caption's own image request would call it again).
    void Fire(THandlerKind From)
    {
        if (fInside || Fired >= MaxFires || Quiet || (Chance && !Chance()))
            return;
        fInside = true;
        ++Fired;
        Change(From);
        fInside = false;
    }
    TGetUrlEvent FiringResolver(THandlerKind From)
    {
        return [this, From](THtDocument*, const QString&, TElement*) {
            Fire(From);
            return PngText();
        };
    }
    THtNotifyEvent FiringNotify(THandlerKind From)
    {
        return [this, From](TElement*) { Fire(From); };
    }

    int Version = 0;
    int Fired = 0;
    int MaxFires = 40;
    bool Quiet = false; // the handlers still run but change nothing
    std::function<bool()> Chance;
    QStringList Clicked;

protected:
    TScopedTextMeasurer fMeasurer{std::make_shared<TFixedTextMeasurer>()};

private:
    bool fInside = false;
};

// A real mouse event sent to the widget directly: the window system drops a move to the
// point where the cursor already is.
inline void SendMove(QWidget& W, QPoint P, Qt::MouseButtons Buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(P), QPointF(W.mapToGlobal(P)), Qt::NoButton, Buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(&W, &move);
}

// The pointer coming in at P, said to the widget itself: whether the window system would
// tell it depends on where earlier tests left its pointer.
inline void SendEnter(QWidget& W, QPoint P)
{
    QEnterEvent enter{QPointF(P), QPointF(P), QPointF(W.mapToGlobal(P))};
    QApplication::sendEvent(&W, &enter);
}

inline void SendWheel(QWidget& W, QPoint P, int Delta)
{
    QWheelEvent wheel(QPointF(P), QPointF(W.mapToGlobal(P)), QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&W, &wheel);
}

inline void SendClick(QWidget& W, QPoint P)
{
    SendMove(W, P);
    QTest::mousePress(&W, Qt::LeftButton, {}, P);
    QTest::mouseRelease(&W, Qt::LeftButton, {}, P);
}

// The id of an element, for the records of clicks.
inline QString IdOf(const TElement* E)
{
    return E ? E->GetAttr(u"id") : QString();
}

// One control kind: a name and a maker for a handler kind (null when the control has no
// handler of that kind).
struct TControlKind
{
    const char* Name;
    std::function<std::unique_ptr<TControlUnderTest>(THandlerKind)> Make;
};

// Every control that owns documents, each with the handlers it offers.
const std::vector<TControlKind>& ControlKinds();
