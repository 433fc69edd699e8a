/*
 * Converts between Unicode and the two code pages and shapes strings, with the iconv program as an
 * independent judge of the tables. The parameterized test runs once per page over all byte values;
 * the tests after it cover what iconv does not settle: substitutes for characters a page lacks,
 * the choice of encoding for a file's bytes, and OEM text held in a QString. The string tests look
 * at lengths above all, since case, fixed widths and blanked controls must keep columns in place.
 */
#include "platform/text/codepage.h"
#include "platform/text/strings.h"

#include <QProcess>
#include <string_view>
#include <gtest/gtest.h>

namespace {

// Needs iconv on the search path. A failure is reported by the EXPECTs but does not stop the
// caller, which then compares with whatever output came.
QByteArray iconv(const QByteArray &input, const char *from, const char *to)
{
    QProcess p;
    p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QString::fromLatin1(from),
                                      QStringLiteral("-t"), QString::fromLatin1(to)});
    p.write(input);
    // iconv reads to the end of its input; with the channel left open it would go on waiting until
    // the timeout.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    return p.readAllStandardOutput();
}

struct PageCase {
    text::CodePage page;
    const char *iconvName;
    QByteArray undefined; // bytes iconv refuses
};

class CodePages : public testing::TestWithParam<PageCase> {};

TEST_P(CodePages, EveryByteDecodesAndEncodesAsIconvConvertsIt)
{
    const PageCase &c = GetParam();
    QByteArray all;
    // The counter is an int because an 8-bit one would never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        if (!c.undefined.contains(char(b)))
            all.append(char(b));
    }
    const QString ours = text::decode(all, c.page);
    EXPECT_EQ(ours, QString::fromUtf8(iconv(all, c.iconvName, "UTF-8")));
    // The way back starts from our own decoded text, so it tells something about encoding only
    // together with the comparison above.
    EXPECT_EQ(text::encode(ours, c.page), iconv(ours.toUtf8(), "UTF-8", c.iconvName));
    EXPECT_TRUE(text::canEncode(ours, c.page));

    // The bytes the page leaves undefined read as the control of the same number and
    // come back unchanged, so no byte string is lost.
    for (char b : c.undefined) {
        // The cast to uchar comes first: where char is signed, 0x81 would widen to 0xFF81 instead
        // of 0x81.
        EXPECT_EQ(text::charOfByte(uchar(b), c.page), char16_t(uchar(b)));
        EXPECT_EQ(text::encode(text::decode(QByteArray(1, b), c.page), c.page), QByteArray(1, b));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CodePages,
    testing::Values(PageCase{text::CodePage::Windows1252, "CP1252", QByteArray("\x81\x8D\x8F\x90\x9D")},
                    PageCase{text::CodePage::Dos850, "CP850", QByteArray()}),
    [](const testing::TestParamInfo<PageCase> &info) {
        // These become part of the test names, where GoogleTest takes only letters, digits and
        // underscores.
        return info.param.page == text::CodePage::Windows1252 ? "Windows1252" : "Dos850";
    });

// ź and ő break up into a base letter and an accent, while Ł has no such decomposition and becomes
// "?". ó and € exist in Windows-1252 and stay. The expected literal is cut after \xF3 because the
// d that follows would be read as one more hexadecimal digit.
TEST(CodePage, CharactersThePageLacks)
{
    using text::CodePage;
    // Accented letters fall back to their base letter, the rest to the replacement.
    EXPECT_EQ(text::encode(u"Łódź ő €", CodePage::Windows1252), QByteArray("?\xF3" "dz o \x80"));
    EXPECT_EQ(text::encode(u"€ ő", CodePage::Dos850), QByteArray("? o"));
    // The emoji takes two UTF-16 units but is one character, so it gives one replacement and not
    // two.
    EXPECT_EQ(text::encode(u"a\U0001F600b", CodePage::Windows1252, '_'), QByteArray("a_b"));
    EXPECT_FALSE(text::canEncode(u"€", CodePage::Dos850));
    EXPECT_EQ(text::byteOfChar(U'Ñ', CodePage::Dos850), 0xA5);
    EXPECT_EQ(text::byteOfChar(U'Ñ', CodePage::Windows1252), 0xD1);
}

