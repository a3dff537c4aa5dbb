#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TGPMetafile;
class TPrintDialog;
class TPrintTarget;

// One page of paged output: a recorded picture of Width x Height pixels.
class THtPage
{
public:
    THtPage(int32_t AWidth, int32_t AHeight, int32_t ANumber);
    ~THtPage();

    // The page drawn on white into a 32-bit bitmap AWidth pixels wide (the height keeps
    // the page's proportions), as bitmap file bytes one character per byte. Empty when
    // there is nothing to render (no picture, one still being recorded, no size).
    QString AsBitmap(int32_t AWidth) const;
    // The picture's serialised data, as text (one character per byte) or bytes. Meta
    // stays usable; the data loads back with TGPMetafile::FromBytes.
    QString AsMetaFileString() const;
    QByteArray AsMetaFileBytes() const;

    int32_t Number; // 0-based position in its list
    int32_t Width;
    int32_t Height;
    std::unique_ptr<TGPMetafile> Meta;
};

// The pages of paged output, with the page size in pixels and millimetres.
class THtPages
{
public:
    THtPages();
    ~THtPages();
    THtPages(const THtPages&) = delete;
    THtPages& operator=(const THtPages&) = delete;

    // Millimetres rounded; pixels at DPI, halves to even. Pages already made keep their size.
    void SetPageSize(float WidthMM, float HeightMM, float DPI);
    THtPage* NewPage();
    // Frees every page; the page size stays.
    void Clear();
    int32_t Count() const { return int32_t(fPages.size()); }
    THtPage* Items(int32_t Index) const { return fPages.at(size_t(Index)).get(); }

    // Prints on the application's printer.
    void Print(TPrintDialog* PrintDialog);
    // Prints the pages (all, or the range chosen in the dialog) on target. A cancelled
    // dialog, or a range holding no page, starts no job; a started job is always ended,
    // also when printing fails.
    void Print(TPrintDialog* PrintDialog, TPrintTarget& Target);

    int32_t PageWidth = 1260; // 210 x 297 mm at 6 pixels per millimetre
    int32_t PageHeight = 1782;
    int32_t OffsetY = 0;
    int32_t PageWidthMM = 0;
    int32_t PageHeightMM = 0;
    THtPage* CurrentPage = nullptr;
    QString Title;

private:
    std::vector<std::unique_ptr<THtPage>> fPages;
};
