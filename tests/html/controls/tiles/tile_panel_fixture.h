#pragma once

#include "html/controls/tiles/metro_panel.h"
#include "html/engine/document/document_animations.h"
#include "platform/system/clock.h"
#include "platform/graphics/text_measurer.h"
#include "platform/images/image_list.h"

#include <QImage>
#include <QStringList>
#include <QTest>

// A shown tile panel of three tiles A, B and C on one line, under the title "Tiles", with
// text measured by the fixed-metric measurer and the transitions' clock stepped by hand.
struct TTilePanel
{
    explicit TTilePanel(int Width = 900, int Height = 400, THtScrollbar Vertical = hsbNone)
    {
        QImage icon(24, 24, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        Images.Add(icon);
        Panel.SetImages(&Images);
        Panel.resize(Width, Height);
        Panel.SetVerticalScrollBar(Vertical);
        Panel.SetCaption(QStringLiteral("Tiles"));
        for (const char* id : {"A", "B", "C"})
            Panel.Items().AddItem(std::make_unique<THtMetroItem>(QString::fromLatin1(id), QStringLiteral("Tile"),
                                                                 QStringLiteral("text"), QString(), 0, 0));
        Panel.show();
        Render();
    }

    void Render()
    {
        Panel.Render();
        Grab();
        // Qt drops a move to where the cursor already is: start from a neutral place.
        QTest::mouseMove(View(), QPoint(Panel.width() - 5, Panel.height() - 5));
    }
    QWidget* View() { return Panel.Viewport(); }
    QImage Grab() { return View()->grab().toImage(); }
    TElement* Tile(const char* Id) { return Panel.Doc()->GetElementbyId(QString::fromLatin1(Id)); }

    // A tile's margin box in document coordinates, where it is drawn.
    static TPoint DocPos(TElement* E) { return E->ClienttoDocument({0, 0}); }
    // The client point at (DX, DY) from the tile's margin box.
    QPoint At(TElement* E, int DX, int DY) const
    {
        const TPoint p = DocPos(E);
        return QPoint(p.X + DX - Panel.OffsetX, p.Y + DY - Panel.OffsetY);
    }
    QPoint Centre(TElement* E) const { return At(E, E->OuterRect.Width() / 2, E->OuterRect.Height() / 2); }

    void Click(QPoint P)
    {
        QTest::mouseMove(View(), P);
        QTest::mousePress(View(), Qt::LeftButton, {}, P);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, P);
    }
    // Presses at From, passes the drag threshold, moves to To and lets go there.
    void Drag(QPoint From, QPoint To)
    {
        QTest::mouseMove(View(), From);
        QTest::mousePress(View(), Qt::LeftButton, {}, From);
        QTest::mouseMove(View(), From + QPoint(0, 15));
        QTest::mouseMove(View(), To);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, To);
    }
    // Drags the tile so that its centre ends DX from the centre of Other's.
    void DropBeside(const char* Id, const char* Other, int DX, int DY = 0)
    {
        TElement* e = Tile(Id);
        const QPoint from = Centre(e);
        Drag(from, from + (Centre(Tile(Other)) - from) + QPoint(DX, DY));
    }

    // The tiles' order in the page and in Items.
    QString PageOrder()
    {
        QString ids;
        TElement* main = Tile("A")->Parent();
        for (int32_t i = 0; i < main->Count(); ++i)
            if (main->Element(i)->Tag() == u"a")
                ids += main->Element(i)->Id();
        return ids;
    }
    QString ItemOrder()
    {
        QString ids;
        for (int32_t i = 0; i < Panel.Items().Count(); ++i)
            ids += Panel.Items()[i]->Id;
        return ids;
    }

    // Moves the transitions on by Ms in steps of 10 ms, as the animation thread steps
    // them, and lays the page out as they leave it.
    void Glide(int Ms)
    {
        for (int step = 0; step < Ms / 10; ++step) {
            Clock.Advance(10);
            Panel.Doc()->Animations.Tick();
        }
        Panel.Doc()->Recalc();
    }

    ScopedSteadyClock Clock{100000};
    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    TCustomImageList Images{24, 24};
    THtMetroPanel Panel;
};
