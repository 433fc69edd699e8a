#pragma once
// Fixed text metrics: every template font is one of the Liberation faces, measured from the
// font files themselves with design metrics, so that a report breaks lines and pages the
// same way on every output.
#include "platform/report/model.h"

#include <QFont>
#include <QString>
#include <QStringView>

class QPaintDevice;

namespace report {

// Whether a template may name this family ("Arial", "Times New Roman", "Courier New" and
// the Liberation names).
bool knownFontFamily(const QString &family);

class Fonts {
public:
    // The shared metrics; loads the faces on first use (needs a QGuiApplication).
    // Throws Error (Output) when the font files are missing.
    static const Fonts &get();

    double width(const FontSpec &font, QStringView text) const; // mm
    double ascent(const FontSpec &font) const;                  // mm
    double lineHeight(const FontSpec &font) const;              // mm
    // The longest prefix of `text` no wider than `width`.
    qsizetype fit(const FontSpec &font, QStringView text, double width) const;

    // The font to draw with on `device` at `pxPerMm` device pixels per millimetre.
    QFont qfont(const FontSpec &font, const QPaintDevice &device, double pxPerMm) const;

    struct Face;
    Fonts();
    ~Fonts();

private:
    const Face &face(const FontSpec &font) const;
    std::vector<std::unique_ptr<Face>> faces_; // 3 families × 4 styles
};

} // namespace report
