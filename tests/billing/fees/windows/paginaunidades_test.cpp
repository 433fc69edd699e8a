// The units page in the real client window, driven by keys over a real SQLite file with the
// unit rows of several link codes, checked with sqlite3: the client's rows, the search, the
// commands with an empty table and with other clients' rows only, the new row of a client
// with and without a link code, the refused values, the deletion and a row gone meanwhile.
#include "billing/fees/windows/paginaunidades.h"

#include "billing/fees/windows/modelounidades.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/widgets/controladorregistros.h"
#include "billing/widgets/mandosregistro.h"
#include "billing/widgets/partesregistro.h"
#include "tests/billing/clients/windows/ventanaclientes.h"
#include "tests/support/scripted.h"

#include <QAction>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;
using billing::ModeloUnidades;
using billing::PaginaUnidades;

// The deletion question is kept in one place because the deletion test expects it twice, answered
// first with No and then with Yes; the line break in it is part of the text compared.
const QString kBorrar = QStringLiteral("Va a eliminar el detalle de unidades seleccionado\n¿Confirma la acción?");

// Drives the units page through the window and looks at it from two sides: lista() reads what the
// page shows and filas() what the file holds. Rows are put in or taken out by SQL behind the page,
// so a test can tell what was displayed from what was really stored.
class Unidades : public test::VentanaClientes {
protected:
    void SetUp() override
    {
        VentanaClientes::SetUp();
        billing::RegistrarDatosFacturacion();
        // The two clients cover both states of the link field: Ana holds two codes in one
        // comma-separated text, Berta holds NULL. The number 42 is chosen apart from 1 so that a
        // code made from it, 000042, cannot be confused with Ana's.
        datos(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, CodZVK) VALUES (1, 'Ana', '000012,000034'), "
                             "(42, 'Berta', NULL);"));
    }
    // The values are pasted into the statement, so an apostrophe in one would break it. The units
    // go in without quotes, as a number with a decimal point ("2.5"), while the other three are
    // quoted and keep their leading zeros.
    void unidad(const char *clave, const char *periodo, const char *enlace, const char *unidades)
    {
        datos(QStringLiteral("INSERT INTO UNIDADES (CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES) "
                             "VALUES ('%1', '%2', '%3', %4);")
                  .arg(QString::fromUtf8(clave), QString::fromUtf8(periodo), QString::fromUtf8(enlace),
                       QString::fromUtf8(unidades)));
    }
    // Opens the window on the client of list row `fila` and enters the units page.
    void abrirUnidades(int fila = 1)
    {
        abrir();
        // The first client is the one shown on opening, so only the other rows need a click before
        // the page is entered.
        if (fila != 1)
            clic(fila);
        v->SeleccionarPagina(pc::Unidades);
        QCoreApplication::processEvents();
    }
    // Goes to the client's record page and back, so that the units page is entered afresh after
    // rows were inserted behind it.
    void reentrar()
    {
        v->SeleccionarPagina(pc::Ficha);
        v->SeleccionarPagina(pc::Unidades);
        QCoreApplication::processEvents();
    }
    PaginaUnidades &pag() const { return *dynamic_cast<PaginaUnidades *>(v->pagina(pc::Unidades)); }
    QLineEdit *caja(int i) const { return pag().Modelo().txtUnidades[size_t(i)]; }
    int pestana() const { return pag().SSTabUnidades->currentIndex(); }
    // Gives one text per visible row, such as "ACTAUT|202401|000012|2,5": the row's own text and
    // then its sub-items 1 to 3. Rows count from 1. Units appear as displayed, with a decimal
    // comma, whereas filas() gives the stored point.
    QStringList lista() const
    {
        QStringList r;
        for (int i = 1; i <= pag().ListViewUnidades->rows(); ++i) {
            QStringList c{pag().ListViewUnidades->rowText(i)};
            for (int s = 1; s <= 3; ++s)
                c << pag().ListViewUnidades->subItem(i, s);
            r << c.join(u'|');
        }
        return r;
    }
    bool boton(const char *clave) const
    {
        return billing::BotonDe(pag().ToolbarUnidades, QString::fromUtf8(clave))->isEnabled();
    }
    void pulsarBarra(const char *clave) { billing::BotonDe(pag().ToolbarUnidades, QString::fromUtf8(clave))->trigger(); }
    // The previous search is selected before typing, so the new text replaces it instead of being
    // added to its end.
    void buscar(const QString &texto)
    {
        enfocar(pag().TxtBusquedaListViewUnidades);
        pag().TxtBusquedaListViewUnidades->selectAll();
        escribir(texto);
    }
    // Types over the selected old value with real keys. An empty text types nothing and would
    // leave the old value in place, which is why the refused-values test clears the box itself.
    void rellenar(int i, const QString &texto)
    {
        enfocar(caja(i));
        caja(i)->selectAll();
        escribir(texto);
    }
    // Ordering by ID gives the rows in the order they were inserted. A NULL in one of the columns
    // would turn its whole line into NULL, because || passes it on.
    QString filas() const
    {
        return sqlite(QStringLiteral("SELECT CLAVE || '|' || PERIODOYYYYMM || '|' || EMPRESAZVK || '|' || UNIDADES "
                                     "FROM UNIDADES ORDER BY ID"));
    }
};

