#pragma once

#include "html/engine/document/document.h"
#include "platform/controls/mouse_events.h"
#include "platform/controls/win_control.h"
#include "platform/graphics/canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>
#include <exception>
#include <memory>

// A widget that shows a document and hands its mouse input to the document's mouse
// entries, as an HTML control does: tests drive it with QTest's mouse and key events.
// The document repaints through it. Nothing raised by the document leaves an event
// handler: the last message is kept in LastError.
//
// It is the document's host (its Control): the page's native controls go on this
// widget, and its owner form is a window of its own, on which tests put controls that
// a page names.
class TDocumentHost : public QWidget, public THtDocumentControl
{
public:
    explicit TDocumentHost(THtDocument& Doc, QWidget* Parent = nullptr)
        : QWidget(Parent), fDoc(Doc), fForm(std::make_unique<TWinControl>(new QWidget, nullptr, true)),
          fWindow(std::make_unique<TWinControl>(this, nullptr, false))
    {
        setMouseTracking(true);
        Doc.OnRepaint = [this](TElement*) { update(); };
        Doc.Control = this;
    }
    ~TDocumentHost() override
    {
        fDoc.OnRepaint = nullptr;
        if (fDoc.Control == this)
            fDoc.Control = nullptr;
    }

    THtDocument& Document() const { return fDoc; }
    // The form that owns the host window: controls the page creates belong to it.
    TWinControl& Form() const { return *fForm; }
    QString LastError;

    // What the document asks of its host.
    void ScrollBarCreated(THtScrollBar*) override {}
    void ScrollBarDestroyed(THtScrollBar*) override {}
    void ScrollArea(int32_t, int32_t, const TRect&) override { update(); }
    TWinControl* ControlsWindow() const override { return fWindow.get(); }
    TWinControl* OwnerForm() const override { return fForm.get(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TCanvas canvas(&painter);
        Guard([&] { fDoc.Draw(&canvas, Rect(0, 0, width(), height())); });
    }
    void mouseMoveEvent(QMouseEvent* E) override
    {
        const QPoint P = E->position().toPoint();
        Guard([&] { fDoc.OnMouseMove(P.x(), P.y(), ShiftOf(E->modifiers(), E->buttons())); });
    }
    void mousePressEvent(QMouseEvent* E) override
    {
        const QPoint P = E->position().toPoint();
        Guard([&] { fDoc.OnMouseDown(P.x(), P.y(), true); });
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        const QPoint P = E->position().toPoint();
        Guard([&] { fDoc.OnMouseDown(P.x(), P.y(), false); });
    }
    void wheelEvent(QWheelEvent* E) override
    {
        const QPoint P = E->position().toPoint();
        Guard([&] {
            fDoc.OnMouseWheel(ShiftOf(E->modifiers(), E->buttons()), E->angleDelta().y(), TPoint{P.x(), P.y()});
        });
    }
    // Leaving the widget is a move far outside the page.
    void leaveEvent(QEvent*) override
    {
        Guard([&] { fDoc.OnMouseMove(-100, -100, TShiftState()); });
    }

private:
    template <class F>
    void Guard(F Run)
    {
        try {
            Run();
        } catch (const std::exception& e) {
            LastError = QString::fromUtf8(e.what());
        }
    }

    THtDocument& fDoc;
    std::unique_ptr<TWinControl> fForm;   // a top-level widget of its own
    std::unique_ptr<TWinControl> fWindow; // this widget, which it does not free
};
