/*
 * Runs the search for updates against HTTP and FTP servers on this machine and checks what the
 * user, the log, the program folder and the servers get to see. The fixture publishes one module;
 * its arrancar starts the servers a test wants, saves the settings, starts the program and only
 * then points it at their ports. Replies to message boxes are queued before the search is called,
 * because the call returns only when the search has ended. The settings in use are globals, which
 * some tests change once the program has started. The last part repeats the search in a child
 * process on the fixed ports, and the parent reads its results from printed lines.
 */
#include "platform/text/format.h"
#include "tests/support/certificados.h"
#include "tests/support/child.h"
#include "tests/support/cuandosecumpla.h"
#include "tests/support/espaciored.h"
#include "tests/support/ftpfixture.h"
#include "tests/support/httpfixture.h"
#include "tests/support/localserver.h"
#include "tests/updater/productoprueba.h"
#include "tests/updater/tosvariprueba.h"
#include "updater/valoresactualizacion.h"

#include <QJsonObject>
#include <QMap>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>

using namespace updater;

namespace {

const QString kUsuario = QStringLiteral("DESPACHO");
// Distinctive enough that finding it in the log can only mean the password was written there.
const QString kClave = QStringLiteral("clave-secreta-7");
// The same text is expected for incomplete settings, servers that are down, a wrong password and a
// refused certificate.
const QString kFallo = QStringLiteral("No se pudo conectar con el servidor de actualizaciones.\nPor favor revise su conexión a "
                                      "Internet o la configuración de la aplicación");

// A product with one module on both servers, and a program set up to reach them.
class Busqueda : public test::ScriptedTest {
protected:
    // The module is published before the list is written, so that the list can include it. The
    // HTTP server gets its credentials here, while the FTP one has them from its constructor.
    void SetUp() override
    {
        producto_.publicar(QStringLiteral("ABC.DLL"), QByteArray(3000, 'a'));
        producto_.escribirLista();
        http_.setCredentials(kUsuario, kClave);
    }
    // The servers start first because their ports are known only then. It returns void because the
    // ASSERT macros need that in a helper.
    void arrancar(const QString &linea, bool conHttp, bool conFtp)
    {
        QString error;
        if (conHttp)
            ASSERT_TRUE(http_.start(&error)) << error.toStdString();
        if (conFtp)
            ASSERT_TRUE(ftp_.start(&error)) << error.toStdString();
        t.ajustes(QStringLiteral("ZVKFACTURACION"), QStringLiteral("127.0.0.1"), kUsuario, kClave);
        t.arrancar(linea);
        // Set after t.arrancar, since the state belongs to the started program. A protocol left
        // out gets the port of cerrado_, so the search meets a server that is down and not
        // whatever listens on the usual port.
        t.trabajos->Estado().PuertoHttp = conHttp ? http_.port() : cerrado_.port();
        t.trabajos->Estado().PuertoFtp = conFtp ? ftp_.port() : cerrado_.port();
    }
    bool hayLista() const { return QFile::exists(t.programa.file(QStringLiteral("versiones.md6"))); }

