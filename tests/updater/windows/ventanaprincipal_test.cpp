#include "common/windows/panelxp.h"
#include "platform/ui/twips.h"
#include "common/settingsfile.h"
#include "tests/support/certificados.h"
#include "tests/support/cuandosecumpla.h"
#include "tests/support/httpfixture.h"
#include "tests/support/modal.h"
#include "tests/updater/productoprueba.h"
#include "tests/updater/windows/ventanaprueba.h"
#include "updater/updateini.h"
#include "updater/valoresactualizacion.h"
#include "updater/windows/frmconfiguracion.h"
#include "updater/windows/frmleyenda.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QStyleHints>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace updater;

namespace {

// A window whose last check left a list: NUEVO.DLL (new, dated 2009, 9 KB), IGUAL.DLL (up
// to date, 2007, 10 KB), DISTINTO.DLL (outdated, 2008, 100 bytes) and the obsolete file
// VIEJO.DLL.
class VentanaConLista : public test::ScriptedTest {
protected:
    frm_Principal &conLista(bool conObsoleto = true)
    {
        const QByteArray igual(10 * 1024, 'i');
        test::ProductoPrueba p(QStringLiteral("OTRO"));
        p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("NUEVO.DLL"), test::ProductoPrueba::digesto("n"), 9 * 1024,
                                                  QStringLiteral("01/06/2009")));
        p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("IGUAL.DLL"), test::ProductoPrueba::digesto(igual),
                                                  igual.size(), QStringLiteral("15/01/2007")));
        p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("DISTINTO.DLL"), test::ProductoPrueba::digesto("otro"), 100,
                                                  QStringLiteral("31/12/2008")));
        t.programa.write(QStringLiteral("versiones.md6"), p.lista());
        t.programa.write(QStringLiteral("descarga/IGUAL.DLL"), igual);
        t.programa.write(QStringLiteral("descarga/DISTINTO.DLL"), "viejo");
        if (conObsoleto)
            t.programa.write(QStringLiteral("descarga/VIEJO.DLL"), "obsoleto");
        t.ajustes(QStringLiteral("OTRO"), QStringLiteral("127.0.0.1"), QStringLiteral("U"), QStringLiteral("P"));
        frm_Principal &w = t.abrir(QStringLiteral("OTRO"));
        test::messageBoxes().answer(ui::vbNo);
        w.Trabajos().Comprobacion().ComprobarVersiones();
        return w;
    }
    QStringList columna(int c) const
    {
        QStringList out;
        for (int i = 0; i < t.ventana->Lv()->topLevelItemCount(); ++i)
            out << t.ventana->Lv()->topLevelItem(i)->text(c);
        return out;
    }
    QStringList marcas() const
    {
        QStringList out;
        for (int i = 0; i < t.ventana->Lv()->topLevelItemCount(); ++i)
            out << (t.ventana->Lv()->topLevelItem(i)->checkState(0) == Qt::Checked ? "x" : "-");
        return out;
    }
    void pulsarCabecera(int columna)
    {
        QHeaderView *h = t.ventana->Lv()->header();
        // Clicks apart in time, so that two on one heading are no double click.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2, h->height() / 2),
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    }

    test::VentanaPrueba t;
};

