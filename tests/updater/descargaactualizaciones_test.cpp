/*
 * Downloads modules from local HTTP and FTP servers and checks what ends up in the download
 * folder, the rows, the log and the settings. Each test fills the fixture's members first and then
 * calls preparar, which publishes the product, starts the servers and the program, and runs one
 * check answered with No. Only then does the test start the download, so its rows come from that
 * check. The cases differ in how the run ends: complete, stopped by the server, with modules
 * refused, or cancelled. The date of the last update and the daily search show whether the run
 * counted as completed.
 */
#include "common/settingsfile.h"
#include "tests/support/cuandosecumpla.h"
#include "tests/support/ftpfixture.h"
#include "tests/support/httpfixture.h"
#include "tests/support/localserver.h"
#include "tests/support/tool.h"
#include "tests/updater/productoprueba.h"
#include "tests/updater/tosvariprueba.h"
#include "updater/valoresactualizacion.h"

#include <QJsonObject>
#include <QTimer>
#include <gtest/gtest.h>

using namespace updater;

namespace {

const QString kUsuario = QStringLiteral("DESPACHO");
const QString kClave = QStringLiteral("clave-secreta-7");

// A product on both servers and a program whose last check left the list loaded; the
// download is then started as the command "Descargar módulos" starts it.
class DescargaModulos : public test::ScriptedTest {
protected:
    // Returns void because the ASSERT macros compile only in such functions. The members modulos_,
    // lineasExtra_, alPublicar_ and reglas_ must be filled before the call, as later changes to
    // them have no effect. The default is a working HTTP server and an FTP server that is down.
    void preparar(const QString &codigo = QStringLiteral("ZVKFACTURACION"), bool conHttp = true, bool conFtp = false)
    {
        producto_ = std::make_unique<test::ProductoPrueba>(codigo);
        for (const auto &[nombre, datos] : modulos_)
            producto_->publicar(nombre, datos);
        for (const QByteArray &l : lineasExtra_)
            producto_->anadirLinea(l);
        // Runs after the modules are published and before a server starts, so a test can remove or
        // replace compressed copies that the list still describes.
        if (alPublicar_)
            alPublicar_(*producto_);
        // Written last, once the published modules and the extra lines are all in it.
        producto_->escribirLista();
        http_ = std::make_unique<test::HttpFixture>(producto_->raizHttp());
        http_->setCredentials(kUsuario, kClave);
        for (const auto &[ruta, regla] : reglas_)
            http_->setRule(ruta, regla);
        ftp_ = std::make_unique<test::FtpFixture>(producto_->raizFtp(), kUsuario, kClave);
        QString error;
        if (conHttp)
            ASSERT_TRUE(http_->start(&error)) << error.toStdString();
        if (conFtp)
            ASSERT_TRUE(ftp_->start(&error)) << error.toStdString();
        t.ajustes(codigo, QStringLiteral("127.0.0.1"), kUsuario, kClave);
        t.arrancar(codigo);
        // Set after arrancar and after the servers have started, because their ports are known
        // only then. A server that is not wanted gets a closed port, so connecting to it fails.
        t.trabajos->Estado().PuertoHttp = conHttp ? http_->port() : cerrado_.port();
        t.trabajos->Estado().PuertoFtp = conFtp ? ftp_->port() : cerrado_.port();
        // Answering No ends the check without downloading, so that the test itself decides when
        // the download begins.
        test::messageBoxes().answer(ui::vbNo);
        t.servicio->BusquedaDeActualizaciones();
        // Shows that the list really came from the server; without it, later failures would point
        // to the wrong place.
        ASSERT_TRUE(QFile::exists(t.programa.file(QStringLiteral("versiones.md6"))));
    }
    // Adds a fourth field that is "OK" for an installed module and empty otherwise. A row without
    // it therefore ends in a blank, as in "ABC.DLL 1 x ".
    QStringList filas() const
    {
        QStringList out;
        for (int i = 0; i < t.filas().Cantidad(); ++i) {
            const FilaModulo &f = t.filas().Fila(i);
            out << QStringLiteral("%1 %2 %3 %4").arg(f.modulo).arg(f.icono).arg(f.marcada ? "x" : "-").arg(f.tag == "OK" ? "OK" : "");
        }
        return out;
    }
    // Gives the paths in the order the HTTP server recorded them, including those asked for during
    // the check in preparar.
    QStringList pedidos() const
    {
        QStringList out;
        for (const QJsonObject &p : http_->requests())
            out << p[QStringLiteral("path")].toString();
        return out;
    }
    // No compressed copy in the program folder, no unpacked one in the download folder.
    void sinTemporales() const
    {
        // Both patterns look for leftovers. The second needs QDir::Hidden because its names begin
        // with a dot and would otherwise not be listed.
        EXPECT_TRUE(QDir(t.programa.path()).entryList({QStringLiteral("ZLB*")}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(t.descarga()).entryList({QStringLiteral(".tosvari-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
    // Compares through the cmp tool, byte for byte. The reference copy goes into the program
    // folder, not the download folder, and is removed afterwards.
    void igualAlOrigen(const QString &nombre, const QByteArray &datos)
    {
        const QString origen = t.programa.write(QStringLiteral("origen-") + nombre, datos);
        test::runTool(QStringLiteral("cmp"), {origen, t.enDescarga(nombre)});
        QFile::remove(origen);
    }

    std::vector<std::pair<QString, QByteArray>> modulos_;
    QList<QByteArray> lineasExtra_;
    std::function<void(test::ProductoPrueba &)> alPublicar_;
    // Pairs of request path and rule, passed to the HTTP server before it starts; the cancel test
    // uses one to slow down a single module.
    std::vector<std::pair<QString, QJsonObject>> reglas_;
    test::TosvariPrueba t;
    std::unique_ptr<test::ProductoPrueba> producto_;
    std::unique_ptr<test::HttpFixture> http_;
    std::unique_ptr<test::FtpFixture> ftp_;
    test::ClosedLoopbackPort cerrado_; // a server that is down
};

TEST_F(DescargaModulos, CheckedModulesAreInstalledWhole)
{
    // The large module has 300 * 1024 + 17 = 307217 bytes, so it does not end on a whole kilobyte.
    const QByteArray abc = test::bytesAleatorios(4000, 1), grande = test::bytesAleatorios(300 * 1024 + 17, 2), otro = test::bytesAleatorios(10, 3);
    modulos_ = {{QStringLiteral("ABC.DLL"), abc}, {QStringLiteral("GRANDE.EXE"), grande}, {QStringLiteral("OTRO.DAT"), otro}};
    // The name differs from the published GRANDE.EXE in case alone, so the update must replace
    // this file and not add a second one.
    t.local(QStringLiteral("grande.exe"), "la versión anterior");
    // Already holds the published bytes, so its row stays unchecked and the module must not be
    // requested.
    t.local(QStringLiteral("OTRO.DAT"), otro);
    preparar();
    EXPECT_EQ(filas(), (QStringList{"ABC.DLL 1 x ", "GRANDE.EXE 2 x ", "OTRO.DAT 3 - "}));
    // An old date is planted so that the change to the day of the download can be seen.
    GrabarIni(ArchivoUpdateIni(), QStringLiteral("Actualizacion"), QStringLiteral("Ultima"), QStringLiteral("01/01/2020"));
    // A fixed clock makes the expected date certain: 20 March 2026 is written day first, as
    // 20/03/2026.
    test::clock().current = QDateTime(QDate(2026, 3, 20), QTime(9, 0, 0));
    test::messageBoxes().expect(QStringLiteral("La descarga de los módulos seleccionados se ha completado con éxito"));
    t.servicio->DescargaDeActualizaciones();
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral(" Descarga de archivos"));
    // Installed modules move to icon 3, lose their check and gain the OK. OTRO.DAT was current
    // before and gets no OK, since nothing was downloaded for it.
    EXPECT_EQ(filas(), (QStringList{"ABC.DLL 3 - OK", "GRANDE.EXE 3 - OK", "OTRO.DAT 3 - "}));
    igualAlOrigen(QStringLiteral("ABC.DLL"), abc);
    igualAlOrigen(QStringLiteral("grande.exe"), grande);
    EXPECT_FALSE(QFile::exists(t.enDescarga(QStringLiteral("GRANDE.EXE")))) << "the installed spelling is kept";
    sinTemporales();
    // The compressed copy is asked for under the product's ZLIB folder, with ZLB put before the
    // module name.
    EXPECT_TRUE(pedidos().contains(QStringLiteral("/ZVKFACTURACION/ZLIB/ZLBABC.DLL")));
    EXPECT_FALSE(pedidos().contains(QStringLiteral("/ZVKFACTURACION/ZLIB/ZLBOTRO.DAT")));
    EXPECT_TRUE(t.log().contains(QStringLiteral("|Descargado con exito el fichero ") + t.programa.path()
                                 + QStringLiteral("/ZLBABC.DLL\r\n")));
    EXPECT_EQ(LeerIni(ArchivoUpdateIni(), QStringLiteral("Actualizacion"), QStringLiteral("Ultima"), QString()),
              QStringLiteral("20/03/2026"));
    EXPECT_TRUE(t.servicio->BusquedaDiariaActiva());
    EXPECT_FALSE(t.servicio->Animando());
    EXPECT_FALSE(t.ventana.cancelarVisible);
    EXPECT_FALSE(t.ventana.barraVisible);
    EXPECT_TRUE(t.ventana.estados2.filter(QStringLiteral(" KB/s")).size() > 0);
    EXPECT_TRUE(t.ventana.estados3.contains(QStringLiteral(" Descargando módulo GRANDE.EXE del servidor ...")));
    // The password is used to log in, but it must not appear in the update log.
    EXPECT_FALSE(t.log().contains(kClave));
}

TEST_F(DescargaModulos, AModuleMissingOnTheServerEndsTheRun)
{
    modulos_ = {{QStringLiteral("A.DLL"), "primero"}, {QStringLiteral("B.DLL"), "segundo"}, {QStringLiteral("C.DLL"), "tercero"}};
    // The list still names B.DLL, but its compressed copy is gone, so the failure comes only when
    // that module is requested.
    alPublicar_ = [](test::ProductoPrueba &p) { p.quitarComprimido(QStringLiteral("B.DLL")); };
    // Keeps the folder from being empty. For this product a file outside the list gets no row, so
    // the expected rows do not mention it.
    t.local(QStringLiteral("otro"), "x");
    preparar();
    GrabarIni(ArchivoUpdateIni(), QStringLiteral("Actualizacion"), QStringLiteral("Ultima"), QStringLiteral("01/01/2020"));
    test::messageBoxes().expect(QStringLiteral("No se pudo conectar con el servidor de actualizaciones.\nPor favor revise su "
                                               "conexión a Internet o la configuración de la aplicación"));
    t.servicio->DescargaDeActualizaciones();
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral(" Fallo en la conexión con el servidor"));
    EXPECT_EQ(t.ventana.configuraciones, 1);
    // The modules are taken in list order. A.DLL was finished before the failure and stays
    // installed, while C.DLL is never reached and keeps its check for another run.
    EXPECT_EQ(filas(), (QStringList{"A.DLL 3 - OK", "B.DLL 1 x ", "C.DLL 1 x "}));
    EXPECT_EQ(t.leerLocal(QStringLiteral("A.DLL")), QByteArray("primero"));
    EXPECT_FALSE(QFile::exists(t.enDescarga(QStringLiteral("C.DLL"))));
    EXPECT_FALSE(t.servicio->BusquedaDiariaActiva());
    // A run that ends early must not move the date forward, or the product would be recorded as
    // updated.
    EXPECT_EQ(LeerIni(ArchivoUpdateIni(), QStringLiteral("Actualizacion"), QStringLiteral("Ultima"), QString()),
              QStringLiteral("01/01/2020"));
    sinTemporales();
}

TEST_F(DescargaModulos, ACheckedObsoleteRowIsNeverFetched)
{
    modulos_ = {{QStringLiteral("A.DLL"), "uno"}};
    t.local(QStringLiteral("VIEJO.DLL"), "obsoleto");
    // Needs a product other than ZVKFACTURACION, for which obsolete files would get no row to
    // check.
    preparar(QStringLiteral("OTRO"));
    const int viejo = t.filas().Buscar(QStringLiteral("VIEJO.DLL"));
    ASSERT_GE(viejo, 0);
    ASSERT_EQ(t.filas().Fila(viejo).icono, kModuloObsoleto);
    // A check leaves obsolete rows unmarked, so the mark is forced here. The download must look at
    // the icon as well as the mark.
    t.trabajos->Estado().Lista.Marcar(viejo, true);
    test::messageBoxes().answer(ui::vbOK);
    t.servicio->DescargaDeActualizaciones();
    EXPECT_FALSE(pedidos().contains(QStringLiteral("/OTRO/ZLIB/ZLBVIEJO.DLL")));
    EXPECT_TRUE(pedidos().contains(QStringLiteral("/OTRO/ZLIB/ZLBA.DLL")));
    // The file is neither fetched nor removed; its content stays as it was.
    EXPECT_EQ(t.leerLocal(QStringLiteral("VIEJO.DLL")), QByteArray("obsoleto"));
}

TEST_F(DescargaModulos, ADamagedOrWrongModuleIsNotInstalled)
{
    const QByteArray bueno = test::bytesAleatorios(6000, 9);
    modulos_ = {{QStringLiteral("BUENO.DLL"), bueno}};
    const QByteArray nuevo = test::bytesAleatorios(5000, 10);
    // Compressed by an outside tool, so unpacking is tested against a zlib stream that the program
    // did not make.
    const QByteArray comprimido = test::runTool(QStringLiteral("zlib-flate"), {QStringLiteral("-compress")}, nuevo);
    // Each line disagrees with what is served in just one way. TAMANO.DLL claims 5001 bytes where
    // 5000 arrive, and HUELLA.DLL has the right size with the digest of another text. The first
    // three lines are correct, and their fault lies in the compressed data.
    lineasExtra_ = {
        test::ProductoPrueba::linea(QStringLiteral("CORTADO.DLL"), test::ProductoPrueba::digesto(nuevo), nuevo.size()),
        test::ProductoPrueba::linea(QStringLiteral("BASURA.DLL"), test::ProductoPrueba::digesto(nuevo), nuevo.size()),
        test::ProductoPrueba::linea(QStringLiteral("SOBRA.DLL"), test::ProductoPrueba::digesto(nuevo), nuevo.size()),
        test::ProductoPrueba::linea(QStringLiteral("TAMANO.DLL"), test::ProductoPrueba::digesto(nuevo), nuevo.size() + 1),
        test::ProductoPrueba::linea(QStringLiteral("HUELLA.DLL"), test::ProductoPrueba::digesto("otra cosa"), nuevo.size()),
    };
    // Capturing by reference is sound because preparar, called further down in this test, runs it
    // while the local variables still exist.
    alPublicar_ = [&](test::ProductoPrueba &p) {
        // Three faults in the stream: the last 20 bytes missing, 800 bytes that are no zlib
        // stream, and extra bytes after a complete one. The last case unpacks to the right content
        // and is refused all the same.
        p.ponerComprimido(QStringLiteral("CORTADO.DLL"), comprimido.left(comprimido.size() - 20));
        p.ponerComprimido(QStringLiteral("BASURA.DLL"), test::bytesAleatorios(800, 11));
        p.ponerComprimido(QStringLiteral("SOBRA.DLL"), comprimido + "resto");
        p.ponerComprimido(QStringLiteral("TAMANO.DLL"), comprimido);
        p.ponerComprimido(QStringLiteral("HUELLA.DLL"), comprimido);
    };
    const QStringList malos{QStringLiteral("CORTADO.DLL"), QStringLiteral("BASURA.DLL"), QStringLiteral("SOBRA.DLL"),
                            QStringLiteral("TAMANO.DLL"), QStringLiteral("HUELLA.DLL")};
    // With an earlier version in place, each module starts as outdated, and a failed installation
    // can be seen to leave that version alone.
    for (const QString &m : malos)
        t.local(m, "instalado antes: " + m.toUtf8());
    preparar();
    // The names come in list order, gathered into a single box at the end of the run.
    test::messageBoxes().expect(QStringLiteral("No se han podido instalar los módulos: CORTADO.DLL, BASURA.DLL, SOBRA.DLL, "
                                               "TAMANO.DLL, HUELLA.DLL"));
    t.servicio->DescargaDeActualizaciones();
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbExclamation);
    for (const QString &m : malos) {
        SCOPED_TRACE(m.toStdString());
        EXPECT_EQ(t.leerLocal(m), "instalado antes: " + m.toUtf8());
        // The row keeps its check and its outdated icon, so the module remains pending and can be
        // tried again.
        const FilaModulo &f = t.filas().Fila(t.filas().Buscar(m));
        EXPECT_TRUE(f.marcada);
        EXPECT_EQ(f.icono, kModuloDesactualizado);
        EXPECT_TRUE(t.log().contains(QStringLiteral("|No se ha instalado el módulo ") + m + QStringLiteral(": ")));
    }
    // A module that fails verification does not stop the run, unlike one missing on the server, so
    // BUENO.DLL is installed as usual.
    igualAlOrigen(QStringLiteral("BUENO.DLL"), bueno);
    sinTemporales();
}

TEST_F(DescargaModulos, ACancelChangesNoInstalledFile)
{
    const QByteArray grande = test::bytesAleatorios(200 * 1024, 4);
    modulos_ = {{QStringLiteral("A.DLL"), "uno"}, {QStringLiteral("GRANDE.DLL"), grande}, {QStringLiteral("Z.DLL"), "zeta"}};
    // The module has 200 * 1024 = 204800 bytes, 12.5 times the rate, so its transfer is still
    // going on when the cancel arrives.
    reglas_ = {{QStringLiteral("/ZVKFACTURACION/ZLIB/ZLBGRANDE.DLL"), {{QStringLiteral("rate"), 16384}}}};
    t.local(QStringLiteral("GRANDE.DLL"), "antes");
    t.local(QStringLiteral("Z.DLL"), "antes");
    preparar();
    GrabarIni(ArchivoUpdateIni(), QStringLiteral("Actualizacion"), QStringLiteral("Ultima"), QStringLiteral("01/01/2020"));
    // Looks at what the server has received, so the cancel depends on the request having been made
    // and not on a guessed delay.
    const auto pedido = [this] {
        for (const QJsonObject &p : http_->requests())
            if (p[QStringLiteral("path")].toString() == QStringLiteral("/ZVKFACTURACION/ZLIB/ZLBGRANDE.DLL"))
                return true;
        return false;
    };
    // Must be set up before the download starts, because that call returns only when the run is
    // over.
    const auto corte = test::whenTrue(pedido, [&] { // the large module is on its way
        EXPECT_TRUE(t.ventana.cancelarVisible);
        t.servicio->Cancelar();
    });
    t.servicio->DescargaDeActualizaciones();
    EXPECT_TRUE(test::messageBoxes().shown().size() == 1u) << "only the check's question";
    EXPECT_EQ(t.leerLocal(QStringLiteral("GRANDE.DLL")), QByteArray("antes"));
    EXPECT_EQ(t.leerLocal(QStringLiteral("Z.DLL")), QByteArray("antes"));
    // The first row is skipped: A.DLL comes before the large module and is not part of what this
    // comparison settles.
    EXPECT_EQ(filas().mid(1), (QStringList{"GRANDE.DLL 2 x ", "Z.DLL 2 x "}));
    EXPECT_FALSE(t.servicio->BusquedaDiariaActiva());
    // The flag is down again after the run; left set, it would carry the cancel over into later
    // work.
    EXPECT_FALSE(CancelarProceso);
    EXPECT_EQ(LeerIni(ArchivoUpdateIni(), QStringLiteral("Actualizacion"), QStringLiteral("Ultima"), QString()),
              QStringLiteral("01/01/2020"));
    sinTemporales();
}

TEST_F(DescargaModulos, InFtpModeTheModulesComeOverFtp)
{
    const QByteArray abc = test::bytesAleatorios(12000, 5);
    modulos_ = {{QStringLiteral("ABC.DLL"), abc}};
    t.local(QStringLiteral("otro"), "x");
    // HTTP gets the closed port and FTP a live one, so the check can obtain its list only over FTP
    // and leaves ModoFTP set.
    preparar(QStringLiteral("ZVKFACTURACION"), false, true);
    ASSERT_TRUE(t.trabajos->Estado().ModoFTP);
    test::messageBoxes().expect(QStringLiteral("La descarga de los módulos seleccionados se ha completado con éxito"));
    t.servicio->DescargaDeActualizaciones();
    igualAlOrigen(QStringLiteral("ABC.DLL"), abc);
    // One login belongs to the check made in preparar and the other to the download.
    EXPECT_EQ(ftp_->logins(), 2) << "the module download logs in anew";
    EXPECT_EQ(t.ventana.estado[1], QString());
    EXPECT_TRUE(t.ventana.estados2.contains(QStringLiteral("Servidor FTP")));
    sinTemporales();
}

TEST_F(DescargaModulos, TheFinalBoxSaysHowManyLinesOfTheListWereLeftOut)
{
    // A well-formed digest of 32 hexadecimal digits, so the two extra lines are rejected for their
    // own faults: a name that climbs out of the folder, and a missing asterisk.
    const QString d = QStringLiteral("0123456789abcdef0123456789abcdef");
    modulos_ = {{QStringLiteral("ABC.DLL"), QByteArray(3000, 'a')}};
    lineasExtra_ = {("../fuera.dll*" + d + "<01/02/2010|0000000010\"sube de carpeta").toLatin1(),
                    ("SIN.DLL " + d + "<01/02/2010|0000000010\"le falta el asterisco").toLatin1()};
    const QString nota = QStringLiteral("\nSe han descartado 2 líneas no válidas de la lista de versiones (el registro de "
                                        "actualizaciones las detalla).");
    preparar();
    // The download folder is empty, so this is the question for the whole application, with the
    // note about the two lines added at its end.
    EXPECT_EQ(test::messageBoxes().shown().back().text,
              QStringLiteral("No existe ningún módulo en la carpeta de descarga. Se procederá con la descarga completa de "
                             "la aplicación \n¿Desea descargarlos ahora?")
                  + nota);
    EXPECT_EQ(t.trabajos->Estado().LineasDescartadas, 2);
    test::messageBoxes().expect(QStringLiteral("La descarga de los módulos seleccionados se ha completado con éxito") + nota);
    t.servicio->DescargaDeActualizaciones();
    EXPECT_EQ(t.leerLocal(QStringLiteral("ABC.DLL")), QByteArray(3000, 'a'));

    // A check that finds everything up to date says it too; the log names both lines.
    test::messageBoxes().expect(QStringLiteral("Su aplicación está al día.") + nota);
    // ABC.DLL is installed by now, so nothing is pending. Rejected lines do not count as pending
    // modules but are still reported.
    t.trabajos->Comprobacion().ComprobarVersiones();
    EXPECT_TRUE(t.log().contains(QStringLiteral("el nombre del módulo no es válido: ../fuera.dll*")));
    EXPECT_TRUE(t.log().contains(QStringLiteral("le falta \"*\": SIN.DLL")));

    // One line, and none.
    t.lista(producto_->lista().replace(("SIN.DLL " + d).toLatin1(), ("SIN.DLL*" + d).toLatin1()));
    // The list above has its asterisk restored, which makes SIN.DLL valid and leaves one bad line.
    // This local "x" does not match its digest, so the module is pending and the check asks a
    // question.
    t.local(QStringLiteral("SIN.DLL"), "x");
    test::messageBoxes().answer(ui::vbNo);
    t.trabajos->Comprobacion().ComprobarVersiones();
    EXPECT_TRUE(test::messageBoxes().shown().back().text.endsWith(
        QStringLiteral("\nSe ha descartado 1 línea no válida de la lista de versiones (el registro de actualizaciones la "
                       "detalla).")));
    // The extra lines follow the published module, so cutting at "../fuera" removes both and the
    // note disappears. SIN.DLL is now outside the list, which for this product does not matter.
    t.lista(producto_->lista().left(producto_->lista().indexOf("../fuera")));
    test::messageBoxes().expect(QStringLiteral("Su aplicación está al día."));
    t.trabajos->Comprobacion().ComprobarVersiones();
}

TEST_F(DescargaModulos, TheDetailsAndTheDisabledCommand)
{
    modulos_ = {{QStringLiteral("ABC.DLL"), QByteArray(1536, 'a')}};
    t.local(QStringLiteral("otro"), "x");
    preparar();
    t.trabajos->Estado().Lista.Seleccionar(0);
    t.trabajos->Descarga().InformaAlDetalle();
    // The date and size come from the list, since the module was not downloaded: 1536 / 1024 gives
    // the 1,50 KB.
    EXPECT_EQ(t.ventana.detalle, (QStringList{"ABC.DLL", "15/01/2008", "1,50 KB"}));
    test::messageBoxes().expect(QStringLiteral("Función deshabilitada temporalmente"));
    t.trabajos->Descarga().EliminacionDeFicherosChequeados();
    // The command only shows its message; the file in the download folder is still there.
    EXPECT_EQ(t.leerLocal(QStringLiteral("otro")), QByteArray("x"));
    // With no rows the command returns without a box. The total of 2 is the check's question in
    // preparar plus the one message above.
    t.trabajos->Estado().Lista.Vaciar();
    t.trabajos->Descarga().EliminacionDeFicherosChequeados();
    EXPECT_EQ(test::messageBoxes().shown().size(), 2u);
}

} // namespace
