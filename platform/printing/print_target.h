#pragma once

#include <QString>
#include <cstdint>

class TGPMetafile;

// Where printed pages go: the printer, or a recording target in tests.
class TPrintTarget
{
public:
    virtual ~TPrintTarget() = default;
    virtual void SetTitle(const QString& title) = 0;
    // The paper the pages were made for, in millimetres (wider than high for landscape);
    // a target that cannot choose its paper ignores it.
    virtual void SetPageSize(int32_t WidthMM, int32_t HeightMM)
    {
        (void)WidthMM;
        (void)HeightMM;
    }
    // Starts the job and its first page; raises Exception when the job cannot start.
    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    // Draws a recorded page over the current page: its corners on the paper's corners
    // when the paper has the page's proportions, else as large as fits, centred.
    virtual void DrawMetafile(const TGPMetafile& page) = 0;
    virtual void EndDoc() = 0;
};

enum TPrintRange { prAllPages, prSelection, prPageNums };

// The page-range dialog in front of a print job. The caller fills in the page bounds;
// after a confirmed Execute, PrintRange tells whether FromPage..ToPage was chosen.
class TPrintDialog
{
public:
    virtual ~TPrintDialog() = default;
    // False when the user cancels.
    virtual bool Execute() = 0;

    int32_t MinPage = 0;
    int32_t MaxPage = 0;
    int32_t FromPage = 0;
    int32_t ToPage = 0;
    TPrintRange PrintRange = prAllPages;
};
