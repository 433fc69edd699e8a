/*
 * Converts between twips and pixels, each axis with its own logical DPI, read from the primary
 * screen at every call. Without a screen or a positive DPI it counts on 96.
 */
#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace ui {

namespace {
double dpi(bool x)
{
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return 96.0;
    const double d = x ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    return d > 0 ? d : 96.0;
}
} // namespace

double twipsPerPixelX() { return 1440.0 / dpi(true); }
double twipsPerPixelY() { return 1440.0 / dpi(false); }

// At 96 DPI, 100 twips / 15 = 6.67 rounds to 7 pixels.
int twipsToPixelsX(int twips) { return int(std::lround(twips / twipsPerPixelX())); }
int twipsToPixelsY(int twips) { return int(std::lround(twips / twipsPerPixelY())); }
int pixelsToTwipsX(int pixels) { return int(std::lround(pixels * twipsPerPixelX())); }
int pixelsToTwipsY(int pixels) { return int(std::lround(pixels * twipsPerPixelY())); }

QRect twipsToPixels(int left, int top, int width, int height)
{
    // Position and size are rounded separately, so touching boxes in twips may differ by a pixel
    // at the edge.
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                 twipsToPixelsY(height));
}

QRect pixelsToTwips(const QRect &pixels)
{
    return QRect(pixelsToTwipsX(pixels.x()), pixelsToTwipsY(pixels.y()),
                 pixelsToTwipsX(pixels.width()), pixelsToTwipsY(pixels.height()));
}

} // namespace ui
