// The journal entry's two lists and its sums, in exact amounts.
#include "billing/remittances/modeloasiento.h"

#include "tests/billing/remittances/apuntes.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using billing::Apunte;
using billing::ModeloAsiento;


// Builds a small journal entry of two balanced groups, "001" and "002", and checks what
// ModeloAsiento makes of it. Each test loads entrada() with Cargar, edits shown rows through
// Actualizar and reads the totals that RecalcularSumas returns. Amounts go in as Spanish decimal
// text, with a single blank on the side that has none. Mostrado is the list on view and Completo
// the whole entry, and an edit has to reach both.
std::vector<Apunte> entrada()
{
    return {remtest::apunte("001", "430", "0", "Fra 57", "1234,5", " "), remtest::apunte("001", "700", "0", "Fra 57", " ", "1020,25"),
            remtest::apunte("001", "477", "0", "Fra 57", " ", "214,25"), remtest::apunte("002", "430", "0", "Fra 58", "0,1", " "),
            remtest::apunte("002", "700", "0", "Fra 58", " ", "0,1")};
}

TEST(ModeloAsiento, BalancedSumsAreZeroAndOneChangedAmountUnbalancesThem)
{
    ModeloAsiento m;
    m.Cargar(entrada());
    billing::SumasAsiento s = m.RecalcularSumas();
    EXPECT_EQ(s.debe, QStringLiteral("1.234,60"));
    EXPECT_EQ(s.haber, QStringLiteral("1.234,60"));
    EXPECT_EQ(s.descuadre, QStringLiteral("0,00"));
    EXPECT_FALSE(s.descuadrado);
    QStringList saldos;
    for (const auto &l : m.Mostrado())
        saldos << l.apunte[Apunte::Saldo];
    // The balance runs from row to row as debit minus credit: 1234,50 less 1020,25 is 214,25, and
    // less 214,25 is 0,00. It has no thousands point, unlike the sums.
    EXPECT_EQ(saldos, QStringList({"1234,50", "214,25", "0,00", "0,10", "0,00"}));

    // 0.1 ten times is exactly 1: no floating point in the sums.
    std::vector<Apunte> decimas;
    for (int i = 0; i < 10; ++i)
        decimas.push_back(remtest::apunte("001", "430", "0", "x", "0,1", " "));
    decimas.push_back(remtest::apunte("001", "700", "0", "x", " ", "1"));
    ModeloAsiento d;
    d.Cargar(decimas);
    EXPECT_FALSE(d.RecalcularSumas().descuadrado);

    std::array<QString, 10> v;
    for (int i = 0; i < 10; ++i)
        v[size_t(i)] = m.Mostrado()[0].apunte[i];
    v[Apunte::Debe] = QStringLiteral("1234,51");
    m.Actualizar(0, v);
    s = m.RecalcularSumas();
    EXPECT_EQ(s.debe, QStringLiteral("1.234,61"));
    EXPECT_EQ(s.descuadre, QStringLiteral("0,01"));
    EXPECT_TRUE(s.descuadrado) << "shown in red";
    EXPECT_EQ(m.Mostrado().back().apunte[Apunte::Saldo], QStringLiteral("0,01")) << "the last balance is debit minus credit";
}

TEST(ModeloAsiento, AnEditUnderAFilterReachesTheFullEntryAndRemovingTheFilterKeepsItsBoldMarks)
{
    ModeloAsiento m;
    m.Cargar(entrada());
    EXPECT_EQ(m.FiltrarPorSeleccion(3, Apunte::Asiento), QStringLiteral("002"));
    ASSERT_EQ(m.Mostrado().size(), 2u);
    EXPECT_TRUE(m.Filtrado());
    // origen is the row's index in the full entry, so shown row 1 is full row 4.
    EXPECT_EQ(m.Mostrado()[0].origen, 3u);
    std::array<QString, 10> v;
    for (int i = 0; i < 10; ++i)
        v[size_t(i)] = m.Mostrado()[1].apunte[i];
    v[Apunte::Haber] = QStringLiteral("0,2");
    m.Actualizar(1, v);
    // Only the two rows of "002" are summed under the filter: 0,10 less 0,20.
    EXPECT_EQ(m.RecalcularSumas().descuadre, QStringLiteral("-0,10"));
    EXPECT_EQ(m.Completo()[4].apunte[Apunte::Haber], QStringLiteral("0,2"));
    m.QuitarFiltro();
    ASSERT_EQ(m.Mostrado().size(), 5u);
    EXPECT_FALSE(m.Filtrado());
    EXPECT_EQ(m.Mostrado()[4].apunte[Apunte::Haber], QStringLiteral("0,2"));
    EXPECT_TRUE(m.Mostrado()[4].negritaLinea);
    // Actualizar got all ten values, and all ten cells are bold although only Haber differs. Saldo
    // is computed and lies outside them.
    for (int c = 0; c < 10; ++c)
        EXPECT_TRUE(m.Mostrado()[4].negrita[size_t(c)]) << c;
    EXPECT_FALSE(m.Mostrado()[4].negrita[Apunte::Saldo]);
    EXPECT_FALSE(m.Mostrado()[3].negritaLinea);
    EXPECT_EQ(m.RecalcularSumas().debe, QStringLiteral("1.234,60")) << "the sums of the whole entry";
}

} // namespace
