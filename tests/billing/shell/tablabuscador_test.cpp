// The generic table editor's records without its window: fields by column kind, values
// converted to the column's kind, and what a SELECT allows to write.
#include "billing/shell/tablabuscador.h"

#include "control/types.h"
#include "tests/support/dbtables.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace {

using billing::TablaBuscador;

// A new database for each test with one empty table, TIPOS, which has a column of each kind the
// editor handles. The tests refer to its columns by position, so their order matters.
class Buscador : public ::testing::Test {
protected:
    void SetUp() override
    {
        bd = db::Database::create(dir.file(QStringLiteral("Tarvelo.mdb")));
        test::createTable(bd, QStringLiteral("TIPOS"),
            QStringLiteral("Id COUNTER, Nombre TEXT(20), Corto INTEGER, Largo LONG, Real SINGLE, "
                           "Importe CURRENCY, Fecha DATE, Activo LOGICAL, Nota MEMO, color LONG, "
                           "Email TEXT(255)"));
    }

    // Declared before the database, so it is destroyed after it and the folder outlives the
    // connection.
    test::TempProgramDir dir;
    db::Database bd;
};

TEST_F(Buscador, EachColumnKindGetsItsFieldAndListWidth)
{
    // The table is written in small letters and the statement ends with a semicolon; both must be
    // accepted.
    TablaBuscador t(bd, QStringLiteral("Select * from tipos order by nombre;"));
    t.Cargar();
    struct Expect {
        const char *name;
        short dataType, length;
        int width;
        bool counter;
    };
    // Integer fields are as long as their longest value: 6 for -32768 and 11 for -2147483648. Text
    // fields take the column's length up to 64, so Email's 255 becomes 64. Dates and logicals have
    // length 0.
    const Expect expected[] = {
        {"Id", velnod::dtChar, 11, 500, true},         {"Nombre", velnod::dtChar, 20, 1100, false},
        {"Corto", velnod::dtChar, 6, 300, false},      {"Largo", velnod::dtChar, 11, 500, false},
        {"Real", velnod::dtChar, 64, 1100, false},     {"Importe", velnod::dtChar, 64, 1100, false},
        {"Fecha", velnod::dtDate, 0, 1100, false},     {"Activo", velnod::dtBoolean, 0, 1100, false},
        {"Nota", velnod::dtChar, 64, 1100, false},     {"color", velnod::dtChar, 10, 500, false},
        {"Email", velnod::dtChar, 64, 1100, false},
    };
    // Stops the test when the count differs, since the loop below indexes both lists.
    ASSERT_EQ(t.campos().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const billing::CampoBuscador &c = t.campos()[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(c.nombre, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(c.tipoDato(), expected[i].dataType);
        EXPECT_EQ(c.longitud(), expected[i].length);
        EXPECT_EQ(c.anchoLista(), expected[i].width);
        EXPECT_EQ(c.contador, expected[i].counter);
    }
    // "color" is a LONG like "Largo" but is treated as a colour, with length 10 instead of 11. The
    // key is column 0, the counter.
    EXPECT_TRUE(t.campos()[9].esColor());
    EXPECT_EQ(t.columnaClave(), 0);
}

TEST_F(Buscador, ValuesAreConvertedToTheColumnKindOrRefused)
{
    TablaBuscador t(bd, QStringLiteral("Select * from tipos;"));
    t.Cargar();
    struct Case {
        int column;
        QVariant input;
        db::Value stored; // when accepted
        int error;        // 0 when accepted
    };
    // The first number is the column's position in TIPOS. A point groups thousands and a comma
    // marks decimals, so "1.234,50" is stored as 12345000 units of a ten-thousandth. Empty text in
    // a number column and an invalid QVariant in a date column give null. The refusals differ:
    // 3163 for text that is too long, 6 for a number out of range and 3421 for a value that cannot
    // be converted. Email accepts 255 characters although its field shows 64, so the column's own
    // length is what counts.
    const Case cases[] = {
        {1, QStringLiteral("  Ana  "), QStringLiteral("Ana"), 0},
        {1, QString(21, QLatin1Char('x')), {}, 3163},
        {2, QStringLiteral("-32768"), -32768, 0},
        {2, QStringLiteral("32768"), {}, 6},
        {3, QStringLiteral("1.234.567"), 1234567, 0},
        {3, QStringLiteral("doce"), {}, 3421},
        {3, QStringLiteral(""), nullptr, 0},
        {4, QStringLiteral("12,5"), 12.5, 0},
        {5, QStringLiteral("1.234,50"), db::Money::fromUnits(12345000), 0},
        {5, QStringLiteral("1,2,3"), {}, 3421},
        {6, QStringLiteral("15/03/2011"), QDate(2011, 3, 15), 0},
        {6, QDate(2024, 2, 29), QDate(2024, 2, 29), 0},
        {6, QStringLiteral("31/02/2011"), {}, 3421},
        {6, QVariant(), nullptr, 0},
        {7, true, true, 0},
        {7, QStringLiteral("Falso"), false, 0},
        {7, QStringLiteral("quizá"), {}, 3421},
        {8, QString(300, QLatin1Char('m')), QString(300, QLatin1Char('m')), 0},
        {10, QString(255, QLatin1Char('e')), QString(255, QLatin1Char('e')), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toString().left(20).toStdString() + " in column " + std::to_string(c.column));
        try {
            const db::Value v = t.ValorColumna(c.column, c.input);
            // Reached only when the value was accepted, so a case that expected an error fails
            // here.
            EXPECT_EQ(c.error, 0);
            EXPECT_EQ(v, c.stored);
        } catch (const db::Error &e) {
            EXPECT_EQ(e.number(), c.error) << e.message().toStdString();
        }
    }
}

TEST_F(Buscador, OnlyASelectOfOneTablesColumnsCanBeWritten)
{
    test::createTable(bd, QStringLiteral("ESTADOS"), QStringLiteral("Codigo LONG, Estado TEXT(50)"));
    // Without an auto-number the key is typed; a record cannot be changed by its key.
    TablaBuscador estados(bd, QStringLiteral("SELECT * FROM ESTADOS"));
    estados.Cargar();
    // -1 means that no column is a counter.
    EXPECT_EQ(estados.columnaClave(), -1);
    estados.Anadir({QStringLiteral("7"), QStringLiteral("Cobrada")});
    EXPECT_EQ(bd.scalar(QStringLiteral("SELECT Estado FROM ESTADOS WHERE Codigo = 7")).toText(), QStringLiteral("Cobrada"));
    // Deleting by the value 7 works even so. The result tells whether a row was removed, hence
    // false the second time.
    EXPECT_EQ(estados.Eliminar(7), true);
    EXPECT_EQ(estados.Eliminar(7), false);

    // Two queries that can be read but not written: one joins two tables, the other has a computed
    // column.
    for (const QString &sql : {QStringLiteral("SELECT T.Id, E.Estado FROM TIPOS T JOIN ESTADOS E ON E.Codigo = T.Largo"),
                               QStringLiteral("SELECT Id, Nombre || '!' AS Grito FROM TIPOS")}) {
        SCOPED_TRACE(sql.toStdString());
        TablaBuscador t(bd, sql);
        t.Cargar();
        // Each of the three writes must be refused with 3027. TIPOS is empty, so record 1 does not
        // exist, but a quiet "nothing found" is not enough: returning without an exception is
        // reported as a failure.
        for (const auto &write : std::initializer_list<std::function<void()>>{
                 [&] { t.Anadir({QVariant(), QStringLiteral("x")}); },
                 [&] { t.Modificar(1, {QVariant(), QStringLiteral("x")}); },
                 [&] { t.Eliminar(1); }}) {
            try {
                write();
                ADD_FAILURE() << "written";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.number(), 3027);
            }
        }
    }
    // The refused additions must not have left a row behind.
    EXPECT_EQ(bd.scalar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")).toInteger(), 0);
}

} // namespace