TEST_F(VentanaConLista, TheListShowsTheCheckedModel)
{
    frm_Principal &w = conLista();
    EXPECT_EQ(columna(0), (QStringList{"NUEVO.DLL", "IGUAL.DLL", "DISTINTO.DLL", "VIEJO.DLL"}));
    EXPECT_EQ(marcas(), (QStringList{"x", "-", "x", "-"}));
    EXPECT_EQ(columna(2), (QStringList{"9,00 KB", "10,00 KB", "0,10 KB", "0,01 KB"}));
    EXPECT_EQ(w.Lv()->columnWidth(4), 0);
    EXPECT_EQ(w.Lv()->columnWidth(5), 0);
    EXPECT_EQ(w.Lv()->headerItem()->text(4), QStringLiteral("YYYYMMDD"));
    EXPECT_EQ(w.Lv()->currentItem(), w.Lv()->topLevelItem(0));
    EXPECT_EQ(w.Estado(3), QStringLiteral("4 registros"));
    EXPECT_TRUE(w.opcMenu(frm_Principal::kDescargar)->isEnabled());

    // A check the user takes off reaches the list the download works from.
    w.Lv()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(w.Trabajos().Estado().Lista.Fila(0).marcada);
    // A row the user picks shows its details.
    QTreeWidgetItem *distinto = w.Lv()->topLevelItem(2);
    QTest::mouseClick(w.Lv()->viewport(), Qt::LeftButton, {}, w.Lv()->visualItemRect(distinto).center());
    EXPECT_EQ(w.Trabajos().Estado().Lista.Seleccionada(), 2);
    EXPECT_EQ(w.lbltxtModulo()->text(), QStringLiteral("DISTINTO.DLL"));
    EXPECT_EQ(w.lblTxtFecha()->text(), QStringLiteral("31/12/2008"));
    EXPECT_EQ(w.lbltxtKbs()->text(), QStringLiteral("0,10 KB"));
    EXPECT_FALSE(w.lbltxtModulo()->isHidden());
}

TEST_F(VentanaConLista, TheOptionsCheckAndUncheck)
{
    // An empty list: only the option changes.
    frm_Principal &vacia = t.abrir(QStringLiteral("OTRO"));
    QTest::mouseClick(vacia.opcMenuChk(frm_Principal::kTodos), Qt::LeftButton);
    EXPECT_TRUE(vacia.opcMenuChk(frm_Principal::kTodos)->isChecked());
    EXPECT_FALSE(vacia.opcMenuChk(frm_Principal::kAutomatica)->isChecked());
    EXPECT_EQ(vacia.Lv()->topLevelItemCount(), 0);
    EXPECT_TRUE(test::messageBoxes().shown().empty()) << "no search either";

    conLista(false);
    frm_Principal &w = *t.ventana;
    EXPECT_TRUE(w.opcMenuChk(frm_Principal::kAutomatica)->isChecked());
    QTest::mouseClick(w.opcMenuChk(frm_Principal::kTodos), Qt::LeftButton);
    EXPECT_EQ(marcas(), (QStringList{"x", "x", "x"}));
    QTest::mouseClick(w.opcMenuChk(frm_Principal::kNinguno), Qt::LeftButton);
    EXPECT_EQ(marcas(), (QStringList{"-", "-", "-"}));
    QTest::mouseClick(w.opcMenuChk(frm_Principal::kTodos), Qt::LeftButton);
    // No obsolete row: every row unchecked.
    QTest::mouseClick(w.opcMenuChk(frm_Principal::kObsoletos), Qt::LeftButton);
    EXPECT_EQ(marcas(), (QStringList{"-", "-", "-"}));
    EXPECT_TRUE(w.opcMenuChk(frm_Principal::kObsoletos)->isChecked());
    for (int o : {0, 1, 3})
        EXPECT_FALSE(w.opcMenuChk(o)->isChecked()) << o;
}

TEST_F(VentanaConLista, ObsoleteRowsAndAnAutomaticSelection)
{
    frm_Principal &w = conLista();
    QTest::mouseClick(w.opcMenuChk(frm_Principal::kObsoletos), Qt::LeftButton);
    EXPECT_EQ(marcas(), (QStringList{"-", "-", "-", "x"}));
    // "Selección automática" searches anew (here the settings lead to the server, which is
    // not there).
    test::messageBoxes().expect(QStringLiteral("No se pudo conectar con el servidor de actualizaciones.\nPor favor revise "
                                               "su conexión a Internet o la configuración de la aplicación"));
    w.Trabajos().Estado().PuertoHttp = 1;
    w.Trabajos().Estado().PuertoFtp = 1;
    test::whenModal(QStringLiteral("frmConfiguracion"), [](QWidget *d) { d->close(); });
    QTest::mouseClick(w.opcMenuChk(frm_Principal::kAutomatica), Qt::LeftButton);
}

