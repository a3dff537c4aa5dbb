// Colours of frame descriptions: the "#" forms and the platform's colour names.
#include "Libs/frames/loaders/color_text.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace framework;

namespace {

TEST(ColorText, HexFormsAndNames)
{
    const struct
    {
        const char16_t* Text;
        TColor Color; // red in the low byte
    } cases[] = {
        {u"#0f0", 0x00FF00},
        {u"#a1B", 0xBB11AA},
        {u"#102030", 0x302010},
        {u"#102030F", 0x302010},   // eight characters: the last is ignored
        {u"#8000ff00", 0x00FF00},  // the alpha digits are skipped
        {u"#80FF000012", 0x0000FF},
        {u"#", 0},
        {u"#12", 0},
        {u"#1234", 0},
        {u"#12345", 0},
        {u"#g00", 0},              // a digit that is none
        {u"#zz0000", 0},
        {u"Red", 0x0000FF},
        {u"red", 0x0000FF},
        {u"Navy", 0x800000},
        {u"NoSuchColour", 0},
        {u"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorFromText(QString::fromUtf16(c.Text)), c.Color) << QString::fromUtf16(c.Text).toStdString();
}

TEST(ColorText, SystemColoursComeFromThePalette)
{
    const QColor window = QApplication::palette().color(QPalette::Base);
    EXPECT_EQ(ColorFromText(QStringLiteral("Window")),
              TColor(window.red() | (window.green() << 8) | (window.blue() << 16)));
}

} // namespace
