/*
 * Checks the Spanish tax identifier and bank control digit functions, first with fixed cases and
 * then against python-stdnum. ValidarNif answers with a mark, NormalizarNif with a nine-character
 * form, and CalcularDigitosControl with two digits. The last test generates identifiers and
 * accounts, sends them to one Python process as a batch of queries and matches the answers by
 * position, so the order in which queries are added must agree with the order in which answers are
 * read.
 */
#include "billing/data/identificadores.h"
#include "tests/platform/text/taxidcases.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <random>

namespace {

// An empty mark means accepted. "*" alone is a wrong length, "* " a malformed text, and "* Z"
// names the control character that would be right. For 12345678 the remainder by 23 is 14, which
// stands for Z. For the company number 1234567 the digit sum is 26, so the control is 4, or D
// where a letter is needed; the first letter decides which form is accepted.
TEST(ValidarNif, MarksOfTheCheck)
{
    const struct {
        const char *nif, *marca;
    } casos[] = {
        {"12345678Z", ""},   {"12345678A", "* Z"}, {"1234567", "*"},     {"123456789", "* "},
        {"X1234567L", ""},   {"X1234567A", "* L"}, {"Y1234567X", ""},    {"Z1234567R", ""},
        {"I1234567A", ""},   {"O1234567A", ""},    {"T1234567A", ""},    // kinds not checked
        {"B12345674", ""},   {"B12345670", "* 4"}, {"B1234567D", "* 4"}, // digit only
        {"P1234567D", ""},   {"P12345674", "* D"}, {"P1000004J", ""},    // letter only
        {"Q2826000H", ""},   {"S2800001D", "* F"}, {"N0032484H", ""},    {"W0032484H", ""},
        {"R0800001J", ""},  {"R0800001D", "* J"},
        {"G12345674", ""},   {"G1234567D", ""},    {"G1234567A", "* 4"}, // either
        {"J12345674", ""},   {"U1234567D", ""},
        {"K1234567L", ""},   {"M1234567L", ""},    {"L1234567D", "* L"}, // letter of the number
        {" 12345678z ", ""}, {"b12345674", ""},                          // case and blanks
        {"1234567-8", "* "}, {"-12345678", "* "},  {"+1234567Z", "* "},  {"1.234567Z", "* "},
        {"B1234.567", "* "}, {"B-1234567", "* "},  {"ABCDEFGHI", "* "},  {"12345678-", "* Z"},
        {"1234567890", "*"}, {"", "*"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidarNif(QString::fromUtf8(c.nif)), QString::fromUtf8(c.marca)) << c.nif;
}

TEST(ValidarNif, EveryKindOfIdentifier)
{
    // These cases come from a table in the platform tests' header, so a change there also affects
    // this test.
    for (const test::TaxIdCase &c : test::TaxIdCases)
        EXPECT_EQ(ValidarNif(QString::fromLatin1(c.id)), QString::fromLatin1(c.mark)) << c.id;
}

TEST(NormalizarNif, NineCharacters)
{
    const struct {
        const char *nif, *normal;
    } casos[] = {
        {"12345678", "12345678Z"}, {"12345678Z", "12345678Z"}, {"12345678A", "12345678Z"},
        {"1234567", " 1234567L"},  {" 12 345 678 z", "12345678Z"}, {"123456789", "23456789B"},
        {"b12345674", "B12345674"}, {"  x1234567l ", "X1234567L"}, {"P1234567D", "P1234567D"},
        {"", "         "},          {"Y1234567X", "         "},    {"Z1234567R", "         "},
        {"Q2826000H", "         "}, {"-5", "         "},
    };
    // A wrong letter is replaced, and seven digits are filled with a blank on the left. For
    // 123456789 the letter comes from the whole number (remainder 11, B) before the first digit is
    // cut off; 23456789 alone would give D. Kinds this function does not take, such as Y, Z and Q,
    // give nine blanks even where ValidarNif accepts them.
    for (const auto &c : casos)
        EXPECT_EQ(NormalizarNif(QString::fromUtf8(c.nif)), QString::fromUtf8(c.normal)) << c.nif;
}

TEST(CalcularDigitosControl, ControlDigits)
{
    // Bank and branch give a weighted sum of 95, remainder 7 by 11, and 11 - 7 = 4. The account
    // gives 105, remainder 6, hence 5.
    EXPECT_EQ(CalcularDigitosControl(QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("0200051332")),
              QStringLiteral("45"));
    // Short parts are filled with zeros on the left; non-digits count 0.
    EXPECT_EQ(CalcularDigitosControl(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("123456789")),
              CalcularDigitosControl(QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("0123456789")));
    // Both sums are 0 here, and 11 - 0 has two digits, so it is written as 0.
    EXPECT_EQ(CalcularDigitosControl(QString(), QString(), QString()), QStringLiteral("00"));
    EXPECT_EQ(CalcularDigitosControl(QStringLiteral("21A0"), QStringLiteral("0418"), QStringLiteral("0200051332")),
              CalcularDigitosControl(QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("0200051332")));
}

// Asks the Spanish checks of python-stdnum, one query a line: "nif <id>" answers 1 or 0,
// "ccc <20 digits>" answers the two control digits.
QStringList askStdnum(const QStringList &queries)
{
    const char *script = R"(
import sys
from stdnum.es import nif, ccc
for line in sys.stdin.read().splitlines():
    kind, value = line.split(' ', 1)
    print(('1' if nif.is_valid(value) else '0') if kind == 'nif' else ccc.calc_check_digits(value))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    python.write(queries.join(u'\n').toUtf8() + '\n');
    // The script reads its input to the end before answering; without closing the channel it would
    // wait until the timeout.
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(Identificadores, AgreeWithAnIndependentImplementation)
{
    // The fixed seed lets a failing run be repeated.
    std::mt19937 rng(20260101);
    const auto digits = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + int(rng() % 10));
        return s;
    };
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // I, O and T are left out because ValidarNif accepts those kinds unchecked, as the first test
    // shows.
    const QString firsts = QStringLiteral("0123456789XYZKLMABCDEFGHJNPQRSUVW");
    const auto anyControl = [&] {
        return rng() % 2 ? letters[int(rng() % 26)] : QChar(u'0' + int(rng() % 10));
    };

    QStringList ids;
    for (int i = 0; i < 3000; ++i) {
        QString id = firsts[int(rng() % firsts.size())] + digits(7);
        // A trial control of 0 makes ValidarNif reveal the right character as the third one of its
        // mark. When the mark has none, a random control is used.
        const QString mark = ValidarNif(id + u'0');
        // Half of them with the control character our check asks for, half with any.
        const QChar control = rng() % 2 && mark.size() == 3 ? mark[2] : anyControl();
        ids << id + control;
    }
    QStringList queries;
    for (const QString &id : ids) {
        queries << QStringLiteral("nif ") + id;
        // Each identifier takes exactly two queries. Without a suggestion the identifier itself is
        // asked again, which keeps the positions regular.
        const QString mark = ValidarNif(id);
        // A suggested correction must make the identifier valid.
        queries << QStringLiteral("nif ") + id.left(8) + (mark.size() == 3 ? mark[2] : id[8]);
    }
    std::vector<QStringList> accounts;
    for (int i = 0; i < 2000; ++i) {
        accounts.push_back({digits(4), digits(4), digits(10)});
        // The query needs 20 digits, so 00 fills the place of the control digits being asked for.
        queries << QStringLiteral("ccc ") + accounts.back()[0] + accounts.back()[1] + QStringLiteral("00") + accounts.back()[2];
    }
    const QStringList answers = askStdnum(queries);
    // A missing line would shift the later answers, so the test stops here.
    ASSERT_EQ(answers.size(), queries.size());

    int valid = 0;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString &id = ids[i];
        const QChar first = id[0], last = id[8];
        // Identifier 5 has its answers at 10 and 11.
        bool expected = answers[2 * i] == u"1";
        // Deliberate difference: the independent check takes a digit or a letter from any
        // company; the Spanish rules fix a digit for A, B, E, H and a letter for N, P, Q,
        // R, S, W.
        if (QStringView(u"ABEH").contains(first) && last.isLetter())
            expected = false;
        if (QStringView(u"NPQRSW").contains(first) && last.isDigit())
            expected = false;
        EXPECT_EQ(ValidarNif(id).isEmpty(), expected) << id.toStdString();
        if (ValidarNif(id).size() == 3) {
            EXPECT_EQ(answers[2 * i + 1], u"1") << "correction of " << id.toStdString();
        }
        valid += expected;
    }
    EXPECT_GT(valid, 1000); // both outcomes are well represented
    EXPECT_LT(valid, 2500);
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const auto &a = accounts[i];
        // Account answers start after the two per identifier: with 3000 identifiers, at 6000.
        EXPECT_EQ(CalcularDigitosControl(a[0], a[1], a[2]), answers[2 * ids.size() + qsizetype(i)])
            << (a[0] + a[1] + a[2]).toStdString();
    }
}

} // namespace
