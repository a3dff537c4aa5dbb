/*
 * Draws a check box indicator through a Qt style: the application's own for the themed look, a
 * separate Windows style for the classic one. The state flags become style options, and the
 * canvas's painter is set to plain device pixels for the drawing. The visual styles switch is just
 * stored and read here; drawing goes by the look it is given.
 */
#include "platform/graphics/check_box_glyph.h"

#include "platform/graphics/canvas.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <atomic>
#include <memory>

namespace {

std::atomic<bool> gVisualStyles{true};

QStyle* ClassicStyle()
{
    // Made on first use and kept for the application's lifetime.
    static QStyle* style = [] {
        QStyle* created = QStyleFactory::create(QStringLiteral("Windows"));
        // The application object becomes the owner and deletes the style at its end.
        if (created)
            created->setParent(qApp);
        return created;
    }();
    // When the Windows style cannot be made, each call falls back to the application's style of
    // that moment.
    return style ? style : QApplication::style();
}

} // namespace

bool VisualStylesEnabled()
{
    return gVisualStyles.load();
}

void SetVisualStylesEnabled(bool enabled)
{
    gVisualStyles.store(enabled);
}

void DrawCheckBoxGlyph(TCanvas& canvas, const TRect& rect, const TCheckBoxGlyphState& state,
                       TCheckBoxLook look)
{
    // Widget styles need a QApplication; under a plain core or GUI application the cast gives null
    // and nothing is drawn.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || rect.IsEmpty())
        return;
    QPainter* painter = canvas.Painter();
    if (!painter)
        return;
    QStyle* style = look == TCheckBoxLook::Themed ? QApplication::style() : ClassicStyle();
    QStyleOptionButton option;
    option.rect = QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
    // The classic look takes its style's own palette, so the application's colours do not tint it.
    option.palette = look == TCheckBoxLook::Themed ? QApplication::palette() : style->standardPalette();
    option.state = state.Checked ? QStyle::State_On : QStyle::State_Off;
    if (state.Enabled)
        option.state |= QStyle::State_Enabled;
    if (state.Hot)
        option.state |= QStyle::State_MouseOver;
    if (state.Pressed)
        option.state |= QStyle::State_Sunken;
    painter->save();
    painter->resetTransform();
    painter->setClipping(false);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter, nullptr);
    painter->restore();
}