TEST_F(VentanaConLista, HeadingsSortByTheHiddenKeys)
{
    conLista();
    // "Fecha" sorts on YYYYMMDD (the obsolete file is dated today), up and then down.
    pulsarCabecera(ListaModulos::kFecha);
    EXPECT_EQ(columna(0), (QStringList{"IGUAL.DLL", "DISTINTO.DLL", "NUEVO.DLL", "VIEJO.DLL"}));
    pulsarCabecera(ListaModulos::kFecha);
    EXPECT_EQ(columna(0), (QStringList{"VIEJO.DLL", "NUEVO.DLL", "DISTINTO.DLL", "IGUAL.DLL"}));
    // "Módulo" afterwards: by name, up.
    pulsarCabecera(ListaModulos::kModulo);
    EXPECT_EQ(columna(0), (QStringList{"DISTINTO.DLL", "IGUAL.DLL", "NUEVO.DLL", "VIEJO.DLL"}));
    // "Tamaño" by bytes, not by the text ("10,00 KB" would come before "9,00 KB").
    pulsarCabecera(ListaModulos::kTamano);
    EXPECT_EQ(columna(0), (QStringList{"IGUAL.DLL", "NUEVO.DLL", "DISTINTO.DLL", "VIEJO.DLL"}));
    pulsarCabecera(ListaModulos::kTamano);
    EXPECT_EQ(columna(0), (QStringList{"VIEJO.DLL", "DISTINTO.DLL", "NUEVO.DLL", "IGUAL.DLL"}));
    EXPECT_EQ(marcas(), (QStringList{"-", "x", "x", "-"})) << "checks travel with their rows";
    // The download goes through the rows in the order shown.
    EXPECT_EQ(t.ventana->Trabajos().Estado().Lista.Fila(1).modulo, QStringLiteral("DISTINTO.DLL"));
}

TEST_F(VentanaConLista, TheLayoutKeepsItsMinimumAndItsRules)
{
    frm_Principal &w = t.abrir(QStringLiteral("OTRO"));
    w.resize(ui::twipsToPixelsX(8000), ui::twipsToPixelsY(6000));
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::pixelsToTwipsX(w.width()), frm_Principal::kAnchoMinimo);
    EXPECT_EQ(ui::pixelsToTwipsY(w.height()), frm_Principal::kAltoMinimo);
    w.resize(ui::twipsToPixelsX(15000), ui::twipsToPixelsY(9000));
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::pixelsToTwipsX(w.Lv()->width()), 15000 - 3690);
    EXPECT_EQ(ui::pixelsToTwipsY(w.Lv()->height()), 9000 - 1500);
    // "Información" takes what the three columns before it leave, less 300; the three keep
    // the proportions of their design widths.
    int delante = 0;
    for (int c = 0; c < 3; ++c)
        delante += ui::pixelsToTwipsX(w.Lv()->columnWidth(c));
    EXPECT_NEAR(ui::pixelsToTwipsX(w.Lv()->columnWidth(3)), 15000 - 3690 - delante - 300, 15);
    EXPECT_NEAR(double(w.Lv()->columnWidth(0)) / w.Lv()->columnWidth(1), 5532.0 / 1958.0, 0.05);
    w.resize(ui::twipsToPixelsX(20000), ui::twipsToPixelsY(9000));
    QCoreApplication::processEvents();
    EXPECT_NEAR(ui::pixelsToTwipsX(w.Lv()->columnWidth(0)), 5532, 15) << "wide enough: the design widths";
    EXPECT_NEAR(ui::pixelsToTwipsX(w.Lv()->columnWidth(3)), 20000 - 3690 - 5532 - 1958 - 2328 - 300, 45);
    const QLabel *logo = w.findChild<QLabel *>(QStringLiteral("imgLogo"));
    ASSERT_TRUE(logo);
    EXPECT_NEAR(ui::pixelsToTwipsX(logo->x()), ui::pixelsToTwipsX(w.width()) - 1800, 15);
    EXPECT_LT(w.Lv()->geometry().bottom(), w.barra()->geometry().top());
}

