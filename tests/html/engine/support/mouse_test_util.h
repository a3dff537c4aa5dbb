#pragma once

#include "document_test_util.h"
#include "element_test_util.h"

#include "html/engine/dom/engine_globals.h"
#include "html/engine/dom/script_adapter.h"
#include "html/engine/events/mouse_event.h"
#include "html/markup/graphics/surface.h"
#include "platform/system/cursors.h"
#include "platform/graphics/text_measurer.h"

#include <QImage>
#include <ostream>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <string>

inline void PrintTo(TCursor Cursor, std::ostream* os)
{
    *os << "cursor " << int(Cursor);
}

// Records the event scripts it is asked to run, as "event:script".
class TRecordingScriptAdapter : public THtScriptAdapter
{
public:
    explicit TRecordingScriptAdapter(QStringList& Log) : fLog(Log) {}
    void Run(TElement* Element, const QString& Event, const QString& Script) override
    {
        fLog << Event + u':' + Script;
    }

private:
    QStringList& fLog;
};

// An input that records the clicks handed to it ("x,y,down").
class TRecordingInput : public TElement
{
public:
    static THtmlNodeClass NodeClass() { return NodeClassOf<TRecordingInput>("TRecordingInput"); }
    void DoMouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore) override
    {
        Clicks << QStringLiteral("%1,%2,%3").arg(X).arg(Y).arg(Down);
    }
    QStringList Clicks;
};

// An element that removes itself from the tree, and is freed, when its drag ends.
class TSelfRemovingElement : public TElement
{
public:
    static THtmlNodeClass NodeClass() { return NodeClassOf<TSelfRemovingElement>("TSelfRemovingElement"); }
    void EndDrag(int32_t X, int32_t Y) override
    {
        TElement::EndDrag(X, Y);
        THTMLNodeList* siblings = Parent()->Nodes();
        delete siblings->Extract(IndexInParent());
    }
};

// An element that counts the releases routed to it.
class TReleaseCounter : public TElement
{
public:
    static THtmlNodeClass NodeClass() { return NodeClassOf<TReleaseCounter>("TReleaseCounter"); }
    void MouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore, int32_t ZIndex) override
    {
        Releases += !Down;
        TElement::MouseDown(X, Y, Down, Ignore, ZIndex);
    }
    int32_t Releases = 0;
};

// A document whose "input" records clicks, "dropper" removes itself at the end of its
// drag and "counter" counts releases.
class TMouseTestDocument : public THtDocument
{
public:
    THtmlNodeClass GetElementClass(const QString& Tag) override
    {
        if (Tag == u"input")
            return TRecordingInput::NodeClass();
        if (Tag == u"dropper")
            return TSelfRemovingElement::NodeClass();
        if (Tag == u"counter")
            return TReleaseCounter::NodeClass();
        return THtDocument::GetElementClass(Tag);
    }
};

// A page parsed, laid out and painted on a picture whose canvas stays alive, so that the
// repaints of mouse input land on it. Text has fixed metrics (8 px a character at 16 px).
// Event scripts go to Scripts; the screen's cursor is the default again afterwards.
class TMousePage
{
public:
    explicit TMousePage(const QString& html, int32_t Width = 400, int32_t Height = 300)
        : Image(WhiteImage(Width, Height)), Canvas(std::make_unique<TCanvas>(&Image))
    {
        CHtScriptAdapter& adapter = HtGlobal().ScriptAdapterClass;
        fSavedAdapter = adapter;
        adapter = [this] { return std::make_unique<TRecordingScriptAdapter>(Scripts); };
        Doc.Parse(html);
        Draw(Rect(0, 0, Width, Height));
    }
    ~TMousePage()
    {
        HtGlobal().ScriptAdapterClass = fSavedAdapter;
        Screen().SetCursor(crDefault);
    }
    TMousePage(const TMousePage&) = delete;
    TMousePage& operator=(const TMousePage&) = delete;

    void Draw(const TRect& R) { Doc.Draw(Canvas.get(), R); }

    // Client coordinates.
    void Move(int32_t x, int32_t y, TShiftState State = {}) { Doc.OnMouseMove(x, y, State); }
    void Press(int32_t x, int32_t y) { Doc.OnMouseDown(x, y, true); }
    void Release(int32_t x, int32_t y) { Doc.OnMouseDown(x, y, false); }
    void Leave() { Move(-100, -100); }
    // A move onto the point, a press and a release there.
    void Click(int32_t x, int32_t y)
    {
        Move(x, y);
        Press(x, y);
        Release(x, y);
    }

    TElement* operator[](const char* Id) const
    {
        TElement* e = Doc.GetElementbyId(QString::fromUtf8(Id));
        if (!e)
            throw std::runtime_error(std::string("no element ") + Id);
        return e;
    }
    // The border box (the first line's rectangle for inline content) in document
    // coordinates.
    TRect Box(const char* Id) const
    {
        const TElement* e = (*this)[Id];
        TRect R = e->SelfRects.empty() ? e->BorderRect : e->Rects(0);
        R.Offset(e->RealLeft(), e->RealTop());
        return R;
    }
    TPoint Center(const char* Id) const
    {
        const TRect R = Box(Id);
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    bool Has(const char* Id, TCSSPseudoClass PClass) const { return (*this)[Id]->Style()->CurrentPC[PClass]; }

    uint32_t Pixel(int32_t x, int32_t y)
    {
        Canvas->EndPaint();
        return Image.pixel(x, y);
    }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    QStringList Scripts;
    QImage Image;
    std::unique_ptr<TCanvas> Canvas;
    mutable TMouseTestDocument Doc;

private:
    CHtScriptAdapter fSavedAdapter;
};

// Records the senders of a document event by id.
inline THtNotifyEvent Recorder(QStringList& Log)
{
    return [&Log](TElement* Sender) { Log << Sender->Id(); };
}