TEST_F(Unidades, TheClientSeesExactlyTheRowsOfItsLinkCodes)
{
    unidad("ACTAUT", "202401", "000012", "2.5");
    unidad("NOMINA", "202312", "000034", "2024");
    // The next three rows are near misses that must stay hidden: "0001" is only the start of
    // 000012, "34" is 000034 without its zeros, and the last has an empty code. Codes have to
    // match whole.
    unidad("IVA", "202312", "0001", "1");
    unidad("IVA", "202312", "34", "1");
    unidad("IVA", "202312", "", "1");
    unidad("IVA", "202312", "000012", "1");
    abrirUnidades();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Unidades de facturación de Ana"));
    EXPECT_EQ(pestana(), 0);
    EXPECT_EQ(pag().ListViewUnidades->heading(2), QStringLiteral("PeriodoYYYYMM"));
    // The rows come in the order of insertion, not sorted by key or period, and the stored 2.5 is
    // shown as 2,5.
    EXPECT_EQ(lista(), QStringList({"ACTAUT|202401|000012|2,5", "NOMINA|202312|000034|2024", "IVA|202312|000012|1"}));
    // The search looks for a part of the displayed text in the columns, without regard to case.
    // "2024" finds the period 202401 in one row and the units 2024 in another; "2,5" matches only
    // because the comma form is searched; "0001" matches inside 000012.
    const struct {
        const char *busqueda;
        QStringList filas;
    } casos[] = {
        {"2024", {"ACTAUT|202401|000012|2,5", "NOMINA|202312|000034|2024"}},
        {"act", {"ACTAUT|202401|000012|2,5"}},
        {"2,5", {"ACTAUT|202401|000012|2,5"}},
        {"0034", {"NOMINA|202312|000034|2024"}},
        {"0001", {"ACTAUT|202401|000012|2,5", "IVA|202312|000012|1"}},
        {"x", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.busqueda);
        buscar(QString::fromUtf8(c.busqueda));
        EXPECT_EQ(lista(), c.filas);
    }
    // "+" is the new-row key: typed into the box it leaves it empty and the list unfiltered.
    buscar(QStringLiteral("+"));
    EXPECT_EQ(pag().TxtBusquedaListViewUnidades->text(), QString());
    EXPECT_EQ(lista().size(), 3);
    EXPECT_EQ(pestana(), 0);
}

TEST_F(Unidades, TheCommandsFollowTheWholeTableNotTheClientsRows)
{
    abrirUnidades();
    EXPECT_FALSE(pag().SSTabUnidades->isTabEnabled(1)) << "empty table";
    EXPECT_FALSE(boton("ELIMINAR"));
    EXPECT_FALSE(boton("GRABAR"));
    EXPECT_TRUE(boton("NUEVO"));

    // Code 000099 belongs to neither client. The row therefore leaves Ana's list empty but makes
    // the table non-empty, which is enough to enable the second tab and the delete command.
    unidad("ACT", "202401", "000099", "1");
    reentrar();
    EXPECT_TRUE(lista().isEmpty()) << "another client's row only";
    EXPECT_TRUE(pag().SSTabUnidades->isTabEnabled(1));
    EXPECT_TRUE(boton("ELIMINAR"));
    // Nothing selected: nothing asked, nothing deleted.
    pulsarBarra("ELIMINAR");
    EXPECT_EQ(filas(), QStringLiteral("ACT|202401|000099|1"));
}

