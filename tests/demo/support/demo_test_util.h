#pragma once

#include "demo/src/html_menu_item.h"
#include "demo/src/main_form.h"
#include "demo/src/program_start.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/text_measurer.h"
#include "platform/runtime/code_page.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidgetAction>
#include <gtest/gtest.h>
#include <memory>

// How many pixels of an image have the colour (alpha ignored).
inline int CountColour(const QImage& Image, QRgb Colour)
{
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            n += (rgb.pixel(x, y) & 0xFFFFFF) == (Colour & 0xFFFFFF);
    return n;
}

// The HTML widget of item Index of the window's pop-up menu.
inline THtmlMenuItemWidget* MenuWidget(TForm1& Form, int Index)
{
    auto* action = static_cast<QWidgetAction*>(Form.PopupMenu1->actions().at(Index));
    return static_cast<THtmlMenuItemWidget*>(action->defaultWidget());
}

// The main window built (not shown) over a temporary folder that stands for the program's
// own, with text measured by the fixed-metric measurer.
class DemoWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitializeDemoLibraries();
        ASSERT_TRUE(Folder.isValid());
        Form = std::make_unique<TForm1>(Folder.path());
        // The pages' pictures fill the resolver's cache at start; the tests count what
        // they resolve themselves.
        Form->ImgCache.Clear();
    }
    void TearDown() override { Form.reset(); }

    // Writes Bytes into the program folder under Name (folders made as needed).
    QString WriteFile(const QString& Name, const QByteArray& Bytes)
    {
        const QString path = Folder.filePath(Name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
        return path;
    }

    QString Resolve(const QString& Url) { return Form->TreeGetUrl(nullptr, Url, nullptr); }
    THtmlMenuItemWidget* MenuWidget(int Index) { return ::MenuWidget(*Form, Index); }
    int32_t CacheCount() { return Form->ImgCache.Count(); }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    QTemporaryDir Folder;
    std::unique_ptr<TForm1> Form;
};
