#pragma once

#include "platform/graphics/font.h"

#include <QString>
#include <QStringList>
#include <memory>

// Text metrics of a font in whole pixels, as a device context reports them.
struct TTextMetric
{
    int32_t tmHeight = 0; // ascent + descent
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmMaxCharWidth = 0;
};

// Metrics of a font family in design units of its em square.
struct TFamilyMetrics
{
    int32_t EmHeight = 0;
    int32_t CellAscent = 0;
    int32_t CellDescent = 0;
    int32_t LineSpacing = 0;
};

// Everything the library learns about text extents comes from the current text
// measurer: the real one reads the installed fonts through Qt; tests install a
// fixed-metric one so that layout does not depend on the fonts of the machine.
class TTextMeasurer
{
public:
    virtual ~TTextMeasurer() = default;
    virtual TTextMetric TextMetrics(const TGPFont& font) const = 0;
    virtual TFamilyMetrics FamilyMetrics(const QString& family, int32_t style) const = 0;
    // The advance of the text on one line, trailing spaces included.
    virtual float TextWidth(const QString& text, const TGPFont& font) const = 0;
    // Whether text asked for in this family is drawn in it or in a face the system names
    // for it (a metric-compatible alias), rather than in the system's fallback.
    virtual bool HasFamily(const QString& family) const = 0;
};

class TQtTextMeasurer final : public TTextMeasurer
{
public:
    TTextMetric TextMetrics(const TGPFont& font) const override;
    TFamilyMetrics FamilyMetrics(const QString& family, int32_t style) const override;
    float TextWidth(const QString& text, const TGPFont& font) const override;
    bool HasFamily(const QString& family) const override;
};

// Every character has the same advance; all metrics are fixed fractions of the em size
// (text metrics rounded half away from zero; family metrics on an em of 2048 units).
class TFixedTextMeasurer final : public TTextMeasurer
{
public:
    struct TSettings
    {
        float Advance = 0.5f;
        float Ascent = 0.8f;
        float Descent = 0.2f;
        float ExternalLeading = 0.1f;
        float LineSpacing = 1.25f;
        // The families the measurer has (compared ignoring case); empty: every family.
        QStringList Families;
    };

    TFixedTextMeasurer() = default;
    explicit TFixedTextMeasurer(TSettings settings) : fSettings(settings) {}

    TTextMetric TextMetrics(const TGPFont& font) const override;
    TFamilyMetrics FamilyMetrics(const QString& family, int32_t style) const override;
    float TextWidth(const QString& text, const TGPFont& font) const override;
    bool HasFamily(const QString& family) const override;

private:
    TSettings fSettings;
};

// The current measurer (the Qt one unless replaced).
std::shared_ptr<const TTextMeasurer> TextMeasurer();
// Installs a measurer (nullptr: the Qt one) and returns the one it replaces. Meant to be
// called while nothing measures, such as at the start of a test.
std::shared_ptr<const TTextMeasurer> SetTextMeasurer(std::shared_ptr<const TTextMeasurer> measurer);

// Installs a measurer for the lifetime of the object.
class TScopedTextMeasurer
{
public:
    explicit TScopedTextMeasurer(std::shared_ptr<const TTextMeasurer> measurer)
        : fPrevious(SetTextMeasurer(std::move(measurer)))
    {
    }
    ~TScopedTextMeasurer() { SetTextMeasurer(std::move(fPrevious)); }
    TScopedTextMeasurer(const TScopedTextMeasurer&) = delete;
    TScopedTextMeasurer& operator=(const TScopedTextMeasurer&) = delete;

private:
    std::shared_ptr<const TTextMeasurer> fPrevious;
};
