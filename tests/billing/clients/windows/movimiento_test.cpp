// Moving between clients reads the shown client's rows only, never the whole list again,
// counted by the database layer's statement observer on 20 000 clients; and the frame's
// controls stand at their design geometry.
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "control/windows/velnod.h"
#include "platform/db/statementobserver.h"
#include "platform/ui/twips.h"

#include <QGroupBox>
#include <gtest/gtest.h>

namespace {

using test::VentanaClientes;

TEST_F(VentanaClientes, MovingBetweenClientsReadsOnlyTheShownClient)
{
    clientes(20000);
    abrir();
    ASSERT_EQ(v->lvClientes->rows(), 20000);
    const std::vector<std::pair<const char *, std::function<void()>>> movimientos = {
        {"Page Down",
         [this] {
             enfocar(ficha().txt[1]);
             tecla(Qt::Key_PageDown);
         }},
        {"SIGUIENTE", [this] { pulsar("SIGUIENTE"); }},
        {"click", [this] { clic(7); }},
        {"Page Up",
         [this] {
             enfocar(ficha().txt[1]);
             tecla(Qt::Key_PageUp);
         }},
    };
    const int esperados[] = {2, 3, 7, 6};
    for (size_t i = 0; i < movimientos.size(); ++i) {
        db::StatementObserver observador(billing::BdPrincipal);
        movimientos[i].second();
        EXPECT_EQ(v->IdClienteFicha(), esperados[i]) << movimientos[i].first;
        EXPECT_EQ(ficha().Texto(1), QStringLiteral("Cliente %1").arg(esperados[i]));
        EXPECT_LE(observador.rowsRead(), 10) << movimientos[i].first;
        for (const auto &s : observador.statements()) {
            EXPECT_LE(s.rows, 1) << movimientos[i].first << ": " << s.sql.toStdString();
            if (s.sql.contains(QLatin1String("FROM CLIENTES"), Qt::CaseInsensitive)) {
                EXPECT_TRUE(s.sql.contains(QLatin1String("WHERE IdCliente = ?"))) << s.sql.toStdString();
            }
        }
    }
}

TEST_F(VentanaClientes, TheControlsStandAtTheirDesignGeometry)
{
    clientes(1);
    abrir();
    const auto pixeles = [](int l, int t, int w, int h) { return ui::twipsToPixels(l, t, w, h); };
    // The layout pass sizes what follows the window (the widths and heights of the tab
    // control, the list and the record's fields, the tops of the search box): the design
    // stands in the rest.
    const auto sinAncho = [](QRect r) { return QRect(r.x(), r.y(), 0, r.height()); };
    const auto sinAlto = [](QRect r) { return QRect(r.x(), r.y(), r.width(), 0); };
    EXPECT_EQ(v->StabClientes->geometry().topLeft(), pixeles(3510, 360, 12615, 7695).topLeft());
    EXPECT_EQ(sinAlto(v->lvClientes->geometry()), sinAlto(pixeles(0, 240, 3360, 4935)));
    EXPECT_EQ(v->TxtBuscaClientes->geometry().x(), pixeles(840, 5220, 2520, 285).x());
    EXPECT_EQ(v->TxtBuscaClientes->geometry().size(), pixeles(840, 5220, 2520, 285).size());
    EXPECT_EQ(sinAlto(v->imgSplitter->geometry()), sinAlto(pixeles(3360, 420, 150, 4785)));
    // A page covers its tab control, row of tabs included: its controls measure from there.
    for (int p = 0; p < billing::paginas_clientes::Numero; ++p)
        EXPECT_EQ(v->StabClientes->pagina(p)->geometry(), v->StabClientes->rect()) << p;
    EXPECT_EQ(ficha().Frame1->mapTo(v->StabClientes, QPoint(0, 0)), pixeles(120, 420, 0, 0).topLeft());
    EXPECT_EQ(sinAncho(ficha().txt[1]->geometry()), sinAncho(pixeles(1080, 480, 8595, 285)));
    EXPECT_EQ(sinAncho(ficha().Label1.at(16)->geometry()), sinAncho(pixeles(8700, 1680, 975, 255)));
    EXPECT_EQ(ficha().Velnod1[0]->geometry(), pixeles(3780, 1920, 2895, 285));
    // The notes of interest stand right of the options, which hold "Enviar facturas por e-mail".
    EXPECT_EQ(sinAncho(ficha().txtNotas->geometry()), sinAncho(pixeles(2700, 2400, 6975, 1395)));
    billing::ModeloTwips &g = v->Twips();
    EXPECT_EQ(sinAncho(g[ficha().txt[8]].Caja()), QRect(8700, 1920, 0, 285));
    g[ficha().txt[8]].setWidth(1500);
    EXPECT_EQ(ficha().txt[8]->width(), ui::twipsToPixelsX(1500));
    EXPECT_EQ(v->lvClientes->columnWidthTwips(1), 705); // 700 twips in whole pixels
    EXPECT_EQ(v->lvClientes->columnWidthTwips(2), 3360 - 300 - 705);
}

TEST_F(VentanaClientes, EscapeOnTheRecordClosesWithoutAskingAndKeepsTheListWidth)
{
    clientes(1);
    abrir();
    enfocar(ficha().txt[1]);
    escribir(QStringLiteral("Cambio"));
    ASSERT_TRUE(grabarActivo());
    tecla(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmClientes")), nullptr);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT nombre FROM CLIENTES")), QStringLiteral("Cliente 1"));
    EXPECT_EQ(leer(QStringLiteral("Facturación"), QStringLiteral("AnchoListaClientes")), QStringLiteral("3360"));
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

} // namespace