TEST_F(VentanaConLista, MinimisingHidesAndTheIconBringsItBack)
{
    frm_Principal &w = t.abrir(QStringLiteral("OTRO"));
    EXPECT_TRUE(w.isVisible());
    w.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    w.Servicio().IconoPulsado(PulsacionIcono::Izquierda);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
}

TEST_F(VentanaConLista, IdleEscEndsTheProgramAndEscDuringADownloadCancelsIt)
{
    frm_Principal &w = t.abrir(QStringLiteral("OTRO"));
    QTest::keyClick(w.Lv(), Qt::Key_Escape);
    EXPECT_EQ(test::exits().codes, std::vector<int>{0});

    // A download from a slow server: Esc in the list cancels it and ends nothing.
    test::exits().codes.clear();
    const QByteArray grande = test::bytesAleatorios(150 * 1024, 3);
    test::ProductoPrueba p(QStringLiteral("OTRO"));
    p.publicar(QStringLiteral("GRANDE.DLL"), grande);
    p.escribirLista();
    test::HttpFixture http(p.raizHttp());
    http.setCredentials(QStringLiteral("U"), QStringLiteral("P"));
    http.setRule(QStringLiteral("/OTRO/ZLIB/ZLBGRANDE.DLL"), {{QStringLiteral("rate"), 16384}});
    QString error;
    ASSERT_TRUE(http.start(&error)) << error.toStdString();
    t.ajustes(QStringLiteral("OTRO"), QStringLiteral("127.0.0.1"), QStringLiteral("U"), QStringLiteral("P"));
    t.programa.write(QStringLiteral("descarga/GRANDE.DLL"), "antes");
    frm_Principal &d = t.abrir(QStringLiteral("OTRO"));
    d.Trabajos().Estado().PuertoHttp = http.port();
    test::messageBoxes().answer(ui::vbNo);
    d.Servicio().BusquedaDeActualizaciones();
    ASSERT_TRUE(d.opcMenu(frm_Principal::kDescargar)->isEnabled());
    bool cancelVisto = false;
    const auto pedido = [&] {
        for (const QJsonObject &p : http.requests())
            if (p[QStringLiteral("path")].toString() == QStringLiteral("/OTRO/ZLIB/ZLBGRANDE.DLL"))
                return true;
        return false;
    };
    const auto corte = test::whenTrue(pedido, [&] { // the large module is on its way
        cancelVisto = d.CmdCancelar()->isVisibleTo(&d) && d.barra()->isVisibleTo(&d);
        QTest::keyClick(d.Lv(), Qt::Key_Escape);
    });
    QTest::mouseClick(d.opcMenu(frm_Principal::kDescargar), Qt::LeftButton);
    EXPECT_TRUE(cancelVisto);
    EXPECT_TRUE(test::exits().codes.empty());
    EXPECT_EQ(t.programa.read(QStringLiteral("descarga/GRANDE.DLL")), QByteArray("antes"));
    EXPECT_FALSE(d.CmdCancelar()->isVisibleTo(&d));
    EXPECT_FALSE(d.barra()->isVisibleTo(&d));
}

