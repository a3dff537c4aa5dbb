#pragma once

#include "platform/printing/print_target.h"

#include <QStringList>
#include <stdexcept>
#include <vector>

class TGPMetafile;

// A print target that writes down what a print job did: "title:<title>", "begin",
// "draw", "newpage", "end", and which recorded pages were drawn, in order.
class TRecordingPrintTarget final : public TPrintTarget
{
public:
    void SetTitle(const QString& title) override { Events << QStringLiteral("title:") + title; }
    void BeginDoc() override { Events << QStringLiteral("begin"); }
    void NewPage() override { Events << QStringLiteral("newpage"); }
    void DrawMetafile(const TGPMetafile& page) override
    {
        Events << QStringLiteral("draw");
        Drawn.push_back(&page);
        if (FailOnDraw)
            throw std::runtime_error("printer failure");
    }
    void EndDoc() override { Events << QStringLiteral("end"); }

    QStringList Events;
    std::vector<const TGPMetafile*> Drawn;
    bool FailOnDraw = false;
};

// A page-range dialog that answers as told, without a window.
class TScriptedPrintDialog final : public TPrintDialog
{
public:
    bool Execute() override
    {
        ++Executed;
        if (Cancel)
            return false;
        if (ChooseFrom > 0) {
            PrintRange = prPageNums;
            FromPage = ChooseFrom;
            ToPage = ChooseTo;
        }
        return true;
    }

    bool Cancel = false;
    int32_t ChooseFrom = 0; // 0: all pages
    int32_t ChooseTo = 0;
    int Executed = 0;
};