    test::TosvariPrueba t;
    // Declared before the two servers because their initialisers read its folders, and members are
    // built in the order of declaration.
    test::ProductoPrueba producto_;
    test::HttpFixture http_{producto_.raizHttp()};
    test::FtpFixture ftp_{producto_.raizFtp(), kUsuario, kClave};
    test::ClosedLoopbackPort cerrado_; // a server that is down
};

// The settings are not written, so there is neither user nor password: the user gets a notice and
// the settings window stays closed, unlike with settings that are half filled in.
TEST_F(Busqueda, AFreshInstallationHasNoCredentials)
{
    t.arrancar(QStringLiteral("ZVKFACTURACION"));
    test::messageBoxes().expect(QStringLiteral("No dispone de usuario y contraseña para descargarse la totalidad de los "
                                               "módulos del programa."));
    t.servicio->BusquedaDeActualizaciones();
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
    EXPECT_EQ(t.ventana.configuraciones, 0);
    EXPECT_TRUE(t.log().contains(QStringLiteral("|Entramos en la busqueda de actualizaciones\r\n")));

    // Resident, nothing at all.
    test::TosvariPrueba residente;
    residente.arrancar(QStringLiteral("ZVKFACTURACION|LIVE"));
    residente.servicio->BusquedaDeActualizaciones();
    // The list of boxes runs through the whole test, so the 1 is the box of the first program and
    // the resident one added none.
    EXPECT_EQ(test::messageBoxes().shown().size(), 1u);
    EXPECT_TRUE(residente.ventana.avisos.empty());
}

// Only the password is empty here. That is enough for the failure message and for the settings
// window to open once.
TEST_F(Busqueda, IncompleteSettingsOpenTheSettingsWindow)
{
    t.ajustes(QStringLiteral("ZVKFACTURACION"), QStringLiteral("127.0.0.1"), kUsuario, QString());
    t.arrancar(QStringLiteral("ZVKFACTURACION"));
    test::messageBoxes().expect(kFallo);
    t.servicio->BusquedaDeActualizaciones();
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral(" Fallo en la conexión con el servidor"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbExclamation);
    EXPECT_EQ(t.ventana.configuraciones, 1);
}

// Both servers are up, so the zero FTP logins show that HTTP is tried first and that its success
// leaves FTP alone. Answering no ends the search after the list, with nothing installed.
TEST_F(Busqueda, TheListComesOverHttp)
{
    arrancar(QStringLiteral("ZVKFACTURACION"), true, true);
    test::messageBoxes().expect(QStringLiteral("No existe ningún módulo en la carpeta de descarga. Se procederá con la "
                                               "descarga completa de la aplicación \n¿Desea descargarlos ahora?"),
                                ui::vbNo);
    t.servicio->BusquedaDeActualizaciones();
    EXPECT_FALSE(t.trabajos->Estado().ModoFTP);
    EXPECT_EQ(t.filas().Cantidad(), 1);
    EXPECT_EQ(t.programa.read(QStringLiteral("versiones.md6")), producto_.lista());
    EXPECT_EQ(ftp_.logins(), 0);
    EXPECT_EQ(http_.requests().last()[QStringLiteral("path")].toString(), QStringLiteral("/ZVKFACTURACION/versiones.md6"));
    EXPECT_TRUE(t.ventana.estados3.contains(QStringLiteral(" Descargando VERSIONES.MD6 del servidor ...")));
    EXPECT_TRUE(t.ventana.estados3.contains(QStringLiteral(" Verificando ficheros existentes")));
    // The animation has to stop and the tray icon return to the program's own, even when the user
    // declines the download.
    EXPECT_FALSE(t.servicio->Animando());
    EXPECT_EQ(t.bandeja.veces.back().icono, kIconoPrograma);
    const QString log = t.log();
    EXPECT_TRUE(log.contains(QStringLiteral("|Se procede a la descarga de versiones.md5\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("|Eco al servidor (PING=1): ")));
    EXPECT_TRUE(log.contains(QStringLiteral("|Descargado versiones.md5 se procede al chequeo contra el equipo local\r\n")));
    // The server asks for credentials, so the password was in use during this search and still
    // must not appear.
    EXPECT_FALSE(log.contains(kClave));
}

TEST_F(Busqueda, WithHttpDownTheListComesOverFtp)
{
    arrancar(QStringLiteral("ZVKFACTURACION"), false, true);
    test::messageBoxes().answer(ui::vbNo);
    t.servicio->BusquedaDeActualizaciones();
    // The mode stays on FTP after the search, which is how the state tells which way the list
    // came.
    EXPECT_TRUE(t.trabajos->Estado().ModoFTP);
    EXPECT_EQ(t.programa.read(QStringLiteral("versiones.md6")), producto_.lista());
    EXPECT_TRUE(t.ventana.estados2.contains(QStringLiteral("Servidor FTP")));
    EXPECT_TRUE(t.ventana.estados3.contains(QStringLiteral(" Verificando ficheros existentes")));
    EXPECT_EQ(ftp_.logins(), 1);
    EXPECT_TRUE(t.trabajos->Estado().FTP.Abierta()) << "the session is kept";
}

TEST_F(Busqueda, WithBothDownTheUserIsToldAndNoListIsLeft)
{
    // An older list under the upper-case name. On a file system that tells case apart it is a
    // different file from versiones.md6, so both names are checked: a failed search must not leave
    // an old list that passes for a new one.
    t.programa.write(QStringLiteral("VERSIONES.MD6"), "una lista anterior");
    arrancar(QStringLiteral("ZVKFACTURACION"), false, false);
    test::messageBoxes().expect(kFallo);
    t.servicio->BusquedaDeActualizaciones();
    EXPECT_EQ(t.ventana.configuraciones, 1);
    EXPECT_EQ(t.ventana.estado[2], QStringLiteral(" Error en conexión a servidor"));
    // The mode returns to HTTP when FTP fails as well.
    EXPECT_FALSE(t.trabajos->Estado().ModoFTP);
    EXPECT_FALSE(hayLista());
    EXPECT_FALSE(QFile::exists(t.programa.file(QStringLiteral("VERSIONES.MD6"))));
}

TEST_F(Busqueda, AWrongPasswordFailsBothWaysAndIsNeverLogged)
{
    arrancar(QStringLiteral("ZVKFACTURACION"), true, true);
    // Changed after the start because arrancar sets up the right password; the servers still
    // expect kClave, so both are up and refuse.
    PasswordActualizacion = QStringLiteral("otra-clave-99");
    test::messageBoxes().expect(kFallo);
    t.servicio->BusquedaDeActualizaciones();
    EXPECT_EQ(ftp_.logins(), 0);
    EXPECT_FALSE(hayLista());
    EXPECT_FALSE(t.log().contains(QStringLiteral("otra-clave-99")));
    EXPECT_FALSE(t.log().contains(kClave));
}

// The limit is more than ten days, counted from a fixed 20 March 2026: the 10th is ten days back
// and gives no notice, the 9th is eleven and does. A date that is not day/month/year counts as no
// reason to warn: 2026-03-01 is nineteen days back and still gives none.
TEST_F(Busqueda, ResidentRemindsAfterMoreThanTenDays)
{
    struct Caso {
        const char *ultima; // nullptr: no key
        bool aviso;
    };
    test::clock().current = QDateTime(QDate(2026, 3, 20), QTime(9, 0, 0));
    // No key first: the default is today.
    const Caso casos[] = {{nullptr, false}, {"10/03/2026", false}, {"09/03/2026", true}, {"ayer", false}, {"2026-03-01", false}};
    // Started once for all the cases. The key written in one round stays for the next, so the case
    // without a key can only be the first.
    arrancar(QStringLiteral("ZVKFACTURACION|LIVE"), false, false);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ultima ? c.ultima : "none");
        if (c.ultima)
            GrabarUpdateIni(QStringLiteral("Actualizacion"), QStringLiteral("Ultima"), QString::fromLatin1(c.ultima));
        // Emptied so that the count below belongs to this round alone.
        t.ventana.avisos.clear();
        t.servicio->BusquedaDeActualizaciones();
        // Stops on a wrong count, because the checks below read the first notice.
        ASSERT_EQ(t.ventana.avisos.size(), c.aviso ? 1u : 0u);
        if (c.aviso) {
            EXPECT_EQ(t.ventana.avisos[0].fondo, QColor(225, 231, 22));
            EXPECT_EQ(t.ventana.avisos[0].texto, QStringLiteral("Hace mas de 10 días que no se ha conectado con el servidor\r\n"
                                                                "Verifique la configuración e intentelo mas tarde"));
            EXPECT_FALSE(t.ventana.avisos[0].invitacion);
        }
    }
    // A resident program speaks through its notice window, so no round may open a message box or
    // the settings.
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    EXPECT_EQ(t.ventana.configuraciones, 0);
}

// An https:// server: its certificate is verified, and the FTP fall-back is used only when
// its address says FTP over TLS, so that blocking the secure server brings no plain one in.
TEST_F(Busqueda, AnHttpsServerIsVerifiedAndFallsBackOnlyToFtpOverTls)
{
    const test::Certificados &c = test::certificados();
    ASSERT_TRUE(c.hechos);
    // A server of its own and not http_, since this one must have its certificate before it
    // starts.
    test::HttpFixture https(producto_.raizHttp());
    https.setCredentials(kUsuario, kClave);
    https.useTls(c.autofirmado(), c.claveAutofirmado());
    QString error;
    ASSERT_TRUE(https.start(&error)) << error.toStdString();
    ASSERT_TRUE(ftp_.start(&error)) << error.toStdString();
    const QString cerrado = QStringLiteral("https://127.0.0.1:%1").arg(cerrado_.port());
    const QString ftp = QStringLiteral("127.0.0.1:%1").arg(ftp_.port());
    struct Caso {
        const char *nombre;
        QString url, urlftp;
        bool certificado;
        bool llega;
    };
    const Caso casos[] = {
        {"its own certificate, not chosen", QStringLiteral("https://localhost:%1").arg(https.port()), {}, false, false},
        {"its own certificate chosen", QStringLiteral("https://localhost:%1").arg(https.port()), {}, true, true},
        {"down, and the server's host over FTP", cerrado, {}, true, false},
        {"down, and a plain FTP fall-back", cerrado, QStringLiteral("ftp://") + ftp, true, false},
        // The plain server offers no TLS: nothing goes, the login neither.
        {"down, and a fall-back over TLS", cerrado, QStringLiteral("ftps://") + ftp, true, false},
        // A plain server address takes the FTP fall-back as ever.
        {"a plain address", QStringLiteral("127.0.0.1:1"), QStringLiteral("ftp://") + ftp, false, true},
    };
    t.ajustes(QStringLiteral("ZVKFACTURACION"), QStringLiteral("127.0.0.1"), kUsuario, kClave);
    t.arrancar(QStringLiteral("ZVKFACTURACION"));
    // One program goes through all the cases: the addresses and the certificate are globals,
    // replaced before each search.
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        ServidorURL = k.url;
        ServidorFTP = k.urlftp;
        CertificadoServidor = k.certificado ? c.autofirmado() : QString();
        // A session that succeeds is kept open, so it is closed to make each case log in anew.
        t.trabajos->Estado().FTP.Cerrar();
        if (k.llega)
            test::messageBoxes().answer(ui::vbNo); // the question of the empty folder
        else
            test::messageBoxes().expect(kFallo);
        t.servicio->BusquedaDeActualizaciones();
        // The second case leaves a list and the third expects none, so this also shows that a
        // failed search removes the list of the one before.
        EXPECT_EQ(hayLista(), k.llega);
        if (k.llega)
            EXPECT_EQ(t.programa.read(QStringLiteral("versiones.md6")), producto_.lista());
    }
    // The totals cover all six cases. The login comes from the last one, and the two requests from
    // the second, the only one whose certificate is accepted; the rest go to closed ports or stop
    // at the certificate.
    EXPECT_EQ(ftp_.logins(), 1) << "only the plain address reached the plain FTP server";
    EXPECT_EQ(https.requests().size(), 2) << "the refused certificate sent no request";
    const QString log = t.log();
    EXPECT_TRUE(log.contains(QStringLiteral("el servidor presenta un certificado propio (autofirmado)")));
    EXPECT_TRUE(log.contains(QStringLiteral("Sin respaldo FTP: con un servidor https solo se usa FTP sobre TLS")));
    EXPECT_FALSE(log.contains(kClave));
}

TEST_F(Busqueda, ACancelledListDownloadEndsQuietly)
{
    // The body is nearly ten times the rate, so the list is still on its way when the cancel
    // comes.
    http_.setRule(QStringLiteral("/ZVKFACTURACION/versiones.md6"),
                  {{QStringLiteral("body"), QString(40000, QLatin1Char('x'))}, {QStringLiteral("rate"), 4096}});
    arrancar(QStringLiteral("ZVKFACTURACION"), true, true);
    // Set up before the search, which does not return until it ends; the cancel has to come from
    // within it, once the server has seen a request.
    const auto corte = test::whenTrue([this] { return !http_.requests().isEmpty(); },
                                      [] { CancelarProceso = true; }); // the list has been asked for
    t.servicio->BusquedaDeActualizaciones();
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    EXPECT_EQ(t.ventana.configuraciones, 0);
    EXPECT_EQ(ftp_.logins(), 0) << "no fall-back after a cancel";
    EXPECT_FALSE(hayLista());
    // The search clears the flag itself, so that the next one does not start already cancelled.
    EXPECT_FALSE(CancelarProceso);
    EXPECT_EQ(t.filas().Cantidad(), 0);
}

} // namespace

