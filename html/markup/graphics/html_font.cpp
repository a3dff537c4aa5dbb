/*
 * Builds drawing fonts together with the metrics that text layout reads, and keeps them for reuse.
 * TFontCache::GetFont tries its recent results, then its map, and on a miss creates a TGPHtmlFont
 * whose SetFont measures through the surface. Colour is not part of the cache key, so SetColor on
 * a cached font changes it for everyone who holds it.
 */
#include "html/markup/graphics/html_font.h"

#include "html/markup/graphics/surface.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text_measurer.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cmath>

void THtmlFont::SetFont(const QString& NewFamily, float NewHeight, TFontStyles NewStyle)
{
    Family = NewFamily;
    Height = NewHeight;
    Style = NewStyle;
}

TGPHtmlFont::TGPHtmlFont(TSurface* ASurface) : FSurface(ASurface)
{
}

// Defined here because the header only forward-declares TGPFont and TGPSolidBrush, and unique_ptr
// needs complete types to delete them.
TGPHtmlFont::~TGPHtmlFont() = default;

void TGPHtmlFont::SetFont(const QString& NewFamily, float NewHeight, TFontStyles NewStyle)
{
    const QString family = NewFamily.isEmpty() ? QStringLiteral("Arial") : NewFamily;
    // Compares the height as requested, not the rounded pixels, so asking for 14.6 twice builds a
    // 15-pixel font only once.
    if (Font && family == Family && NewHeight == Height && NewStyle == Style)
        return;
    if (!std::isfinite(NewHeight) || std::abs(NewHeight) > 32767)
        throw Exception(QStringLiteral("Invalid font parameter"));
    // A whole pixel height, as a device font has; at least one pixel.
    const int32_t pixels = std::max<int32_t>(1, int32_t(RoundHalfEven(NewHeight)));
    const int32_t style = NewStyle.Byte();
    auto font = std::make_unique<TGPFont>(family, float(pixels), style);
    if (font->GetLastStatus() != TGPStatus::Ok)
        throw Exception(QStringLiteral("Invalid font parameter"));
    if (!FSurface)
        throw Exception(QStringLiteral("No graphics created"));

    // Everything is worked out first, so a failure leaves the font as it was.
    TGPFontFamily fontFamily(family);
    // From height 60 up the line height is scaled from design units: size 80 with line spacing
    // 2400 and em 2000 gives 96. An em height of 0 leaves the plain size.
    double lineHeight = font->GetSize();
    if (uint16_t em = fontFamily.GetEmHeight(style))
        lineHeight = double(font->GetSize()) * fontFamily.GetLineSpacing(style) / em;
    // Ascent, descent and the small-size line height come from the upright face.
    TTextMetric tm = TextMeasurer()->TextMetrics(TGPFont(family, float(pixels), FontStyleRegular));
    if (NewHeight < 60)
        lineHeight = tm.tmHeight + tm.tmExternalLeading;
    float minCharWidth = FSurface->TextWidth(QStringLiteral("i"), *font);
    float spaceWidth = FSurface->TextWidth(QStringLiteral(" "), *font);

    Font = std::move(font);
    // Widths measured in the previous font no longer hold.
    TextWidths.Clear();
    LineHeight = lineHeight;
    Ascent = tm.tmAscent;
    Descent = tm.tmDescent;
    THtmlFont::SetFont(family, NewHeight, NewStyle);
    MinCharWidth = minCharWidth;
    MaxCharWidth = float(tm.tmMaxCharWidth);
    SpaceWidth = spaceWidth;
}

void TGPHtmlFont::SetColor(uint32_t NewColor, float NewOpacity)
{
    if (Brush && NewColor == Color && NewOpacity == Opacity)
        return;
    // The limited value goes only into the brush, while Opacity keeps the caller's number so that
    // the test above recognises a repeated call. Opacity 0.5 gives 127.5, which rounds to alpha
    // 128; NaN and infinities count as opaque.
    float opacity = std::isfinite(NewOpacity) ? std::clamp(NewOpacity, 0.0f, 1.0f) : 1.0f;
    uint32_t alpha = uint32_t(RoundHalfEven(opacity * 255.0));
    Brush = std::make_unique<TGPSolidBrush>((alpha << 24) | (NewColor & 0x00FFFFFF));
    Color = NewColor;
    Opacity = NewOpacity;
}

TFontCache::TFontCache(TSurface* ASurface) : Surface(ASurface)
{
}

TFontCache::~TFontCache() = default;

QString TFontCache::Key(const QString& FontName, int32_t Size, TFontStyles Style)
{
    return FontName + QLatin1Char('|') + IntToStr(Size) + QLatin1Char('|') + QChar(char16_t(Style.Byte()));
}

TGPHtmlFont* TFontCache::GetFont(const QString& FontName, int32_t Size, TFontStyles Style)
{
    // The null test keeps an unused slot from matching an empty name of size 0.
    for (const TRecent& r : fRecent)
        if (r.Font && r.Size == Size && r.Style == Style && r.Name == FontName)
            return r.Font;
    QString key = Key(FontName, Size, Style);
    auto found = fFonts.find(key);
    TGPHtmlFont* result;
    if (found != fFonts.end()) {
        result = found->second.get();
    } else {
        auto font = std::make_unique<TGPHtmlFont>(Surface);
        font->SetFont(FontName, float(Size), Style);
        // Keeps the name as asked for: an empty one stays empty here although Family becomes
        // "Arial", so IsCachedAs still matches the request.
        font->CacheName = FontName;
        font->CacheSize = Size;
        result = font.get();
        fFonts.emplace(std::move(key), std::move(font));
    }
    // Slots are replaced in turn. The bare pointer stays good when the map grows, since the map
    // holds the fonts through unique_ptr.
    fRecent[fNextRecent] = {result, FontName, Size, Style};
    fNextRecent = (fNextRecent + 1) % fRecent.size();
    return result;
}

TGPHtmlFont* TFontCache::Find(const QString& key) const
{
    auto found = fFonts.find(key);
    return found == fFonts.end() ? nullptr : found->second.get();
}
