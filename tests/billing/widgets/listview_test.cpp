/*
 * Exercises ListView, a tree widget used as a flat table whose rows and columns are counted from
 * 1, and the two helpers that search it and share out its width. Most tests start from the same
 * four rows, then change one thing and read it back through the list's own methods or through the
 * Qt item and model beneath. The search tests also need scripted message boxes, because a search
 * that finds nothing opens one.
 */
#include "billing/widgets/listfill.h"
#include "billing/widgets/listview.h"
#include "billing/data/programvalues.h"
#include "tests/support/scripted.h"

#include <gtest/gtest.h>

using billing::ListView;

namespace {

// Three columns and four rows: text, two shown sub-items and one beyond the last column.
void llenar(ListView &l)
{
    l.addColumn(QStringLiteral("CÓDIGO"), 800);
    l.addColumn(QStringLiteral("NOMBRE"), 1500);
    l.addColumn(QStringLiteral("CIUDAD"), 1500);
    // With three columns, sub-items 1 and 2 are shown and "oculto", the third, has no column to
    // appear in.
    l.addRow(QStringLiteral("000001"), {QStringLiteral("Garcia"), QStringLiteral("Huesca"), QStringLiteral("oculto")}, 1);
    l.addRow(QStringLiteral("000002"), {QStringLiteral("Pérez"), QStringLiteral("Teruel")}, 2);
    l.addRow(QStringLiteral("000003"), {QStringLiteral("Muñoz"), QStringLiteral("Zaragoza")}, 3);
    l.addRow(QStringLiteral("000004"), {QStringLiteral("Lopez"), QStringLiteral("Zaragoza")}, 4);
}

TEST(ListView, RowsCarryTagsCheckMarksAndSubItemsBeyondTheColumns)
{
    ListView l;
    llenar(l);
    EXPECT_EQ(l.columns(), 3);
    EXPECT_EQ(l.rows(), 4);
    EXPECT_EQ(l.heading(2), QStringLiteral("NOMBRE"));
    EXPECT_EQ(l.columnWidthTwips(1), 795); // whole pixels: 800 twips are 53 pixels
    EXPECT_EQ(l.rowText(3), QStringLiteral("000003"));
    EXPECT_EQ(l.subItem(1, 3), QStringLiteral("oculto"));
    EXPECT_EQ(l.subItemCount(1), 3);
    // Row 2 was given two sub-items; asking for a third yields an empty text.
    EXPECT_EQ(l.subItem(2, 3), QString());
    EXPECT_EQ(l.tag(4).toInt(), 4);

    EXPECT_FALSE(l.isChecked(2));
    l.setChecked(2, true);
    EXPECT_TRUE(l.isChecked(2));
    // The mark is stored apart from Qt's check state, so it can be set while no box is drawn.
    // Turning the boxes on shows the stored marks, and turning them off does not lose them.
    EXPECT_FALSE(l.row(2)->data(0, Qt::CheckStateRole).isValid()) << "no box without check boxes";
    l.setCheckboxes(true);
    EXPECT_TRUE(l.isChecked(2));
    EXPECT_EQ(l.row(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(l.row(1)->checkState(0), Qt::Unchecked);
    l.setCheckboxes(false);
    EXPECT_TRUE(l.isChecked(2));
    EXPECT_FALSE(l.isChecked(1));

    // 0 means that no row is selected, and selecting row 0 clears the selection.
    EXPECT_EQ(l.selectedRow(), 0);
    l.selectRow(3);
    EXPECT_EQ(l.selectedRow(), 3);
    l.selectRow(0);
    EXPECT_EQ(l.selectedRow(), 0);

    l.setColumnWidthTwips(2, 0);
    EXPECT_EQ(l.columnWidthTwips(2), 0) << "a zero width hides the column";
    l.setColumnAlignment(3, Qt::AlignRight);
    EXPECT_EQ(l.columnAlignment(3), Qt::AlignRight);
}

TEST(ListView, ACopiedRowKeepsItsTextsTagMarkAndColours)
{
    ListView l;
    llenar(l);
    l.setChecked(1, true);
    l.row(1)->setForeground(1, Qt::red);
    ListView copia;
    copia.addRows({l.row(1)->clone()});
    EXPECT_EQ(copia.rowText(1), QStringLiteral("000001"));
    EXPECT_EQ(copia.subItem(1, 3), QStringLiteral("oculto"));
    EXPECT_EQ(copia.subItemCount(1), 3);
    // The row's own text counts here too: 1 + 3 sub-items = 4.
    EXPECT_EQ(ListView::itemColumnCount(copia.row(1)), 4);
    EXPECT_EQ(copia.tag(1).toInt(), 1);
    EXPECT_TRUE(copia.isChecked(1));
    EXPECT_EQ(copia.row(1)->foreground(1).color(), QColor(Qt::red));
}

TEST(ListView, AChangedTextReachesTheViewAndItsSignal)
{
    ListView l;
    llenar(l);
    int cambios = 0;
    // Connected after the fill, so the counter starts from the first edit.
    QObject::connect(&l, &QTreeWidget::itemChanged, [&](QTreeWidgetItem *, int) { ++cambios; });
    l.setSubItem(2, 1, QStringLiteral("Pérez Gil"));
    // The model counts from 0: its index (1, 1) is row 2, sub-item 1.
    EXPECT_EQ(l.model()->data(l.model()->index(1, 1)).toString(), QStringLiteral("Pérez Gil"));
    EXPECT_EQ(cambios, 1);
    l.setSubItem(2, 1, QStringLiteral("Pérez Gil"));
    EXPECT_EQ(cambios, 1) << "the same text again changes nothing";
    l.setSubItem(2, 5, QStringLiteral("más allá"));
    EXPECT_EQ(l.subItem(2, 5), QStringLiteral("más allá"));
    // Writing sub-item 5 of a row that had two lengthens it to five; the ones skipped read as
    // empty.
    EXPECT_EQ(l.subItemCount(2), 5);
    EXPECT_EQ(l.subItem(2, 4), QString());
}

TEST(ListView, SortedListKeepsItsOrderWhenRowsAreAdded)
{
    ListView l;
    llenar(l);
    // Sort keys count from 1 as well, so 2 is NOMBRE, which is sub-item 1.
    l.setSortKey(2);
    l.setSortOrder(Qt::DescendingOrder);
    l.setSorted(true);
    EXPECT_EQ(l.subItem(1, 1), QStringLiteral("Pérez"));
    l.addRow(QStringLiteral("000005"), {QStringLiteral("Sanz")});
    // Sanz comes before Pérez in descending order, so the new row goes to the top and not to the
    // end.
    EXPECT_EQ(l.subItem(1, 1), QStringLiteral("Sanz"));
    EXPECT_EQ(l.subItem(5, 1), QStringLiteral("Garcia"));
}

TEST(ListView, SortsInSpanishOrderWithoutRegardToCase)
{
    ListView l;
    l.addColumn(QStringLiteral("NOMBRE"));
    // Picked so that an order by character code would fail: it would put capitals before small
    // letters and Á and Ñ after Z. In Spanish Á sorts with A, and Ñ is a letter between N and O,
    // hence Muno before muñoz and Ñandú before Oca.
    for (const char *nombre : {"ZAPATA", "Ñandú", "muñoz", "Álvarez", "MURIEL", "Muno", "alba", "Oca"})
        l.addRow(QString::fromUtf8(nombre));
    const auto orden = [&l] {
        QStringList nombres;
        for (int r = 1; r <= l.rows(); ++r)
            nombres << l.rowText(r);
        return nombres.join(QLatin1Char(' ')).toStdString();
    };
    // No key or order has been set, so this also checks the defaults: first column, ascending.
    l.setSorted(true);
    EXPECT_EQ(orden(), "alba Álvarez Muno muñoz MURIEL Ñandú Oca ZAPATA");
    l.setSortOrder(Qt::DescendingOrder);
    EXPECT_EQ(orden(), "ZAPATA Oca Ñandú MURIEL muñoz Muno Álvarez alba");
}

class BuscarEnListaTest : public test::ScriptedTest {};

TEST_F(BuscarEnListaTest, FindsInLaterColumnsContinuesBelowAndReportsTheEnd)
{
    ListView l;
    llenar(l);
    QString texto = QStringLiteral("zaragoza");
    // The last argument true searches from the first row; false goes on below the selected one.
    // The text is turned to capitals in the caller's variable.
    EXPECT_EQ(billing::BuscarEnLista(&l, texto, true), 3) << "found in the third column";
    EXPECT_EQ(texto, QStringLiteral("ZARAGOZA"));
    EXPECT_EQ(l.selectedRow(), 0) << "the caller selects the row";

    l.selectRow(3);
    EXPECT_EQ(billing::BuscarEnLista(&l, texto, false), 4);

    // Set here to see that a search which runs out clears the shared text along with the caller's.
    billing::TextoBuscado = QStringLiteral("ZARAGOZA");
    l.selectRow(4);
    test::messageBoxes().expect(QStringLiteral("No se encontraron mas equivalencias de ZARAGOZA."));
    EXPECT_EQ(billing::BuscarEnLista(&l, texto, false), -1);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Buscando"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    // After the message the selection goes back to the first row.
    EXPECT_EQ(l.selectedRow(), 1);
    EXPECT_TRUE(texto.isEmpty());
    EXPECT_TRUE(billing::TextoBuscado.isEmpty());

    // Only the shown sub-items count; an empty text matches every row.
    QString oculto = QStringLiteral("oculto");
    test::messageBoxes().expect(QStringLiteral("No se encontraron mas equivalencias de OCULTO."));
    EXPECT_EQ(billing::BuscarEnLista(&l, oculto, true), -1);
    QString vacio;
    l.selectRow(1);
    // Starting below row 1, the first match for an empty text is the very next row.
    EXPECT_EQ(billing::BuscarEnLista(&l, vacio, false), 2);
}

TEST_F(BuscarEnListaTest, EmptyListHasItsOwnMessage)
{
    ListView l;
    l.addColumn(QStringLiteral("A"));
    QString texto = QStringLiteral("x");
    // The message leaves out the search text when the list has no rows.
    test::messageBoxes().expect(QStringLiteral("No se encontraron mas equivalencias en la lista."));
    EXPECT_EQ(billing::BuscarEnLista(&l, texto, true), -1);
    EXPECT_TRUE(texto.isEmpty());
}

TEST(AjustarUltimaColumna, ThirdColumnTakesTheWidthLeftButTheFourth)
{
    ListView l;
    l.resize(400, 200); // 6000 twips
    l.addColumn(QStringLiteral("A"), 900);
    l.addColumn(QStringLiteral("B"), 1500);
    l.addColumn(QStringLiteral("C"), 600);
    l.addColumn(QStringLiteral("D"), 2400);
    billing::AjustarUltimaColumna(&l);
    // The third column's old 600 is counted in the sum but the fourth's 2400 is not: 6000 - 3000 -
    // 350 = 2650, before rounding to pixels.
    EXPECT_NEAR(l.columnWidthTwips(3), 6000 - (900 + 1500 + 600) - 350, 15); // whole pixels

    // Now the first two columns alone exceed the 6000 available, so the width left would be
    // negative.
    l.setColumnWidthTwips(2, 6000);
    const int antes = l.columnWidthTwips(3);
    billing::AjustarUltimaColumna(&l);
    EXPECT_EQ(l.columnWidthTwips(3), antes) << "no room: nothing changes";
}

} // namespace
