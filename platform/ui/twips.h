#pragma once
#include <QRect>

namespace ui {

// Twips per pixel of the primary screen (1440 / logical DPI; 15 at 96 DPI).
double twipsPerPixelX();
double twipsPerPixelY();

int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
int pixelsToTwipsX(int pixels);
int pixelsToTwipsY(int pixels);

// A box given in twips (left, top, width, height) in pixels, and a box in pixels in twips.
QRect twipsToPixels(int left, int top, int width, int height);
QRect pixelsToTwips(const QRect &pixels);

} // namespace ui