// A whole search on the update server's own ports, 8082 and 21, in a network namespace of
// its own; "http" with both servers up, "ftp" with only the FTP server. The folder is empty:
// the question is answered yes and the module installed. Lines "<what> <value>".
ZVK_TEST_CHILD(busquedaEnEspacio)
{
    const bool conHttp = args.value(0) == QLatin1String("http");
    test::ProductoPrueba producto;
    const QByteArray abc = test::bytesAleatorios(20000, 8);
    producto.publicar(QStringLiteral("ABC.DLL"), abc);
    producto.escribirLista();
    test::HttpFixture http(producto.raizHttp());
    http.setCredentials(kUsuario, kClave);
    // The ports are fixed before the start, and the program is not told of them: unlike in the
    // fixture above, it has to find the servers at its own default ports.
    http.usePort(8082);
    test::FtpFixture ftp(producto.raizFtp(), kUsuario, kClave);
    ftp.usePort(21);
    QString error;
    // In "ftp" mode the HTTP server is never started. On failure the reason goes to the output,
    // which the parent shows with its failed check.
    if ((conHttp && !http.start(&error)) || !ftp.start(&error)) {
        std::printf("no server: %s\n", qPrintable(error));
        return 1;
    }
    test::TosvariPrueba t;
    t.ajustes(QStringLiteral("ZVKFACTURACION"), QStringLiteral("127.0.0.1"), kUsuario, kClave);
    t.arrancar(QStringLiteral("ZVKFACTURACION"));
    // Taken in order: yes to the question of the empty folder, then OK to the message that the
    // download is complete.
    test::messageBoxes().answer(ui::vbYes);
    test::messageBoxes().answer(ui::vbOK);
    t.servicio->BusquedaDeActualizaciones();
    std::printf("modoftp %d\n", t.trabajos->Estado().ModoFTP ? 1 : 0);
    std::printf("instalado %d\n", t.leerLocal(QStringLiteral("ABC.DLL")) == abc ? 1 : 0);
    std::printf("servidorftp %d\n", t.ventana.estados2.contains(QStringLiteral("Servidor FTP")) ? 1 : 0);
    // The parent reads one result per line, so line breaks inside a box become "/" and the boxes
    // are joined with "|".
    std::printf("cajas %s\n", qPrintable(test::messageBoxes().texts().join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char('/'))));
    return 0;
}

