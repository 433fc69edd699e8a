/*
 * Runs pairs of words through the comparison of unit keys, in both orders, and then checks the
 * folded text that the comparison works on.
 */
#include "billing/data/claveunidades.h"

#include <gtest/gtest.h>

namespace {

using billing::ClaveUnidades;

TEST(ClaveUnidades, EveryLetterComparesWithoutRegardToCaseAndAccentsStay)
{
    const struct {
        const char *a, *b;
        bool iguales;
    } casos[] = {
        {"ñómina", "ÑÓMINA", true}, {"Ñómina", "ñóMINA", true}, {"ACT", "act", true},
        {" act ", "ACT", true},     {"ÇÜÀ", "çüà", true},       {"nomina", "ÑÓMINA", false},
        {"nómina", "NOMINA", false}, {"ñomina", "ÑÓMINA", false}, {"AC T", "ACT", false},
        {"", " ", true},            {"straße", "STRASSE", false},
    };
    for (const auto &c : casos) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(ClaveUnidades::Iguales(a, b), c.iguales) << c.a << " / " << c.b;
        EXPECT_EQ(ClaveUnidades::Iguales(b, a), c.iguales) << c.b << " / " << c.a;
    }
    EXPECT_EQ(ClaveUnidades::Comparable(u" ñóMina "), QStringLiteral("ÑÓMINA"));
    // Full upper-casing would turn ß into SS and six letters into seven; here it stays as it is,
    // so straße and STRASSE differ in the table above.
    EXPECT_EQ(ClaveUnidades::Comparable(u"straße"), QStringLiteral("STRAßE")) << "the length is kept";
}

} // namespace