TEST_F(VentanaConLista, AnHttpsServerWithItsOwnCertificateIsRefusedUntilItsFileIsChosen)
{
    const test::Certificados &c = test::certificados();
    ASSERT_TRUE(c.hechos);
    const QByteArray abc = test::bytesAleatorios(30000, 5);
    test::ProductoPrueba p(QStringLiteral("OTRO"));
    p.publicar(QStringLiteral("ABC.DLL"), abc);
    p.escribirLista();
    test::HttpFixture https(p.raizHttp());
    https.setCredentials(QStringLiteral("U"), QStringLiteral("P"));
    https.useTls(c.autofirmado(), c.claveAutofirmado());
    QString error;
    ASSERT_TRUE(https.start(&error)) << error.toStdString();
    QFile propio(c.autofirmado());
    ASSERT_TRUE(propio.open(QIODevice::ReadOnly));
    const QString certificado = t.programa.write(QStringLiteral("certificados/actualizaciones.pem"), propio.readAll());
    t.ajustes(QStringLiteral("OTRO"), QStringLiteral("https://localhost:%1").arg(https.port()), QStringLiteral("U"),
              QStringLiteral("P"));
    frm_Principal &w = t.abrir(QStringLiteral("OTRO"));

    // Refused: the settings window opens; its test tells why, then the file is chosen.
    test::messageBoxes().expect(QStringLiteral("No se pudo conectar con el servidor de actualizaciones.\nPor favor revise "
                                               "su conexión a Internet o la configuración de la aplicación"));
    test::messageBoxes().expect(QStringLiteral(
        "No se ha podido comprobar la identidad del servidor de actualizaciones: el servidor presenta un certificado propio "
        "(autofirmado), que ninguna entidad de confianza firma.\nSi el servidor usa un certificado propio, elija el "
        "archivo del certificado y pulse \"Aceptar\" antes de comprobar la conexión."));
    bool configurada = false;
    test::whenModal(QStringLiteral("frmConfiguracion"), [&](QWidget *d) {
        auto *f = static_cast<frmConfiguracion *>(d);
        QTest::mouseClick(f->LblComprobarConexion, Qt::LeftButton);
        test::dialogs().openFiles.push_back(certificado);
        QTest::mouseClick(f->cmdBuscaCertificado, Qt::LeftButton);
        configurada = f->txtCertificado->text() == certificado;
        QTest::mouseClick(f->CmdSiguiente, Qt::LeftButton);
    });
    QTest::mouseClick(w.opcMenu(frm_Principal::kComprobar), Qt::LeftButton);
    EXPECT_TRUE(configurada);
    EXPECT_EQ(LeerIni(ArchivoUpdateIni(), QStringLiteral("SERVIDOR"), QStringLiteral("CertificadoCA"), QString()),
              certificado);
    EXPECT_FALSE(QFile::exists(t.programa.file(QStringLiteral("descarga/ABC.DLL"))));

    // Trusted now: the whole update installs.
    test::messageBoxes().expect(QStringLiteral("No existe ningún módulo en la carpeta de descarga. Se procederá con la "
                                               "descarga completa de la aplicación \n¿Desea descargarlos ahora?"),
                                ui::vbYes);
    test::messageBoxes().expect(QStringLiteral("La descarga de los módulos seleccionados se ha completado con éxito"));
    QTest::mouseClick(w.opcMenu(frm_Principal::kComprobar), Qt::LeftButton);
    EXPECT_EQ(t.programa.read(QStringLiteral("descarga/ABC.DLL")), abc);
    EXPECT_EQ(w.Trabajos().Estado().Lista.Fila(0).tag, QStringLiteral("OK"));
}

