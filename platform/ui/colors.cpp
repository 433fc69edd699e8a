#include "platform/ui/colors.h"

namespace ui {

QColor vbColor(quint32 value, const QPalette &palette)
{
    // System colours are the same whatever the state of the widget that paints them.
    if (value & 0x80000000u) {
        switch (value & 0xFF) {
        case 0x01: return palette.color(QPalette::Active, QPalette::Window);            // desktop
        case 0x02:                                                    // active caption
        case 0x0D: return palette.color(QPalette::Active, QPalette::Highlight);         // highlight
        case 0x04: return palette.color(QPalette::Active, QPalette::Window);            // menu
        case 0x05: return palette.color(QPalette::Active, QPalette::Base);              // window background
        case 0x06: return palette.color(QPalette::Active, QPalette::Shadow);            // window frame
        case 0x07: return palette.color(QPalette::Active, QPalette::WindowText);        // menu text
        case 0x08: return palette.color(QPalette::Active, QPalette::Text);              // window text
        case 0x09: return palette.color(QPalette::Active, QPalette::HighlightedText);   // caption text
        case 0x0E: return palette.color(QPalette::Active, QPalette::HighlightedText);   // highlighted text
        case 0x0F: return palette.color(QPalette::Active, QPalette::Button);            // button face
        case 0x10: return palette.color(QPalette::Active, QPalette::Dark);              // button shadow
        case 0x11: return palette.color(QPalette::Disabled, QPalette::Text); // grey text
        case 0x12: return palette.color(QPalette::Active, QPalette::ButtonText);        // button text
        case 0x14: return palette.color(QPalette::Active, QPalette::Light);             // button highlight
        case 0x15: return palette.color(QPalette::Active, QPalette::Shadow);            // 3D dark shadow
        case 0x16: return palette.color(QPalette::Active, QPalette::Midlight);          // 3D light
        case 0x17: return palette.color(QPalette::Active, QPalette::ToolTipText);       // info text
        case 0x18: return palette.color(QPalette::Active, QPalette::ToolTipBase);       // info background
        default: return palette.color(QPalette::Active, QPalette::Window);
        }
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 toVbColor(const QColor &color)
{
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

} // namespace ui