TEST_F(Unidades, NuevoGivesAClientWithoutALinkCodeItsOwnCodeAndItsRowsAppear)
{
    // The row already carries 000042 before Berta has any code, so it stays hidden at first and
    // has to show up in her list once the code is given to her.
    unidad("ACT", "202401", "000042", "5");
    abrirUnidades(2);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Unidades de facturación de Berta"));
    EXPECT_TRUE(lista().isEmpty());
    tecla(Qt::Key_Plus, Qt::KeypadModifier);
    // The code is the client's number padded to six digits, 42 giving 000042. It is in the table
    // as soon as the new row is opened, before the row itself is saved.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT CodZVK FROM CLIENTES WHERE IdCliente = 42")), QStringLiteral("000042"));
    EXPECT_EQ(ficha().Texto(8), QStringLiteral("000042"));
    ASSERT_EQ(pestana(), 1);
    EXPECT_EQ(caja(ModeloUnidades::kEnlace)->text(), QStringLiteral("000042"));
    EXPECT_EQ(caja(ModeloUnidades::kClave)->text(), QString());
    EXPECT_TRUE(caja(ModeloUnidades::kClave)->hasFocus());
    // The proposed link code does not count as a change: saving becomes possible only when
    // something is typed.
    EXPECT_FALSE(grabarActivo());
    escribir(QStringLiteral("NOM"));
    EXPECT_TRUE(grabarActivo());
    EXPECT_TRUE(boton("GRABAR"));
    rellenar(ModeloUnidades::kPeriodo, QStringLiteral("202402"));
    // Typed with a comma, the value must reach the table as 3.5 and return to the list as 3,5.
    rellenar(ModeloUnidades::kUnidades, QStringLiteral("3,5"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(pestana(), 0);
    EXPECT_FALSE(grabarActivo());
    EXPECT_EQ(filas(), QStringLiteral("ACT|202401|000042|5\nNOM|202402|000042|3.5"));
    EXPECT_EQ(lista(), QStringList({"ACT|202401|000042|5", "NOM|202402|000042|3,5"}));
}

TEST_F(Unidades, NuevoDuringANewClientSavesItUnderItsOwnCode)
{
    abrirUnidades();
    v->SeleccionarPagina(pc::Ficha);
    pulsar("AÑADIR");
    // The highest client number in the table is 42, so the new client gets 43.
    ASSERT_EQ(ficha().Texto(0), QStringLiteral("43"));
    ficha().PonerTexto(1, QStringLiteral("Carmen"));
    // The question is answered with No, and after the new-row key the client is still found in the
    // table as Carmen with code 000043. The answer has to be scripted before the page change that
    // brings up the box.
    test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios realizados?"), ui::vbNo);
    v->SeleccionarPagina(pc::Unidades);
    tecla(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT nombre || '|' || CodZVK FROM CLIENTES WHERE IdCliente = 43")),
              QStringLiteral("Carmen|000043"));
    EXPECT_EQ(v->PaginaActual(), pc::Unidades);
    ASSERT_EQ(pestana(), 1);
    EXPECT_EQ(caja(ModeloUnidades::kEnlace)->text(), QStringLiteral("000043"));
}

TEST_F(Unidades, NuevoProposesTheClientsFirstLinkCode)
{
    unidad("ACT", "202401", "000012", "1");
    abrirUnidades();
    // The window's new-row key, also from the list, where "+" is no search text.
    enfocar(pag().ListViewUnidades);
    tecla(Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_EQ(pestana(), 1);
    EXPECT_EQ(caja(ModeloUnidades::kEnlace)->text(), QStringLiteral("000012"));
    EXPECT_EQ(pag().TxtBusquedaListViewUnidades->text(), QString());
    // A client that already has codes keeps them untouched; of the two, only the first is
    // proposed.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT CodZVK FROM CLIENTES WHERE IdCliente = 1")), QStringLiteral("000012,000034"));
}

TEST_F(Unidades, RefusedValuesAreToldAndWriteNothing)
{
    // Each case replaces one valid value with a bad one. "2024011" has seven characters against
    // the limit of six, and the last case is the kind of list that a client may hold but a single
    // row may not.
    const struct {
        int caja;
        const char *texto;
        const char *mensaje;
    } casos[] = {
        {ModeloUnidades::kUnidades, "", "Las unidades han de ser un número, con coma decimal (por ejemplo 12,5)."},
        {ModeloUnidades::kUnidades, "doce", "Las unidades han de ser un número, con coma decimal (por ejemplo 12,5)."},
        {ModeloUnidades::kPeriodo, "2024011", "El periodo no puede tener más de 6 caracteres."},
        {ModeloUnidades::kEnlace, "000012,000034", "El código de enlace ha de ser uno solo: no puede contener comas."},
    };
    abrirUnidades();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        pulsarBarra("NUEVO");
        // The other fields get valid values first, so the refusal can come only from the value
        // under test. The link box keeps the code proposed for the new row unless the case itself
        // changes it.
        rellenar(ModeloUnidades::kClave, QStringLiteral("ACT"));
        rellenar(ModeloUnidades::kPeriodo, QStringLiteral("202401"));
        rellenar(ModeloUnidades::kUnidades, QStringLiteral("1"));
        rellenar(c.caja, QString::fromUtf8(c.texto));
        if (!*c.texto)
            caja(c.caja)->clear();
        test::messageBoxes().expect(QString::fromUtf8(c.mensaje));
        pulsarBarra("GRABAR");
        // After a refusal the page stays on the entry tab and the table is still empty.
        EXPECT_EQ(pestana(), 1);
        EXPECT_EQ(filas(), QString());
    }
}

TEST_F(Unidades, DeletingAsksAndARowGoneMeanwhileIsNotWrittenAgain)
{
    unidad("ACT", "202401", "000012", "1");
    unidad("NOM", "202401", "000034", "2");
    abrirUnidades();
    enfocar(pag().ListViewUnidades);
    pag().ListViewUnidades->selectRow(2);
    test::messageBoxes().expect(kBorrar, ui::vbNo);
    pulsarBarra("ELIMINAR");
    EXPECT_EQ(filas(), QStringLiteral("ACT|202401|000012|1\nNOM|202401|000034|2"));
    // The row is selected again after the No, so that the second attempt has a selection to
    // delete.
    pag().ListViewUnidades->selectRow(2);
    test::messageBoxes().expect(kBorrar, ui::vbYes);
    pulsarBarra("ELIMINAR");
    EXPECT_EQ(filas(), QStringLiteral("ACT|202401|000012|1"));
    // The space at the end of the title is part of what is compared.
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Borrar unidad "));

    // Opened, then deleted elsewhere (or billed), then saved.
    enfocar(pag().ListViewUnidades);
    pag().ListViewUnidades->selectRow(1);
    tecla(Qt::Key_Return);
    ASSERT_EQ(pestana(), 1);
    EXPECT_EQ(caja(ModeloUnidades::kUnidades)->text(), QStringLiteral("1"));
    EXPECT_TRUE(caja(ModeloUnidades::kPeriodo)->hasFocus());
    // The row vanishes while its values are still open in the boxes. Saving must then tell the
    // user and return to the emptied list, not insert the row a second time.
    datos(QStringLiteral("DELETE FROM UNIDADES;"));
    rellenar(ModeloUnidades::kUnidades, QStringLiteral("9"));
    test::messageBoxes().expect(
        QStringLiteral("El detalle de unidades ya no existe (se ha eliminado o facturado): no se ha grabado."));
    tecla(Qt::Key_F9);
    EXPECT_EQ(filas(), QString());
    EXPECT_EQ(pestana(), 0);
    EXPECT_TRUE(lista().isEmpty());
}

TEST_F(Unidades, TheLayoutBlockFollowsTheWindow)
{
    abrirUnidades();
    billing::ModeloTwips &g = v->Twips();
    // Two sizes are tried because the distances have to hold after each resize; positions fixed
    // for one size would fail at the other.
    for (const QSize &tamano : {QSize(900, 600), QSize(1200, 800)}) {
        v->resize(tamano);
        QCoreApplication::processEvents();
        SCOPED_TRACE(tamano.width());
        const auto &lista = g[pag().ListViewUnidades];
        const auto &busqueda = g[pag().TxtBusquedaListViewUnidades];
        const auto &lupa = g[pag().verLupa];
        const auto &titulo = g[pag().Label18];
        // The right edges of the magnifier and the title coincide, the search box ends 60 units
        // before the magnifier, and the list ends 60 above the search box.
        EXPECT_EQ(lupa.Left() + lupa.Width(), titulo.Left() + titulo.Width());
        EXPECT_EQ(busqueda.Left() + busqueda.Width() + 60, lupa.Left());
        EXPECT_EQ(busqueda.Top(), lupa.Top());
        EXPECT_EQ(lista.Top() + lista.Height() + 60, busqueda.Top());
        EXPECT_EQ(lista.Width(), g[pag().SSTabUnidades].Width() - 240);
        EXPECT_EQ(g[caja(ModeloUnidades::kPeriodo)].Width(), g[pag().SSTabUnidades].Width() - 1260);
    }
}

} // namespace