TEST_F(VentanaConLista, ThePanelsRestackAndTheLegendOpensBesideItsEntry)
{
    frm_Principal &w = t.abrir(QStringLiteral("OTRO"));
    const int separacion = ui::twipsToPixelsY(120);
    auto debajo = [&](PanelXP *arriba, PanelXP *abajo) {
        EXPECT_EQ(abajo->y(), arriba->y() + arriba->height() + separacion);
    };
    EXPECT_TRUE(w.PanelXP2()->minimizado());
    EXPECT_TRUE(w.PanelXP3()->minimizado());
    debajo(w.PanelXP1(), w.PanelXP2());
    debajo(w.PanelXP2(), w.PanelXP3());
    w.PanelXP2()->Maximize();
    debajo(w.PanelXP2(), w.PanelXP3());
    w.PanelXP1()->Minimize();
    debajo(w.PanelXP1(), w.PanelXP2());
    debajo(w.PanelXP2(), w.PanelXP3());
    w.PanelXP1()->Maximize();
    debajo(w.PanelXP1(), w.PanelXP2());
    debajo(w.PanelXP2(), w.PanelXP3());

    QTest::mouseClick(w.opcMenu(frm_Principal::kLeyenda), Qt::LeftButton);
    ASSERT_TRUE(w.Leyenda());
    EXPECT_TRUE(w.Leyenda()->isVisible());
    const QLabel *entrada = w.opcMenu(frm_Principal::kLeyenda);
    const QPoint derecha = entrada->mapTo(&w, QPoint(entrada->width(), 0));
    EXPECT_EQ(w.Leyenda()->x(), w.frameGeometry().x() + derecha.x() + ui::twipsToPixelsX(120));
    EXPECT_EQ(w.Leyenda()->y(), w.frameGeometry().y() + entrada->mapTo(&w, QPoint()).y() + ui::twipsToPixelsY(400));
    QStringList textos;
    for (const QLabel *l : w.Leyenda()->findChildren<QLabel *>())
        if (!l->text().isEmpty())
            textos << l->text();
    EXPECT_EQ(textos, (QStringList{"Nuevo", "Obsoleto", "Desactualizado", "Actualizado"}));
    EXPECT_EQ(w.Leyenda()->windowTitle(), QStringLiteral(" Leyenda"));
}

TEST_F(VentanaConLista, TheEntriesAndTheirHover)
{
    frm_Principal &w = t.abrir(QStringLiteral("OTRO"));
    QStringList orden;
    QList<QLabel *> entradas;
    for (int c = 0; c < frm_Principal::kComandos; ++c)
        entradas << w.opcMenu(c);
    std::sort(entradas.begin(), entradas.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
    for (QLabel *l : entradas)
        orden << l->text();
    EXPECT_EQ(orden, (QStringList{"Configurar la conexión", "Comprobar actualizaciones", "Eliminar registros",
                                  "Descargar módulos", "Leyenda", "Salir"}));
    EXPECT_FALSE(w.opcMenu(frm_Principal::kDescargar)->isEnabled()) << "disabled at start";

    QEvent entrar(QEvent::Enter);
    QCoreApplication::sendEvent(w.opcMenu(1), &entrar);
    EXPECT_TRUE(w.opcMenu(1)->font().underline());
    EXPECT_TRUE(w.opcMenu(1)->font().bold());
    QCoreApplication::sendEvent(w.opcMenu(0), &entrar);
    EXPECT_FALSE(w.opcMenu(1)->font().underline());
    EXPECT_TRUE(w.opcMenu(0)->font().underline());
    QCoreApplication::sendEvent(w.opcMenuChk(2), &entrar);
    EXPECT_FALSE(w.opcMenu(0)->font().underline());
    EXPECT_TRUE(w.opcMenuChk(2)->font().underline());
    QCoreApplication::sendEvent(w.opcMenu(3), &entrar);
    EXPECT_FALSE(w.opcMenuChk(2)->font().underline());

    // "Salir" ends the program; "Eliminar registros" with an empty list does nothing.
    QTest::mouseClick(w.opcMenu(frm_Principal::kEliminar), Qt::LeftButton);
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    QTest::mouseClick(w.opcMenu(frm_Principal::kSalir), Qt::LeftButton);
    EXPECT_EQ(test::exits().codes, std::vector<int>{0});
}

} // namespace
