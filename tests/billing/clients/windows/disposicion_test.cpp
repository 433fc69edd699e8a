// The client window's layout on the real window: the pass at sizes above and below the
// minimum, computed here from W, H and P for a sample of the controls of every page built
// (hidden ones included), in the model and on the widgets; the splitter; a minimised window;
// stretched columns that do not fit.
#include "tests/billing/clients/windows/disposicionclientes.h"
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "billing/cases/windows/registroexpedientes.h"
#include "billing/clients/windows/listadocumentos.h"
#include "billing/clients/windows/paginacontactos.h"
#include "billing/clients/windows/paginanotas.h"
#include "billing/fees/windows/registrodatosfacturacion.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;

class Disposicion : public test::VentanaClientes {
protected:
    std::optional<test::DisposicionClientes> d;

    // Every page the suite builds, its own and those of the other subsystems.
    void SetUp() override
    {
        test::VentanaClientes::SetUp();
        billing::RegistrarDatosFacturacion();
        billing::RegistrarExpedientes();
    }

    void abrirVentana()
    {
        clientes(2);
        datos(QStringLiteral("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Descripcion, Numero) VALUES "
                             "(1, 'T', 'Oficina', '976 11')"));
        abrir();
        d.emplace(v);
    }
    template <class T = QWidget> T *control(const char *nombre) const
    {
        T *w = v->findChild<T *>(QString::fromUtf8(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    billing::ListView *lista(const char *nombre) const { return control<billing::ListView>(nombre); }
    billing::PaginaContactos &contactos() const
    {
        return *dynamic_cast<billing::PaginaContactos *>(v->pagina(pc::Contacto));
    }
    billing::PaginaNotas &notas() const { return *dynamic_cast<billing::PaginaNotas *>(v->pagina(pc::Notas)); }
    // A column's width as the list shows it, and a width in twips as it would show.
    static int columna(billing::ListView *l, int c) { return l->header()->sectionSize(c - 1); }
    static int px(int twips) { return ui::twipsToPixelsX(twips); }

    // What a control's box must hold at the window's measures.
    struct Regla {
        const char *control;
        char propiedad; // 'L'eft, 'T'op, 'W'idth, 'H'eight
        std::function<int(const billing::MedidasVentana &)> valor;
    };
    std::vector<Regla> reglas() const
    {
        using M = billing::MedidasVentana;
        return {
            {"imgSplitter", 'H', [](const M &m) { return m.H - 420; }},
            {"picSplitter", 'H', [](const M &m) { return m.H - 420; }},
            {"picSplitter", 'T', [](const M &) { return 420; }},
            {"StabClientes", 'W', [](const M &m) { return m.W - m.P - 300; }},
            {"StabClientes", 'H', [](const M &m) { return m.H - 1300; }},
            {"StabClientes", 'L', [](const M &m) { return m.P + 150; }},
            {"stabDocumentos", 'L', [](const M &m) { return m.P + 150; }},
            {"stabDocumentos", 'T', [](const M &) { return 360; }},
            {"stabDocumentos", 'W', [](const M &m) { return m.W - m.P - 300; }},
            {"stabDocumentos", 'H', [](const M &m) { return m.H - 1300 + 400; }},
            {"lblDocumentosCliente", 'W', [](const M &m) { return m.W - m.P - 600; }},
            {"LvDocumentos", 'W', [](const M &m) { return m.W - m.P - 600; }},
            {"LvDocumentos", 'H', [](const M &m) { return m.H - 1300 + 400 - 1280; }},
            {"Frame3", 'H', [](const M &m) { return m.H - 1300 - 4400; }},
            {"lv_info", 'H', [](const M &m) { return m.H - 1300 - 4850; }},
            {"lvcontactos", 'W', [](const M &m) { return m.W - m.P - 6990; }},
            {"lvcontactos", 'H', [](const M &m) { return m.H - 1300 - 4650; }},
            {"Label1_9", 'W', [](const M &m) { return m.W - m.P - 6990; }},
            {"Frame1", 'W', [](const M &m) { return m.W - m.P - 510; }},
            {"txt1", 'W', [](const M &m) { return m.W - m.P - 1700; }},
            {"Label1_1", 'W', [](const M &m) { return m.W - m.P - 1700; }},
            {"txt2", 'W', [](const M &m) { return m.W - m.P - 730; }},
            {"Label1_5", 'W', [](const M &m) { return m.W - m.P - 5055; }},
            {"txt5", 'W', [](const M &m) { return m.W - m.P - 5055; }},
            {"Label1_16", 'W', [](const M &m) { return m.W - m.P - 510 - 8700 - 110; }},
            {"Label1_16", 'L', [](const M &) { return 8700; }},
            {"txt8", 'W', [](const M &m) { return m.W - m.P - 510 - 8700 - 110; }},
            // The notes stand right of options as wide as their captions.
            {"txt14", 'W', [](const M &m) { return m.W - m.P - 3310; }},
            {"Label1_14", 'W', [](const M &m) { return m.W - m.P - 3310; }},
            {"lvClientes", 'H', [](const M &m) { return m.H - 1170 - 285; }},
            {"lvClientes", 'W', [](const M &m) { return m.P; }},
            {"TxtBuscaClientes", 'T', [](const M &m) { return m.H - 910 - 285; }},
            {"lblBuscaClientes", 'T', [](const M &m) { return m.H - 910 - 255; }},
            {"Label5", 'W', [](const M &m) { return m.W - m.P - 600; }},
            {"ListView1", 'W', [](const M &m) { return m.W - m.P - 600; }},
            {"ListView1", 'H', [](const M &m) { return m.H - 1300 - 1100; }},
            {"FraDatosTele", 'W', [](const M &m) { return m.W - m.P - 600; }},
            {"FraDatosTele", 'T', [](const M &m) { return m.H - 1300 - 2600; }},
            {"ToolTelefonos", 'L', [this](const M &m) { return m.W - m.P - 300 - (*d)[contactos().ToolTelefonos].Width() - 120; }},
            {"TxtNotas", 'W', [](const M &m) { return m.W - m.P - 300 - 400; }},
            {"TxtNotas", 'H', [](const M &m) { return m.H - 1300 - 800; }},
            {"Label9", 'W', [](const M &m) { return m.W - m.P - 300 - 440; }},
            // The fees page.
            {"SSTabHonorarios", 'W', [](const M &m) { return m.W - m.P - 300 - 120; }},
            {"SSTabHonorarios", 'H', [](const M &m) { return m.H - 1300 - 480; }},
            {"Flex", 'W', [](const M &m) { return m.W - m.P - 300 - 240; }},
            {"Flex", 'H', [](const M &m) { return m.H - 1300 - 480 - 660 - 500; }},
            {"ToolbarHonorarios", 'L',
             [this](const M &m) { return m.W - m.P - 300 - 120 - (*d)[control("ToolbarHonorarios")].Width() - 120; }},
            {"Label3", 'W', [](const M &m) { return m.W - m.P - 300 - 120 - 240; }},
            // The delivery-notes page.
            {"LvAlbaran", 'W', [](const M &m) { return m.W - m.P - 550 - 300; }},
            {"LvAlbaran", 'H', [](const M &m) { return m.H - 1300 - 1200 - 750; }},
            {"Label1Alba", 'W', [](const M &m) { return m.W - m.P - 550 - 300; }},
            {"Label22", 'L', [](const M &m) { return 120 + m.W - m.P - 550 - 300 - 4635; }},
            {"ToolbarAlba", 'L',
             [this](const M &m) { return m.W - m.P - 300 - (*d)[control("ToolbarAlba")].Width() - 120; }},
            // The payments page.
            {"PicEntregas", 'T', [](const M &m) { return m.H - 1300 - 1720; }},
            {"PicEntregas", 'W', [](const M &m) { return m.W - m.P - 600; }},
            {"LvEntregasCuenta", 'H', [](const M &m) { return m.H - 1300 - 1100; }},
            {"ToolEntregas", 'L',
             [this](const M &m) { return m.W - m.P - 300 - (*d)[control("ToolEntregas")].Width() - 120; }},
            // The invoices page.
            {"PictureFacturas", 'W', [](const M &m) { return m.W - m.P - 300 - 360; }},
            {"PictureFacturas", 'H', [](const M &m) { return m.H - 1300 - 750; }},
            {"PictureFacturas", 'L', [](const M &) { return 60; }},
            {"ListViewFacturas", 'H', [](const M &m) { return m.H - 1300 - 750 - 240; }},
            // The units page: the magnifier ends at the list caption's right edge, the search
            // box fills the line to its left, the list ends 60 above it.
            {"SSTabUnidades", 'W', [](const M &m) { return m.W - m.P - 300 - 360; }},
            {"verLupa", 'T', [](const M &m) { return m.H - 1300 - 720 - 60 - 360 - 300 - 240; }},
            {"verLupa", 'L', [](const M &m) { return 120 + m.W - m.P - 300 - 360 - 240 - 240; }},
            {"TxtBusquedaListViewUnidades", 'T', [](const M &m) { return m.H - 1300 - 720 - 60 - 360 - 300 - 240; }},
            {"TxtBusquedaListViewUnidades", 'W', [](const M &m) { return m.W - m.P - 300 - 360 - 240 - 240 - 60; }},
            {"ListViewUnidades", 'H',
             [](const M &m) { return m.H - 1300 - 720 - 60 - 360 - 300 - 240 - 60 - 360; }},
            {"ToolbarUnidades", 'L',
             [this](const M &m) { return m.W - m.P - 300 - (*d)[control("ToolbarUnidades")].Width() - 120; }},
            // The obligations and case-file pages.
            {"StabObliga", 'H', [](const M &m) { return m.H - 1300 - 850; }},
            {"StabObliga", 'W', [](const M &m) { return m.W - m.P - 600; }},
            {"LvEx", 'W', [](const M &m) { return m.W - m.P - 850; }},
        };
    }
    static int leer(const QRect &c, char p)
    {
        return p == 'L' ? c.left() : p == 'T' ? c.top() : p == 'W' ? c.width() : c.height();
    }
    // Every rule at the measures the window has now, on the model and the widgets; a size that
    // comes out negative keeps what it was `antes`.
    void comprobarReglas(const std::map<const QWidget *, QRect> &antes)
    {
        const billing::MedidasVentana m = d->Medidas();
        for (const Regla &r : reglas()) {
            QWidget *w = control(r.control);
            if (!w)
                continue;
            int esperado = r.valor(m);
            if (esperado < 0 && (r.propiedad == 'W' || r.propiedad == 'H'))
                esperado = leer(antes.at(w), r.propiedad);
            EXPECT_EQ(leer((*d)[w].Caja(), r.propiedad), esperado)
                << r.control << " " << r.propiedad << " at " << m.W << " x " << m.H << ", P " << m.P;
            EXPECT_TRUE(d->EnPantalla(w));
        }
        // The right-anchored toolbar keeps its own width: its design one, or what its buttons need.
        EXPECT_GE((*d)[contactos().ToolTelefonos].Width(), 1095);
        // The stretched columns.
        billing::ListView *docs = lista("LvDocumentos");
        EXPECT_EQ(columna(docs, 1), px((*d)[docs].Width() - docs->columnWidthTwips(2) - docs->columnWidthTwips(3) - 300));
        billing::ListView *clientes = lista("lvClientes");
        EXPECT_EQ(columna(clientes, 2), px((*d)[clientes].Width() - 300 - clientes->columnWidthTwips(1)));
        billing::ListView *l1 = contactos().ListView1;
        EXPECT_EQ(columna(l1, 2), px((*d)[l1].Width() - l1->columnWidthTwips(1) - l1->columnWidthTwips(3) - 400));
        // (Where that comes out negative, near the minimum width, the step is skipped.)
        billing::ListView *resumen = lista("lvcontactos");
        if (const int queda = (*d)[resumen].Width() - resumen->columnWidthTwips(1) - 350; queda >= 0)
            EXPECT_EQ(columna(resumen, 2), px(queda));
        billing::ListView *albaranes = lista("LvAlbaran");
        int fijas = 0;
        for (int c : {1, 2, 4, 5})
            fijas += albaranes->columnWidthTwips(c);
        EXPECT_EQ(columna(albaranes, 3), px((*d)[albaranes].Width() - fijas - 400));
        billing::ListView *entregas = lista("LvEntregasCuenta");
        EXPECT_EQ(columna(entregas, 2),
                  px((*d)[entregas].Width() - entregas->columnWidthTwips(1) - entregas->columnWidthTwips(3) - 400));
        // The grid's concept column (its columns counted from 0): a whole number of twips
        // beside the due and amount columns of 400 and 1000.
        auto *flex = control<QTableWidget>("Flex");
        EXPECT_EQ(flex->horizontalHeader()->sectionSize(1), px((*d)[flex].Width() - 400 - 1000 - 350));
    }
    std::vector<QWidget *> muestra() const
    {
        std::vector<QWidget *> w;
        for (const Regla &r : reglas())
            w.push_back(control(r.control));
        return w;
    }
};

TEST_F(Disposicion, EveryPageFollowsTheOuterSizeAboveTheMinimumAndIsClampedBelowIt)
{
    abrirVentana();
    const struct {
        int W, H;
        QSize exterior;
    } tamanos[] = {
        {12000, 8010, {12000, 8010}},
        {14010, 9000, {14010, 9000}},
        {16995, 10005, {16995, 10005}},
        {9000, 6000, {10950, 7005}}, // below the minimum in both directions
        {10500, 9000, {10950, 9000}},
    };
    for (const auto &t : tamanos) {
        SCOPED_TRACE(testing::Message() << t.W << " x " << t.H);
        const auto antes = d->Cajas(muestra());
        d->Tamano(t.W, t.H);
        EXPECT_EQ(d->Exterior(), t.exterior);
        comprobarReglas(antes);
        // A second pass changes nothing.
        const auto hechas = d->Cajas(muestra());
        v->Form_Resize();
        EXPECT_EQ(d->Cajas(muestra()), hechas);
    }
}

TEST_F(Disposicion, APageNotShowingIsLaidOutAndThePageChangeLaysOutAgain)
{
    abrirVentana();
    d->Tamano(14010, 9000);
    // A size the pass has not seen (the model's box changed behind its back) is put right
    // by the page change.
    const auto antes = d->Cajas(muestra());
    (*d)[notas().TxtNotas].setWidth(100);
    v->SeleccionarPagina(pc::Notas);
    QCoreApplication::processEvents();
    comprobarReglas(antes);
}

TEST_F(Disposicion, WideningTheLeftPaneShrinksTheWidthsAndKeepsTheToolbarsWhereTheyWere)
{
    abrirVentana();
    d->Tamano(16005, 9000);
    v->SeleccionarPagina(pc::Contacto);
    QCoreApplication::processEvents();
    const billing::MedidasVentana antes = d->Medidas();
    const auto cajas = d->Cajas(muestra());
    const std::vector<QWidget *> barras{contactos().ToolTelefonos, control("ToolbarHonorarios"),
                                        control("ToolbarAlba"), control("ToolEntregas"),
                                        control("ToolbarUnidades")};
    std::vector<QPoint> enPantalla;
    for (QWidget *b : barras)
        enPantalla.push_back(b->mapToGlobal(QPoint(0, 0)));
    const int bordeDerecho = v->StabClientes->mapToGlobal(QPoint(v->StabClientes->width(), 0)).x();

    const int D = 600;
    const auto previas = d->Cajas(muestra());
    d->Separador(D);
    const billing::MedidasVentana despues = d->Medidas();
    EXPECT_EQ(despues.P, antes.P + D);
    EXPECT_EQ(despues.TW, antes.TW - D);
    EXPECT_EQ(despues.TH, antes.TH);
    for (const Regla &r : reglas()) {
        QWidget *w = control(r.control);
        if (r.valor(antes) < 0 || r.valor(despues) < 0)
            continue; // skipped, not shrunk
        if (r.propiedad == 'W' && w != v->lvClientes) {
            EXPECT_EQ((*d)[w].Width(), cajas.at(w).width() - D) << r.control;
        } else if (r.propiedad == 'H') {
            EXPECT_EQ((*d)[w].Height(), cajas.at(w).height()) << r.control;
        }
    }
    comprobarReglas(previas);
    for (size_t i = 0; i < barras.size(); ++i)
        EXPECT_EQ(barras[i]->mapToGlobal(QPoint(0, 0)), enPantalla[i]) << barras[i]->objectName().toStdString();
    EXPECT_EQ(v->StabClientes->mapToGlobal(QPoint(v->StabClientes->width(), 0)).x(), bordeDerecho);
    EXPECT_EQ((*d)[v->stabDocumentos].Left(), (*d)[v->StabClientes].Left());
}

TEST_F(Disposicion, AMinimisedWindowKeepsEverySizeAndOnlyTheSearchBoxTopsGoNegative)
{
    abrirVentana();
    d->Tamano(14010, 9000);
    const auto cajas = d->Cajas(muestra());
    d->Minimizar();
    const QSize minimizada = d->Exterior();
    ASSERT_LT(minimizada.height(), 420) << "a minimised window's height leaves every height negative";
    QWidget *busqueda = v->TxtBuscaClientes;
    QWidget *etiqueta = v->lblBuscaClientes;
    for (const auto &[w, caja] : cajas) {
        QRect esperada = caja;
        if (w == busqueda)
            esperada.moveTop(minimizada.height() - 910 - 285);
        else if (w == etiqueta)
            esperada.moveTop(minimizada.height() - 910 - 255);
        EXPECT_EQ((*d)[const_cast<QWidget *>(w)].Caja(), esperada) << w->objectName().toStdString();
    }
    EXPECT_LT((*d)[busqueda].Top(), 0);
    // Restored, it is laid out again.
    d->Tamano(14010, 9000);
    EXPECT_EQ(d->Cajas(muestra()), cajas);
}

TEST_F(Disposicion, AStretchedColumnThatCannotTakeWhatIsLeftKeepsItsWidth)
{
    abrirVentana();
    // The contacts summary 350 twips wide: its second column is the width less the first.
    d->Tamano(10950, 9000);
    billing::ListView *resumen = lista("lvcontactos");
    resumen->setColumnWidthTwips(1, 200); // the design's width, narrower than its heading needs
    v->Form_Resize();
    const int P350 = d->Exterior().width() - 6990 - 350;
    d->Separador(P350 - d->Medidas().P);
    ASSERT_EQ((*d)[resumen].Width(), 350);
    EXPECT_EQ(columna(resumen, 2), px(350 - resumen->columnWidthTwips(1)));
    // At 351 the margin of 350 is deducted: less than the first column, so the column keeps
    // what it had...
    const int antes = columna(resumen, 2);
    d->Separador(-1);
    ASSERT_EQ((*d)[resumen].Width(), 351);
    EXPECT_EQ(columna(resumen, 2), antes);
    // ...and with a first column of nothing it gets the one twip left.
    resumen->setColumnWidthTwips(1, 0);
    v->Form_Resize();
    EXPECT_EQ(columna(resumen, 2), px(1));
    d->Separador(1);
    EXPECT_EQ(columna(resumen, 2), px(350));

    // Fixed columns wider than the list: the stretched one keeps its width.
    billing::ListView *l1 = contactos().ListView1;
    const int segunda = columna(l1, 2);
    l1->setColumnWidthTwips(1, 30000);
    v->Form_Resize();
    EXPECT_EQ(columna(l1, 2), segunda);
    EXPECT_EQ(l1->columnWidthTwips(1), ui::pixelsToTwipsX(px(30000)));
}

} // namespace

TEST_F(Disposicion, EveryPageToolbarShowsAllItsButtonsAtEverySize)
{
    abrirVentana();
    const char *barras[] = {"ToolTelefonos", "ToolbarHonorarios", "ToolbarAlba", "ToolEntregas",
                            "ToolbarUnidades", "ToolEx", "ToolObliga"};
    for (QSize tamano : {QSize(10950, 7005), QSize(16995, 10005)}) {
        d->Tamano(tamano.width(), tamano.height());
        for (const char *nombre : barras) {
            // Narrower than its size hint, a toolbar moves buttons behind its overflow arrow.
            QToolBar *b = control<QToolBar>(nombre);
            if (b)
                EXPECT_GE(b->width(), b->sizeHint().width()) << nombre << " at " << tamano.width();
        }
    }
}
