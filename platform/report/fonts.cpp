/*
 * Measures text in millimetres from the Liberation font files and builds the matching QFont for
 * drawing. The constructor loads three families by four styles, in that order, and throws if one
 * is absent; get() shares that single instance. A measurement picks its Face by family, bold and
 * italic, adds up per-character advances kept in em, and scales the sum by the point size.
 * Advances are measured on first use and cached inside the face, even through const methods.
 * qfont() turns off kerning, shaping and hinting so that drawn text keeps to those sums.
 */
#include "platform/report/fonts.h"

#include "platform/report/error.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPaintDevice>
#include <QRawFont>

#include <array>

namespace report {

namespace {

constexpr double mmPerPoint = 25.4 / 72.0;

// 0 sans, 1 serif, 2 mono.
int familyIndex(const QString &family)
{
    static const struct {
        const char *name;
        int index;
    } names[] = {{"Arial", 0},       {"Liberation Sans", 0},     {"Times New Roman", 1},
                 {"Liberation Serif", 1}, {"Courier New", 2}, {"Liberation Mono", 2}};
    // Exact, case-sensitive match; "arial" gives -1.
    for (const auto &n : names)
        if (family == QLatin1String(n.name))
            return n.index;
    return -1;
}

const char *const familyFiles[] = {"LiberationSans", "LiberationSerif", "LiberationMono"};
const char *const familyNames[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
// Indexed by 1 for bold plus 2 for italic, the same sum that face() computes.
const char *const styleFiles[] = {"Regular", "Bold", "Italic", "BoldItalic"};

QString fontFile(int family, int style)
{
    const QString name = QStringLiteral("%1-%2.ttf")
                             .arg(QLatin1String(familyFiles[family]), QLatin1String(styleFiles[style]));
    // The first directory that holds the file wins; an empty result tells the constructor that
    // neither does.
    for (const char *dir : {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"}) {
        const QString path = QLatin1String(dir) + QLatin1Char('/') + name;
        if (QFile::exists(path))
            return path;
    }
    return {};
}

} // namespace

bool knownFontFamily(const QString &family)
{
    return familyIndex(family) >= 0;
}

struct Fonts::Face {
    QRawFont raw; // at one em = 1 pixel
    double ascent = 0, lineHeight = 0; // em
    // Advances in em as measured, the Latin characters in a table (most of every report).
    static constexpr char32_t kLatin = 0x250;
    // -1 marks a character not measured yet, which no real advance equals; zero would not do,
    // since a character without glyphs measures 0.
    mutable std::array<double, kLatin> latin;
    mutable QHash<char32_t, double> advances;
    int family = 0;

    Face() { latin.fill(-1); }

    double advance(char32_t c) const
    {
        if (c < kLatin) {
            double &a = latin[c];
            if (a < 0)
                a = measure(c);
            return a;
        }
        auto it = advances.constFind(c);
        if (it != advances.constEnd())
            return *it;
        const double a = measure(c);
        advances.insert(c, a);
        return a;
    }

    // Asks the font for unhinted design advances and divides by the pixel size, so 556 at 1000
    // pixels becomes 0.556 em.
    double measure(char32_t c) const
    {
        const QString s = QString::fromUcs4(&c, 1);
        const QList<quint32> glyphs = raw.glyphIndexesForString(s);
        double a = 0;
        if (!glyphs.isEmpty()) {
            const QList<QPointF> adv = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
            for (const QPointF &p : adv)
                a += p.x();
        }
        return a / raw.pixelSize();
    }
};

Fonts::Fonts()
{
    // The nesting order is what face() relies on: faces_ is indexed by family * 4 + style.
    for (int family = 0; family < 3; ++family) {
        for (int style = 0; style < 4; ++style) {
            const QString file = fontFile(family, style);
            auto face = std::make_unique<Face>();
            face->family = family;
            if (!file.isEmpty())
                face->raw = QRawFont(file, 1000.0, QFont::PreferNoHinting);
            if (file.isEmpty() || !face->raw.isValid())
                throw Error(Error::Output,
                            QStringLiteral("No se encuentran las fuentes Liberation (%1-%2.ttf)")
                                .arg(QLatin1String(familyFiles[family]), QLatin1String(styleFiles[style])));
            // Registers the file with Qt so that qfont() can ask for the family by name.
            QFontDatabase::addApplicationFont(file);
            const double em = face->raw.pixelSize();
            face->ascent = face->raw.ascent() / em;
            face->lineHeight = (face->raw.ascent() + face->raw.descent() + face->raw.leading()) / em;
            faces_.push_back(std::move(face));
        }
    }
}

Fonts::~Fonts() = default;

const Fonts &Fonts::get()
{
    // If the constructor throws, the static stays uninitialised and the next call tries to load
    // again.
    static const Fonts fonts;
    return fonts;
}

const Fonts::Face &Fonts::face(const FontSpec &font) const
{
    // The templates' elements share their family's text: the last one is known at once.
    static QString lastFamily;
    static int lastIndex = 0;
    // Compares the shared string data, not the characters. lastFamily holds its own reference, so
    // that data cannot be freed and reused for another name meanwhile.
    if (!font.family.isSharedWith(lastFamily) || font.family.isNull()) {
        lastFamily = font.family;
        // An unknown family is measured as sans.
        lastIndex = std::max(0, familyIndex(font.family));
    }
    const int family = lastIndex;
    const int style = (font.bold ? 1 : 0) + (font.italic ? 2 : 0);
    // Serif bold italic, for example, is 1 * 4 + 3 = 7.
    return *faces_[size_t(family * 4 + style)];
}

double Fonts::width(const FontSpec &font, QStringView text) const
{
    const Face &f = face(font);
    double em = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(text[i], text[i + 1]), ++i;
        else if (text[i].isSurrogate())
            c = QChar::ReplacementCharacter;
        em += f.advance(c);
    }
    return em * font.size * mmPerPoint;
}

qsizetype Fonts::fit(const FontSpec &font, QStringView text, double width) const
{
    const Face &f = face(font);
    // The limit is converted to em once, so the loop adds plain advances; the small allowance
    // keeps a text whose width equals the box from losing its last character to rounding.
    const double limit = width / (font.size * mmPerPoint) + 1e-9;
    double em = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t c = text[i].unicode();
        qsizetype n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            // A surrogate pair is taken or left whole, so the prefix does not end inside it.
            n = 2;
        }
        em += f.advance(c);
        if (em > limit)
            break;
        i += n;
    }
    return i;
}

double Fonts::ascent(const FontSpec &font) const
{
    return face(font).ascent * font.size * mmPerPoint;
}

double Fonts::lineHeight(const FontSpec &font) const
{
    return face(font).lineHeight * font.size * mmPerPoint;
}

QFont Fonts::qfont(const FontSpec &font, const QPaintDevice &device, double pxPerMm) const
{
    // Goes through the face's index, so "Arial" is drawn with Liberation Sans, the face it was
    // measured with.
    QFont f(QLatin1String(familyNames[face(font).family]));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferNoShaping);
    // Point size as the device converts it, so that one point is 25.4/72 mm at pxPerMm.
    f.setPointSizeF(font.size * mmPerPoint * pxPerMm * 72.0 / device.logicalDpiY());
    return f;
}

} // namespace report
