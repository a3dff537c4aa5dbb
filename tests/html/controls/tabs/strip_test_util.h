#pragma once

// What the strip-control tests share: the fixed-metric text (a 16 px font: every
// character 8 px wide, lines 20 px high), a screen of known height, real mouse events
// and pixel counts.

#include "html/controls/support/screen_test_util.h"
#include "platform/components/application_errors.h"
#include "platform/graphics/text_measurer.h"
#include "platform/runtime/geometry.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>
#include <functional>

struct TStripFixture
{
    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    TScopedScreenHeight Screen{600};
};

// A real mouse move, sent to the widget directly: the window system drops a move to
// the point where the cursor already is.
inline void MoveMouse(QWidget& W, QPoint P)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(P), QPointF(W.mapToGlobal(P)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&W, &move);
}

inline void LeaveWidget(QWidget& W)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&W, &leave);
}

// The smallest rectangle holding every pixel of Image that Match accepts; empty when
// none does.
inline TRect BoundsOf(const QImage& Image, const std::function<bool(QColor)>& Match)
{
    TRect R{Image.width(), Image.height(), -1, -1};
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Match(Image.pixelColor(x, y))) {
                R.Left = std::min(R.Left, x);
                R.Top = std::min(R.Top, y);
                R.Right = std::max(R.Right, x + 1);
                R.Bottom = std::max(R.Bottom, y + 1);
            }
    return R.Right < 0 ? TRect() : R;
}

inline bool IsRed(QColor C)
{
    return C.red() > 200 && C.green() < 80 && C.blue() < 80;
}

inline bool IsColor(QColor C, QRgb Rgb)
{
    return (C.rgb() & 0xFFFFFF) == (Rgb & 0xFFFFFF);
}

// Counts the paint events the widget receives.
struct TPaintCounter : QObject
{
    explicit TPaintCounter(QWidget& W) : fWidget(W) { W.installEventFilter(this); }
    ~TPaintCounter() override { fWidget.removeEventFilter(this); }
    // The paints that the updates asked for so far bring.
    int Pending()
    {
        fCount = 0;
        QApplication::processEvents();
        return fCount;
    }
    bool eventFilter(QObject*, QEvent* E) override
    {
        fCount += E->type() == QEvent::Paint;
        return false;
    }

private:
    QWidget& fWidget;
    int fCount = 0;
};

// Collects what reaches the application's error handler while it lives.
struct TErrorLog
{
    TErrorLog() : fPrevious(SetApplicationErrorHandler([this](const QString& M) { Messages << M; })) {}
    ~TErrorLog() { SetApplicationErrorHandler(fPrevious); }
    QStringList Messages;

private:
    TApplicationErrorHandler fPrevious;
};
