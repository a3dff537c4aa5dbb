#include "platform/graphics/system_colors.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <array>

namespace {

struct SystemColorRole
{
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

constexpr auto A = QPalette::Active;
constexpr auto I = QPalette::Inactive;
constexpr auto D = QPalette::Disabled;

// Index of a system colour -> the palette entry that plays its part in a Qt style.
// Index 25 has no system colour (its entry is never read).
constexpr std::array<SystemColorRole, 31> kSystemColorRoles = {{
    {A, QPalette::Button},          // 0 scroll bar
    {A, QPalette::Window},          // 1 desktop background
    {A, QPalette::Highlight},       // 2 active caption
    {I, QPalette::Highlight},       // 3 inactive caption
    {A, QPalette::Window},          // 4 menu
    {A, QPalette::Base},            // 5 window
    {A, QPalette::Shadow},          // 6 window frame
    {A, QPalette::WindowText},      // 7 menu text
    {A, QPalette::Text},            // 8 window text
    {A, QPalette::HighlightedText}, // 9 caption text
    {A, QPalette::Window},          // 10 active border
    {I, QPalette::Window},          // 11 inactive border
    {A, QPalette::Dark},            // 12 application work space
    {A, QPalette::Highlight},       // 13 highlight
    {A, QPalette::HighlightedText}, // 14 highlight text
    {A, QPalette::Button},          // 15 button face
    {A, QPalette::Dark},            // 16 button shadow
    {D, QPalette::Text},            // 17 grey text
    {A, QPalette::ButtonText},      // 18 button text
    {I, QPalette::HighlightedText}, // 19 inactive caption text
    {A, QPalette::Light},           // 20 button highlight
    {A, QPalette::Shadow},          // 21 3-D dark shadow
    {A, QPalette::Midlight},        // 22 3-D light
    {A, QPalette::ToolTipText},     // 23 info text
    {A, QPalette::ToolTipBase},     // 24 info background
    {A, QPalette::NoRole},          // 25 (none)
    {A, QPalette::Link},            // 26 hot light
    {A, QPalette::Highlight},       // 27 gradient of the active caption
    {I, QPalette::Highlight},       // 28 gradient of the inactive caption
    {A, QPalette::Highlight},       // 29 menu highlight
    {A, QPalette::Window},          // 30 menu bar
}};

} // namespace

QPalette ControlPalette(const QWidget* control)
{
    return control ? control->palette() : QApplication::palette();
}

uint32_t ColorToRGB(TColor color, const QPalette& palette)
{
    if (color >= 0)
        return static_cast<uint32_t>(color) & 0xFFFFFFu;
    const uint32_t index = static_cast<uint32_t>(color) & 0xFFu;
    if (index >= kSystemColorRoles.size() || kSystemColorRoles[index].Role == QPalette::NoRole)
        return 0;
    const QColor c = palette.color(kSystemColorRoles[index].Group, kSystemColorRoles[index].Role);
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}