TEST(CodePage, FilesAreUtf8OrElseWindows1252)
{
    EXPECT_EQ(text::decodeUtf8OrWindows1252("Facturaci\xC3\xB3n"), QStringLiteral("Facturación"));
    // The three bytes EF BB BF are the UTF-8 byte order mark, which is not part of the text
    // returned.
    EXPECT_EQ(text::decodeUtf8OrWindows1252("\xEF\xBB\xBF[Configuraci\xC3\xB3n]"),
              QStringLiteral("[Configuración]"));
    // F3 would open a UTF-8 sequence, but n cannot continue it. One such spot makes the whole text
    // Windows-1252, where 80 is the euro sign.
    EXPECT_EQ(text::decodeUtf8OrWindows1252("Facturaci\xF3n \x80"), QStringLiteral("Facturación €"));
    // A UTF-8 sequence cut at the end is not UTF-8.
    EXPECT_EQ(text::decodeUtf8OrWindows1252("Pe\xC3"), QStringLiteral("PeÃ"));
}

TEST(CodePage, OemAndAnsiText)
{
    // OEM text is a QString whose characters carry the numbers of the DOS bytes: fromLatin1 turns
    // A5 into U+00A5, which stands for Ñ in code page 850.
    const QString oem = QString::fromLatin1("ESPA\xA5" "A \xA4");
    EXPECT_EQ(text::oemToAnsi(oem), QStringLiteral("ESPAÑA ñ"));
    EXPECT_EQ(text::ansiToOem(u"ESPAÑA ñ"), oem);
    EXPECT_EQ(text::ansiToOem(u"5 €"), QStringLiteral("5 ?"));
}

TEST(Strings, CaseKeepsTheLength)
{
    struct Case {
        const char16_t *in, *up;
    } cases[] = {
        {u"peña", u"PEÑA"},
        {u"straße", u"STRAßE"},     // no "SS": the length stays
        {u"µ ÿ œ", u"µ Ÿ Œ"},       // capital mu is not an ANSI character; Ÿ and Œ are
        {u"ﬁ", u"ﬁ"},                // ligature: no single capital
        {u"𐐨x", u"𐐀X"},             // outside the basic plane: one capital per character
    };
    for (const auto &c : cases) {
        const QString up = text::upper(c.in);
        EXPECT_EQ(up, QString::fromUtf16(c.up)) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(up.size(), QString::fromUtf16(c.in).size());
    }
    EXPECT_EQ(text::lower(u"ÁÉÍÓÚ ÑÇ"), QStringLiteral("áéíóú ñç"));
}

TEST(Strings, BlanksAndFixedWidths)
{
    // Only blanks are trimmed: the one after the tab goes, the tab itself stays.
    EXPECT_EQ(text::trim(u"  a b\t "), QStringLiteral("a b\t"));
    EXPECT_EQ(text::trimLeft(u"  a "), QStringLiteral("a "));
    EXPECT_EQ(text::trimRight(u"  a "), QStringLiteral("  a"));
    EXPECT_EQ(text::fitLeft(u"abc", 5), QStringLiteral("abc  "));
    EXPECT_EQ(text::fitLeft(u"abcdef", 4), QStringLiteral("abcd"));
    EXPECT_EQ(text::fitRight(u"abc", 5), QStringLiteral("  abc"));
    // Both functions cut at the right and keep the start of the text; they differ only in the side
    // they pad.
    EXPECT_EQ(text::fitRight(u"abcdef", 4), QStringLiteral("abcd"));
    EXPECT_EQ(text::fitRight(u"abc", 0), QString());
}

TEST(Strings, ControlCharactersBecomeBlanksOneForOne)
{
    // Views carry their length, which the case of U+0000 needs: built from a bare pointer it would
    // end at once and be empty. For the same reason the QStringView below is made from pointer and
    // size.
    struct Case {
        std::u16string_view in, out;
    } cases[] = {
        {u"Fra.\r\n57", u"Fra.  57"},
        {u"a\u0001b\u000Bc\td", u"a b c d"},
        {u"\u007F\u0085\u009F", u"   "},
        {std::u16string_view(u"\u0000", 1), u" "},
        {u"Peña €\u00A0x 𐐨", u"Peña €\u00A0x 𐐨"}, // no-break space and letters stay
        {u"", u""},
    };
    for (const auto &c : cases) {
        const QStringView in(c.in.data(), qsizetype(c.in.size()));
        EXPECT_EQ(text::blankControls(in), QStringView(c.out.data(), qsizetype(c.out.size())).toString())
            << in.toString().toStdString();
    }
}

} // namespace