namespace {

TEST(BusquedaEnEspacio, OnPorts8082And21)
{
    for (const char *modo : {"http", "ftp"}) {
        SCOPED_TRACE(modo);
        QByteArray salida;
        QString motivo;
        const auto fin = test::runChildInNetworkNamespace(QStringLiteral("busquedaEnEspacio"), {QString::fromLatin1(modo)},
                                                          &salida, &motivo, 60000);
        // No exit code means the child could not be run in a namespace here, which skips the test;
        // a child that ran and failed is caught by the next check.
        if (!fin)
            GTEST_SKIP() << motivo.toStdString();
        ASSERT_EQ(*fin, 0) << salida.toStdString();
        QMap<QString, QString> valor;
        for (const QByteArray &linea : salida.split('\n')) {
            const QString l = QString::fromUtf8(linea);
            // Cut at the first blank only, so the value keeps its own: "cajas No existe ..." gives
            // the key "cajas" and the whole text. The empty piece after the last line break has no
            // blank and is passed over.
            const qsizetype blanco = l.indexOf(QLatin1Char(' '));
            if (blanco > 0)
                valor[l.left(blanco)] = l.mid(blanco + 1);
        }
        const bool ftp = QLatin1String(modo) == QLatin1String("ftp");
        EXPECT_EQ(valor.value(QStringLiteral("modoftp")), ftp ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(valor.value(QStringLiteral("servidorftp")), ftp ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(valor.value(QStringLiteral("instalado")), QStringLiteral("1"));
        // The same two boxes in both modes: falling back to FTP asks the user nothing more.
        EXPECT_EQ(valor.value(QStringLiteral("cajas")),
                  QStringLiteral("No existe ningún módulo en la carpeta de descarga. Se procederá con la descarga completa de "
                                 "la aplicación /¿Desea descargarlos ahora?|La descarga de los módulos seleccionados se ha "
                                 "completado con éxito"));
    }
}

} // namespace
