#pragma once

#include "html/markup/strings/str_width_list.h"
#include "platform/graphics/font_style.h"

#include <QHash> // std::hash of QString
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

class TGPFont;
class TGPSolidBrush;
class TSurface;

// The engine's font: family, pixel height, style, text colour and opacity, and the
// metrics layout needs (pixels).
class THtmlFont
{
public:
    virtual ~THtmlFont() = default;

    virtual void SetFont(const QString& NewFamily, float NewHeight, TFontStyles NewStyle);
    virtual void SetColor(uint32_t NewColor, float NewOpacity) = 0;

    QString Family;
    float Height = 0;
    TFontStyles Style;
    uint32_t Color = 0; // the RGB part is used
    float Opacity = 0;
    double Ascent = 0;
    double Descent = 0;
    double LineHeight = 0;
};

// A font of the drawing layer with the brush of its text colour. Building it measures
// text, so its surface needs a graphics object.
class TGPHtmlFont : public THtmlFont
{
public:
    explicit TGPHtmlFont(TSurface* ASurface);
    ~TGPHtmlFont() override;

    // An empty family builds "Arial". Nothing changes when family, height and style
    // equal the current ones. Raises Exception "Invalid font parameter" for a height
    // that is not a number or too large (the font stays as it was).
    void SetFont(const QString& NewFamily, float NewHeight, TFontStyles NewStyle) override;
    // The brush becomes NewColor's RGB with alpha Round(NewOpacity x 255), the opacity
    // limited to 0..1.
    void SetColor(uint32_t NewColor, float NewOpacity) override;

    std::unique_ptr<TGPSolidBrush> Brush;
    TSurface* FSurface;
    std::unique_ptr<TGPFont> Font;
    float MinCharWidth = 0;
    float MaxCharWidth = 0;
    float SpaceWidth = 0;
    // Widths of texts measured in this font, kept for everyone who lays text out in it
    // (the words of a document recur in many text runs).
    TStrWidthList TextWidths;
    // The name and size a font cache keeps the font under, exactly as asked for (with
    // Style, the rest of the key): users that took the font tell by them whether it is
    // still the one their style asks for, without a copy of their own.
    QString CacheName;
    int32_t CacheSize = 0;

    bool IsCachedAs(const QString& FontName, int32_t Size, TFontStyles AStyle) const
    {
        return CacheSize == Size && Style == AStyle && CacheName == FontName;
    }
};

// Fonts of a surface by name, size and style; owns them.
class TFontCache
{
public:
    explicit TFontCache(TSurface* ASurface);
    ~TFontCache();
    TFontCache(const TFontCache&) = delete;
    TFontCache& operator=(const TFontCache&) = delete;

    // The name exactly as given, "|", the decimal size, "|" and the character whose
    // code is the style set's byte.
    static QString Key(const QString& FontName, int32_t Size, TFontStyles Style);

    // The cached font, built on a miss (a font that fails to build is not stored).
    TGPHtmlFont* GetFont(const QString& FontName, int32_t Size, TFontStyles Style);
    TGPHtmlFont* Find(const QString& key) const;
    int32_t Count() const { return int32_t(fFonts.size()); }

    TSurface* Surface;

private:
    std::unordered_map<QString, std::unique_ptr<TGPHtmlFont>> fFonts;
    // The fonts asked for last: the runs of a paragraph ask for a few fonts in turn.
    struct TRecent
    {
        TGPHtmlFont* Font = nullptr;
        QString Name;
        int32_t Size = 0;
        TFontStyles Style;
    };
    std::array<TRecent, 8> fRecent;
    size_t fNextRecent = 0;
};
