/*
 * Fills a ListView from SQL statements run on a small database and checks what becomes of the
 * fields: headings, widths, texts, tags and check marks. A fresh database is made for each test
 * and put in the global BdPrincipal, which the filling code reads, and it is closed again
 * afterwards. The statements run from a full result to an empty one and one that fails, and last
 * to a list whose columns are kept.
 */
#include "billing/data/programvalues.h"
#include "billing/widgets/listfill.h"
#include "tests/support/avisos.h"
#include "tests/support/dbtables.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QProgressBar>
#include <gtest/gtest.h>

using billing::BdPrincipal;
using billing::ListView;

namespace {

class SqlList : public test::ScriptedTest {
protected:
    test::TempProgramDir dir;
    ListView lista;

    void SetUp() override
    {
        BdPrincipal = db::Database::create(dir.file(QStringLiteral("Tarvelo.mdb")));
        test::createTable(BdPrincipal, QStringLiteral("ALBARANES2026"),
            QStringLiteral("IdAlbaran COUNTER, IdCliente LONG, Fecha DATE, Texto TEXT(100), "
                           "Importe CURRENCY, Facturado LOGICAL, Nota TEXT(10)"));
        // Row 17 has a value in every field and a true flag, 18 has nulls and a small fraction,
        // and 19 has a negative amount. Nota is empty, filled and null in turn, for the check mark
        // test.
        BdPrincipal.execute(
            QStringLiteral("INSERT INTO ALBARANES2026 (IdAlbaran, IdCliente, Fecha, Texto, Importe, "
                           "Facturado, Nota) VALUES (17, 7, '2026-03-15', 'Igualas marzo', 1234.5, "
                           "-1, ''), (18, 7, NULL, NULL, 0.1, 0, 'x'), (19, 8, '2026-04-01', 'a', "
                           "-3, 0, NULL)"));
        lista.resize(540, 200); // 8100 twips at 96 dpi
    }
    void TearDown() override
    {
        // The database file lies in dir, which is destroyed after TearDown, so it is closed first.
        BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }
};

// The id is asked for twice: the first field becomes the row's tag and gets no column, the second
// is the number shown. The order is fixed because the tests go by row number, and it ends the text
// so that a LIMIT can be appended.
const QString kAlbaranes = QStringLiteral(
    "SELECT idalbaran, idalbaran, fecha, texto, importe, facturado FROM Albaranes2026 "
    "ORDER BY idalbaran");

TEST_F(SqlList, DeliveryNoteListGetsItsColumnsRowsTagsAndMarks)
{
    QProgressBar barra;
    billing::CargarListaDesdeSql(&lista, kAlbaranes, 0, &barra, 0, false, false);

    ASSERT_EQ(lista.columns(), 5);
    const struct {
        const char *cabecera;
        // In twips. The last column also takes the spare width: 8100 - 5700 - 300 = 2100 on top of
        // 1500 makes 3600. The 5700 is 1200 + 3 * 1500; the 1440 of the number column is not part
        // of it.
        int ancho;
    } columnas[] = {{"IDALBARAN", 1440}, {"FECHA", 1200}, {"TEXTO", 1500}, {"IMPORTE", 1500},
                    {"FACTURADO", 1500 + 8100 - 5700 - 300}};
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(lista.heading(c), QString::fromUtf8(columnas[c - 1].cabecera));
        // One pixel is 15 twips here, so a width may be off by the rounding to whole pixels.
        EXPECT_NEAR(lista.columnWidthTwips(c), columnas[c - 1].ancho, 15) << c;
    }
    EXPECT_EQ(lista.columnAlignment(4), Qt::AlignRight);
    EXPECT_EQ(lista.columnAlignment(3), Qt::AlignLeft);

