/*
 * Text measuring goes through one process-wide slot that holds the installed measurer; an empty
 * slot stands for a shared Qt measurer created on first use. Callers fetch the current measurer
 * and query it, while a replacement hands back the previous one so it can be restored. The Qt
 * measurer asks the installed fonts and caches its per-family answers under locks, and the fixed
 * one multiplies the font size by its settings.
 */
#include "platform/graphics/text_measurer.h"

#include "platform/runtime/rounding.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <atomic>
#include <mutex>

namespace {

std::atomic<std::shared_ptr<const TTextMeasurer>>& CurrentMeasurer()
{
    // A function-local static is built on first use, so a call from another file's static
    // initialiser still finds it constructed.
    static std::atomic<std::shared_ptr<const TTextMeasurer>> current;
    return current;
}

const std::shared_ptr<const TTextMeasurer>& QtMeasurer()
{
    static const std::shared_ptr<const TTextMeasurer> measurer = std::make_shared<TQtTextMeasurer>();
    return measurer;
}

} // namespace

std::shared_ptr<const TTextMeasurer> TextMeasurer()
{
    // The slot is loaded once into a local, so the test and the result use the same pointer even
    // if another thread swaps it. The returned reference keeps that measurer alive after a
    // replacement.
    std::shared_ptr<const TTextMeasurer> current = CurrentMeasurer().load();
    return current ? current : QtMeasurer();
}

std::shared_ptr<const TTextMeasurer> SetTextMeasurer(std::shared_ptr<const TTextMeasurer> measurer)
{
    std::shared_ptr<const TTextMeasurer> previous = CurrentMeasurer().exchange(std::move(measurer));
    return previous ? previous : QtMeasurer();
}

TTextMetric TQtTextMeasurer::TextMetrics(const TGPFont& font) const
{
    QFontMetrics fm(font.QtFont());
    TTextMetric tm;
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // A font may report negative leading; it is clamped to 0 here.
    tm.tmExternalLeading = std::max(fm.leading(), 0);
    tm.tmMaxCharWidth = fm.maxWidth();
    return tm;
}

TFamilyMetrics TQtTextMeasurer::FamilyMetrics(const QString& family, int32_t style) const
{
    static std::mutex lock;
    static QHash<QString, TFamilyMetrics> cache;
    // Just the bold and italic bits enter the key, so styles that differ in other bits share one
    // entry.
    QString key = family + QLatin1Char('|') + QString::number(style & (FontStyleBold | FontStyleItalic));
    // Held until return, so the hash is never changed during a lookup and the result is copied out
    // before another thread can insert.
    std::lock_guard guard(lock);
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;

    // Read at a pixel size equal to the em square, so pixels are design units.
    QRawFont raw = QRawFont::fromFont(QtFontFor(family, 100, style));
    TFamilyMetrics m;
    if (raw.isValid() && raw.unitsPerEm() > 0) {
        raw.setPixelSize(raw.unitsPerEm());
        m.EmHeight = int32_t(raw.unitsPerEm());
        m.CellAscent = int32_t(RoundHalfAway(raw.ascent()));
        m.CellDescent = int32_t(RoundHalfAway(raw.descent()));
        // The sum is rounded once, so it can differ from the rounded parts: 1854.4 + 434.4 with no
        // leading gives 2289, while the parts give 1854 and 434.
        m.LineSpacing = int32_t(RoundHalfAway(raw.ascent() + raw.descent() + raw.leading()));
    } else {
        // Without a usable raw font, the family is measured at size 2048 to match the EmHeight
        // reported with it.
        QFontMetricsF fm(QtFontFor(family, 2048, style));
        m.EmHeight = 2048;
        m.CellAscent = int32_t(RoundHalfAway(fm.ascent()));
        m.CellDescent = int32_t(RoundHalfAway(fm.descent()));
        m.LineSpacing = int32_t(RoundHalfAway(fm.lineSpacing()));
    }
    cache.insert(key, m);
    return m;
}

float TQtTextMeasurer::TextWidth(const QString& text, const TGPFont& font) const
{
    if (text.isEmpty() || font.GetLastStatus() != TGPStatus::Ok)
        return 0;
    return float(QFontMetricsF(font.QtFont()).horizontalAdvance(text));
}

bool TQtTextMeasurer::HasFamily(const QString& family) const
{
    static std::mutex lock;
    static QHash<QString, bool> cache;
    const QString key = family.toLower();
    std::lock_guard guard(lock);
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    // An installed family, or a name that the font configuration maps to a face of its
    // own (Arial to its metric-compatible face), not to the face it gives names it does
    // not know or to a generic family's face (Georgia to the serif face).
    const auto faceOf = [](const QString& name) { return QFontInfo(QtFontFor(name, 16, 0)).family(); };
    // Resolved on the first call and kept for the life of the process, like the cached answers.
    static const QStringList fallbacks = [&] {
        QStringList faces;
        for (const char* name : {"No Such Family 0x5f3a", "serif", "sans-serif", "monospace"})
            faces << faceOf(QString::fromLatin1(name));
        return faces;
    }();
    // The installed check comes first, because an installed family may itself be the face that
    // serves as a fallback and would otherwise be denied.
    const bool has = QFontDatabase::hasFamily(family) || !fallbacks.contains(faceOf(family), Qt::CaseInsensitive);
    cache.insert(key, has);
    return has;
}

TTextMetric TFixedTextMeasurer::TextMetrics(const TGPFont& font) const
{
    float size = font.GetSize();
    TTextMetric tm;
    // With the default settings, size 15 gives ascent 12, descent 3, height 15, external leading 2
    // (from 1.5) and maximum width 8 (from 7.5).
    tm.tmAscent = int32_t(RoundHalfAway(size * fSettings.Ascent));
    tm.tmDescent = int32_t(RoundHalfAway(size * fSettings.Descent));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmExternalLeading = int32_t(RoundHalfAway(size * fSettings.ExternalLeading));
    tm.tmMaxCharWidth = int32_t(RoundHalfAway(size * fSettings.Advance));
    return tm;
}

TFamilyMetrics TFixedTextMeasurer::FamilyMetrics(const QString&, int32_t) const
{
    constexpr int32_t em = 2048;
    // The defaults give 1638 (from 1638.4), 410 (from 409.6) and 2560.
    return {em, int32_t(RoundHalfAway(em * fSettings.Ascent)), int32_t(RoundHalfAway(em * fSettings.Descent)),
            int32_t(RoundHalfAway(em * fSettings.LineSpacing))};
}

float TFixedTextMeasurer::TextWidth(const QString& text, const TGPFont& font) const
{
    // The size counts UTF-16 units, so a character outside the basic plane counts twice. Five
    // units at size 10 with the default advance measure 25.
    return float(text.size()) * font.GetSize() * fSettings.Advance;
}

bool TFixedTextMeasurer::HasFamily(const QString& family) const
{
    return fSettings.Families.isEmpty() || fSettings.Families.contains(family, Qt::CaseInsensitive);
}