    ASSERT_EQ(lista.rows(), 3);
    EXPECT_EQ(lista.rowText(1), QStringLiteral("000017"));
    // The tag keeps the plain id, while the text shown is padded to six digits.
    EXPECT_EQ(lista.tag(1).toString(), QStringLiteral("17"));
    // Sub-item n stands in column n + 1, so 1 is FECHA and 4 is FACTURADO.
    EXPECT_EQ(lista.subItem(1, 1), QStringLiteral("15/03/2026"));
    EXPECT_EQ(lista.subItem(1, 2), QStringLiteral("Igualas marzo"));
    EXPECT_EQ(lista.subItem(1, 3), QStringLiteral("1234,5"));
    EXPECT_EQ(lista.subItem(1, 4), QStringLiteral("SI"));
    EXPECT_TRUE(lista.isChecked(1));
    EXPECT_EQ(lista.subItem(2, 1), QString()) << "null";
    EXPECT_EQ(lista.subItem(2, 3), QStringLiteral("0,1"));
    EXPECT_EQ(lista.subItem(2, 4), QStringLiteral("NO"));
    EXPECT_EQ(lista.subItem(3, 3), QStringLiteral("-3"));
    EXPECT_EQ(lista.selectedRow(), 1);

    EXPECT_EQ(barra.minimum(), 0);
    // One step more than the three rows, and the bar ends full.
    EXPECT_EQ(barra.maximum(), 4);
    EXPECT_EQ(barra.value(), 4);
}

TEST_F(SqlList, CheckMarkFollowsTheLastFieldAndTheKeyColumnCanBeShown)
{
    billing::CargarListaDesdeSql(
        &lista, QStringLiteral("SELECT IdAlbaran, IdCliente, Nota FROM ALBARANES2026 ORDER BY 1"), 0,
        nullptr, 1, true, false);
    ASSERT_EQ(lista.columns(), 3);
    // The spare width is 8100 - 2300 - 300 = 5500, so column 1 comes to 6300; again the 1440
    // column is left out of the sum.
    EXPECT_NEAR(lista.columnWidthTwips(1), 800 + 8100 - (800 + 1500) - 300, 15)
        << "the first field as a shown counter; the spare width goes to column 1";
    EXPECT_NEAR(lista.columnWidthTwips(2), 1440, 15);
    EXPECT_EQ(lista.rowText(1), QStringLiteral("000017"));
    EXPECT_EQ(lista.subItem(1, 1), QStringLiteral("7"));
    // Nota decides the mark: '' leaves it off, while 'x' and null both set it.
    EXPECT_FALSE(lista.isChecked(1)) << "empty text";
    EXPECT_TRUE(lista.isChecked(2));
    EXPECT_TRUE(lista.isChecked(3)) << "null";
}

TEST_F(SqlList, EmptyResultFailingStatementAndKeptColumns)
{
    billing::CargarListaDesdeSql(&lista, kAlbaranes, 0, nullptr, 2, false, false);
    const int ancho = lista.columnWidthTwips(2);

    billing::CargarListaDesdeSql(&lista, kAlbaranes + QStringLiteral(" LIMIT 0"), 0, nullptr, 0,
                                 false, false);
    // The columns come from the statement's fields, so they are made even when no row follows.
    EXPECT_EQ(lista.columns(), 5);
    EXPECT_EQ(lista.rows(), 0);

    {
        test::AvisosDeCategoria avisos("zvk.widgets.lists");
        billing::CargarListaDesdeSql(&lista, QStringLiteral("SELECT * FROM NOEXISTE"), 0, nullptr, 0,
                                     false, false);
        // A failing statement empties the list, columns included, and leaves one warning in the
        // log instead of throwing.
        EXPECT_EQ(lista.columns(), 0);
        EXPECT_EQ(lista.rows(), 0);
        EXPECT_EQ(avisos.lineas, QStringList{QStringLiteral("warning: list not filled: no such table: NOEXISTE [1]")});
    }

    lista.addColumn(QStringLiteral("Número"), 900);
    lista.addColumn(QStringLiteral("Fecha"), ancho);
    // The last argument keeps the columns added by hand, with their headings and widths. The bare
    // list left by the failed statement is what makes them the only two.
    billing::CargarListaDesdeSql(&lista, kAlbaranes, 0, nullptr, 0, false, true);
    EXPECT_EQ(lista.columns(), 2);
    EXPECT_EQ(lista.heading(1), QStringLiteral("Número"));
    EXPECT_EQ(lista.columnWidthTwips(1), 900);
    EXPECT_EQ(lista.rows(), 3);
    EXPECT_EQ(lista.subItem(1, 4), QStringLiteral("SI")) << "the rows keep every field";
}

} // namespace
