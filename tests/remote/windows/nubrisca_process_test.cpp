// Two nubrisca programs as real processes on one X display, in a network namespace of their
// own (they use their fixed ports there), driven by keys and the mouse as their users would;
// the customer types the code the technician's window shows (copied and pasted here). For
// the remote session the customer sits in a network namespace of its own, a second computer
// joined to the first by a virtual link, since both ends use the remote-desktop port of
// their own computer.
#include "common/credentials.h"
#include "common/settingsfile.h"
#include "tests/support/networknamespace.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// The middle of the session code's box in the window's header, in pixels (15 twips each).
constexpr int kCodigoX = (4725 + 1860 / 2) / 15;
constexpr int kCodigoY = (120 + 345 / 2) / 15;

bool hasta(const std::function<bool()> &condicion, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (condicion())
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Whether something listens on TCP `puerto` of this network namespace.
bool escucha(quint16 puerto)
{
    const QByteArray marca = QByteArray::number(puerto, 16).toUpper().rightJustified(4, '0').prepend(':') + ' ';
    for (const char *tabla : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(tabla));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &linea : f.readAll().split('\n')) {
            const QList<QByteArray> campos = linea.simplified().split(' ');
            if (campos.size() > 3 && campos[1].endsWith(marca.trimmed()) && campos[3] == "0A")
                return true;
        }
    }
    return false;
}

class Pantalla {
public:
    // With `paraOtroEquipo`, the screen is reached from the other computer too: a client in
    // another network namespace finds only its socket file (not the socket of the namespace),
    // so it takes a display number of its own, held by its lock file, instead of the first
    // one free in this namespace, which screens of other namespaces take too.
    explicit Pantalla(bool paraOtroEquipo = false)
    {
        QStringList args = {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1024x768x24")};
        for (int n = 20; n < 100 && display.isEmpty(); ++n) {
            xvfb.start(QStringLiteral("Xvfb"),
                       paraOtroEquipo ? QStringList{QStringLiteral(":%1").arg(n)} + args : args);
            if (xvfb.waitForStarted() && xvfb.waitForReadyRead(10000))
                display = QStringLiteral(":") + QString::fromLatin1(xvfb.readLine().trimmed());
            else if (!paraOtroEquipo)
                break;
            else
                xvfb.waitForFinished(5000); // the number is taken on this machine
        }
    }
    ~Pantalla()
    {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }
    // xdotool on this display: its output, or nothing when it fails.
    QByteArray xdotool(const QStringList &args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return {};
        return p.readAllStandardOutput();
    }
    // The window of process `pid` whose title holds `titulo`, once it is there.
    QString ventana(qint64 pid, const QString &titulo) const
    {
        QString id;
        hasta([&] {
            id = QString::fromLatin1(
                xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), titulo})
                    .split('\n')
                    .value(0));
            return !id.isEmpty();
        });
        QThread::msleep(500); // mapped is not yet drawn and taking keys
        return id;
    }
    // Gives `ventana` the keyboard and types: words of `teclas` are keys, "texto:..." typed
    // text, "codigo" a click into the box of the session code.
    void teclear(const QString &ventana, const QStringList &teclas) const
    {
        xdotool({QStringLiteral("windowraise"), ventana});
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), ventana});
        for (const QString &t : teclas) {
            if (t.startsWith(QLatin1String("texto:")))
                xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), t.mid(6)});
            else if (t == QLatin1String("codigo"))
                xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), ventana, QString::number(kCodigoX),
                         QString::number(kCodigoY), QStringLiteral("click"), QStringLiteral("1")});
            else
                xdotool({QStringLiteral("key"), t});
            QThread::msleep(150);
        }
    }
    // The customer types the technician's code: copied from one window, pasted into the other.
    void pasarCodigo(const QString &tecnico, const QString &cliente) const
    {
        teclear(tecnico, {QStringLiteral("codigo"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        teclear(cliente, {QStringLiteral("codigo"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v")});
    }

    QProcess xvfb;
    QString display;
};

// A nubrisca process with its own program and data folders; with `otroEquipo`, in a network
// namespace of its own joined to this one by a virtual link: this computer is 10.56.0.1
// there, the other 10.56.0.2.
class Nubrisca {
public:
    static inline const QString kEsteEquipo = QStringLiteral("10.56.0.1");

    Nubrisca(const Pantalla &pantalla, const QString &respuestas, bool otroEquipo = false) : otroEquipo_(otroEquipo)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), pantalla.display);
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zvk.*.info=true"));
        env.insert(QStringLiteral("ZVK_PROGRAM_DIR"), programa.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), datos.path());
        // The session's runtime folder, which goes with the test even when the program is killed.
        QDir().mkdir(datos.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), datos.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("ZVK_MSGBOX_ANSWERS"), respuestas);
        proceso.setProcessEnvironment(env);
        proceso.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~Nubrisca()
    {
        proceso.kill();
        proceso.waitForFinished(5000);
    }
    // False when the other computer could not be set up.
    bool iniciar()
    {
        const QString programa = test::suiteDir() + QStringLiteral("/nubrisca");
        if (!otroEquipo_) {
            proceso.start(programa, {});
            return proceso.waitForStarted();
        }
        // Waits for a line before it becomes nubrisca, so that its link is up first.
        proceso.start(QStringLiteral("unshare"), {QStringLiteral("--net"), QStringLiteral("--"), QStringLiteral("sh"),
                                                  QStringLiteral("-c"), QStringLiteral("read listo && exec \"$0\""),
                                                  programa});
        if (!proceso.waitForStarted())
            return false;
        const QString ns = QStringLiteral("--net=/proc/%1/ns/net").arg(proceso.processId());
        const QByteArray suyo = QByteArrayLiteral("/proc/") + QByteArray::number(proceso.processId()) + "/ns/net";
        const bool enlazado = hasta([&] { return espacioDeRed(suyo) != espacioDeRed("/proc/self/ns/net"); })
            && ip({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("vA"),
                   QStringLiteral("type"), QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"),
                   QStringLiteral("vB"), QStringLiteral("netns"), QString::number(proceso.processId())})
            && ip({QStringLiteral("ip"), QStringLiteral("addr"), QStringLiteral("add"), kEsteEquipo + QStringLiteral("/24"),
                   QStringLiteral("dev"), QStringLiteral("vA")})
            && ip({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("vA"),
                   QStringLiteral("up")})
            && ip({QStringLiteral("nsenter"), ns, QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("ip link set lo up && ip addr add 10.56.0.2/24 dev vB && ip link set vB up")});
        proceso.write("listo\n");
        proceso.waitForBytesWritten(5000);
        return enlazado;
    }
    QString ini() const { return programa.filePath(QStringLiteral("ZVK.INI")); }
    QByteArray salida()
    {
        proceso.waitForReadyRead(50); // no event loop runs here to read the pipe
        out += proceso.readAll();
        return out;
    }

    QTemporaryDir programa;
    QTemporaryDir datos;
    QProcess proceso;
    QByteArray out;

private:
    // Which network namespace a /proc/<pid>/ns/net link names.
    static QByteArray espacioDeRed(const QByteArray &enlace)
    {
        char destino[64] = {};
        const ssize_t n = ::readlink(enlace.constData(), destino, sizeof destino - 1);
        return n > 0 ? QByteArray(destino, n) : QByteArray();
    }
    static bool ip(const QStringList &orden)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(orden.first(), orden.mid(1));
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    bool otroEquipo_;
};

bool herramientas()
{
    for (const char *h : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(h)).isEmpty())
            return false;
    }
    return true;
}

// Starts the technician: "No" to the customer question, then the password. Its window.
QString arrancarTecnico(const Pantalla &pantalla, Nubrisca &tecnico)
{
    GrabarIni(tecnico.ini(), QStringLiteral("Nubrisca"), QStringLiteral("ClaveTecnico"), QStringLiteral("Clave-1"));
    if (!tecnico.iniciar())
        return {};
    const QString clave = pantalla.ventana(tecnico.proceso.processId(), QStringLiteral("Clave de seguridad"));
    if (clave.isEmpty())
        return {};
    pantalla.teclear(clave, {QStringLiteral("texto:Clave-1"), QStringLiteral("Return")});
    return pantalla.ventana(tecnico.proceso.processId(), QStringLiteral("Nubrisca v4"));
}

// The technician started and waiting for files: "Conectar" of the second tab. Its window.
QString tecnicoEsperandoFicheros(const Pantalla &pantalla, Nubrisca &tecnico)
{
    const QString ventana = arrancarTecnico(pantalla, tecnico);
    if (ventana.isEmpty())
        return {};
    pantalla.teclear(ventana, {"ctrl+Tab", "Tab", "Tab", "Tab", "Tab", "space"});
    return hasta([] { return escucha(6002); }) ? ventana : QString();
}

// Random bytes.
QByteArray aleatorio(qsizetype n, quint32 semilla)
{
    QRandomGenerator gen(semilla);
    QByteArray b(n, Qt::Uninitialized);
    for (char &c : b)
        c = static_cast<char>(gen.bounded(256));
    return b;
}

// A peer written by hand that knows no code: connects to `puerto`, sends `bytes` and
// returns what came back before the other end closed ("<open>" when it did not close).
QByteArray sinCodigo(quint16 puerto, const QByteArray &bytes)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, puerto);
    if (!s.waitForConnected(5000))
        return "<not connected>";
    s.write(bytes);
    s.waitForBytesWritten(5000);
    QByteArray llegado;
    QElapsedTimer t;
    t.start();
    while (s.state() != QAbstractSocket::UnconnectedState && t.elapsed() < 10000) {
        s.waitForReadyRead(200);
        llegado += s.readAll();
    }
    llegado += s.readAll();
    return s.state() == QAbstractSocket::UnconnectedState ? llegado : llegado + "<open>";
}

TEST(NubriscaProcesos, AFolderGoesFromTheCustomerToTheTechnician)
{
    if (!test::inOwnNetworkNamespace())
        return;
    if (!herramientas())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    Pantalla pantalla;
    ASSERT_FALSE(pantalla.display.isEmpty());

    // The technician presses "Conectar" of the second tab; the notice at the end is answered.
    Nubrisca tecnico(pantalla, QStringLiteral("no,aceptar"));
    const QString ventanaTecnico = tecnicoEsperandoFicheros(pantalla, tecnico);
    ASSERT_FALSE(ventanaTecnico.isEmpty()) << "the technician waits for files on 6002\n"
                                           << tecnico.salida().constData();
    EXPECT_TRUE(credentials::isPasswordHash(
        LeerIni(tecnico.ini(), QStringLiteral("Nubrisca"), QStringLiteral("ClaveTecnico"), {}, 1024)));
    const QString recepcion = tecnico.datos.filePath(QStringLiteral("zvk/nubrisca/recibidos"));
    QFile anterior(QDir(recepcion).filePath(QStringLiteral("Factura año 2024.pdf")));
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("%PDF-1.4 la anterior");
    anterior.close();

    // A peer without the code is closed at once, gets nothing back and writes nothing.
    EXPECT_EQ(sinCodigo(6002, "[a.txt]hola[/a.txt][FIN TRANSMISION]"), QByteArray());

    // The customer: "Yes", the folder typed into its box, the code pasted, then "Conectar".
    test::TempProgramDir origen;
    const QByteArray grande = aleatorio(300000, 48);
    const QList<QPair<QString, QByteArray>> ficheros = {
        {QStringLiteral("vacío.txt"), {}},
        {QStringLiteral("Factura año 2024.pdf"), "%PDF-1.4 ..."},
        {QStringLiteral("datos.bin"), grande},
    };
    for (const auto &[nombre, contenido] : ficheros)
        origen.write(QStringLiteral("envio/") + nombre, contenido);
    origen.write(QStringLiteral("envio/marca.txt"), "antes [/marca.txt] despues");
    origen.write(QStringLiteral("envio/łódź.txt"), "fuera de la página de códigos");
    Nubrisca cliente(pantalla, QStringLiteral("si,aceptar,aceptar"));
    GrabarIni(cliente.ini(), QStringLiteral("Nubrisca"), QStringLiteral("DireccionFicheros"),
              QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(cliente.iniciar());
    const QString ventanaCliente = pantalla.ventana(cliente.proceso.processId(), QStringLiteral("Nubrisca v4"));
    ASSERT_FALSE(ventanaCliente.isEmpty()) << cliente.salida().constData();
    pantalla.teclear(ventanaCliente, {"ctrl+Tab", "Tab", "texto:" + origen.file(QStringLiteral("envio"))});
    pantalla.pasarCodigo(ventanaTecnico, ventanaCliente);
    // Back from the code's box to the current tab's "Conectar".
    pantalla.teclear(ventanaCliente, {"shift+Tab", "space"});

    ASSERT_TRUE(hasta([&] { return cliente.salida().contains("Fin de la transmisión"); }, 30000))
        << cliente.salida().constData();
    // In the order the folder lists them.
    const QByteArray omitidos = "No se han enviado estos ficheros (la lista del envío dice por qué): | ";
    EXPECT_TRUE(cliente.salida().contains(omitidos + "marca.txt | łódź.txt\n")
                || cliente.salida().contains(omitidos + "łódź.txt | marca.txt\n"))
        << cliente.salida().constData();
    ASSERT_TRUE(hasta([&] { return tecnico.salida().contains("Todos los ficheros recibidos"); }))
        << tecnico.salida().constData();
    for (const auto &[nombre, contenido] : ficheros) {
        const QString guardado = nombre.startsWith(QLatin1String("Factura")) ? QStringLiteral("Factura año 2024 (1).pdf")
                                                                             : nombre;
        QFile f(QDir(recepcion).filePath(guardado));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << guardado.toStdString();
        EXPECT_EQ(f.readAll(), contenido) << guardado.toStdString();
    }
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_EQ(anterior.readAll(), QByteArray("%PDF-1.4 la anterior")) << "a file already there is kept";
    QStringList recibidos = QDir(recepcion).entryList(QDir::Files | QDir::Hidden);
    recibidos.sort();
    EXPECT_EQ(recibidos, (QStringList{"Factura año 2024 (1).pdf", "Factura año 2024.pdf", "datos.bin", "vacío.txt"}));
}

TEST(NubriscaProcesos, ATransferOverTheTechniciansLimitIsRefused)
{
    if (!test::inOwnNetworkNamespace())
        return;
    if (!herramientas())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    Pantalla pantalla;
    ASSERT_FALSE(pantalla.display.isEmpty());
    Nubrisca tecnico(pantalla, QStringLiteral("no"));
    GrabarIni(tecnico.ini(), QStringLiteral("Nubrisca"), QStringLiteral("LimiteRecepcionMB"), QStringLiteral("1"));
    const QString ventanaTecnico = tecnicoEsperandoFicheros(pantalla, tecnico);
    ASSERT_FALSE(ventanaTecnico.isEmpty()) << tecnico.salida().constData();

    test::TempProgramDir origen;
    origen.write(QStringLiteral("envio/copia.mdb"), aleatorio(2 * 1024 * 1024, 5));
    Nubrisca cliente(pantalla, QStringLiteral("si,aceptar"));
    GrabarIni(cliente.ini(), QStringLiteral("Nubrisca"), QStringLiteral("DireccionFicheros"),
              QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(cliente.iniciar());
    const QString ventanaCliente = pantalla.ventana(cliente.proceso.processId(), QStringLiteral("Nubrisca v4"));
    ASSERT_FALSE(ventanaCliente.isEmpty()) << cliente.salida().constData();
    pantalla.teclear(ventanaCliente, {"ctrl+Tab", "Tab", "texto:" + origen.file(QStringLiteral("envio"))});
    pantalla.pasarCodigo(ventanaTecnico, ventanaCliente);
    pantalla.teclear(ventanaCliente, {"shift+Tab", "space"});
    ASSERT_TRUE(hasta([&] {
        return cliente.salida().contains(
            "Los ficheros ocupan 2 MB y el servicio de ayuda admite como máximo 1 MB por envío. No se envía ninguno.");
    }, 30000)) << cliente.salida().constData();
    EXPECT_TRUE(QDir(tecnico.datos.filePath(QStringLiteral("zvk/nubrisca/recibidos"))).isEmpty());
}

TEST(NubriscaProcesos, ARemoteSessionReachesOnlyTheTechnicianWithTheCode)
{
    if (!test::inOwnNetworkNamespace())
        return;
    if (!herramientas())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    for (const char *vnc : {"x11vnc", "xtigervncviewer", "nsenter"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(vnc)).isEmpty())
            GTEST_SKIP() << vnc << " is not installed";
    }
    Pantalla pantalla(true);
    ASSERT_FALSE(pantalla.display.isEmpty());

    // The technician's viewer is the real one, behind a wrapper that says it was started
    // and whether it was handed a password (never which).
    Nubrisca tecnico(pantalla, QStringLiteral("no"));
    const QString visor = tecnico.programa.filePath(QStringLiteral("visor"));
    const QString inicioVisor = visor + QStringLiteral(".inicio");
    {
        QFile f(visor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$$ ${VNC_PASSWORD:+con clave}\" > \"$0.inicio\"\nexec xtigervncviewer \"$@\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    GrabarIni(tecnico.ini(), QStringLiteral("Nubrisca"), QStringLiteral("VisorVNC"), visor);
    const QString ventanaTecnico = arrancarTecnico(pantalla, tecnico);
    ASSERT_FALSE(ventanaTecnico.isEmpty()) << tecnico.salida().constData();
    pantalla.teclear(ventanaTecnico, {"Tab", "Tab", "space"}); // "Conectar" of the first tab
    ASSERT_TRUE(hasta([] { return escucha(6000) && escucha(6001); })) << tecnico.salida().constData();

    // A peer without the code gets nothing, and no viewer starts for it.
    EXPECT_EQ(sinCodigo(6000, "[CONECTAR]"), QByteArray());
    EXPECT_EQ(sinCodigo(6001, "RFB 003.008\n"), QByteArray());
    QThread::msleep(500);
    EXPECT_FALSE(QFile::exists(inicioVisor));
    EXPECT_TRUE(escucha(6000)) << "the technician still waits";

    // The customer, on the other computer, types the code and connects.
    Nubrisca cliente(pantalla, QStringLiteral("si"), true);
    GrabarIni(cliente.ini(), QStringLiteral("Nubrisca"), QStringLiteral("DireccionAyuda"), Nubrisca::kEsteEquipo);
    ASSERT_TRUE(cliente.iniciar()) << "the other computer could not be set up";
    const QString ventanaCliente = pantalla.ventana(cliente.proceso.processId(), QStringLiteral("Nubrisca v4"));
    ASSERT_FALSE(ventanaCliente.isEmpty()) << cliente.salida().constData();
    pantalla.pasarCodigo(ventanaTecnico, ventanaCliente);
    pantalla.teclear(ventanaCliente, {"shift+Tab", "space"});

    // The viewer starts with the server's password and shows the customer's desktop.
    ASSERT_TRUE(hasta([&] { return QFile::exists(inicioVisor); }, 30000))
        << tecnico.salida().constData() << cliente.salida().constData();
    QString escritorio;
    const bool visto = hasta(
        [&] {
            escritorio = QString::fromUtf8(pantalla.xdotool({QStringLiteral("search"), QStringLiteral("--name"),
                                                             QStringLiteral(" - TigerVNC$")}));
            return !escritorio.trimmed().isEmpty();
        },
        30000);
    QFile f(inicioVisor);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> inicio = f.readAll().trimmed().split(' ');
    EXPECT_TRUE(visto) << "the viewer's window with the remote desktop\n"
                       << tecnico.salida().constData() << cliente.salida().constData();
    EXPECT_EQ(inicio.mid(1), (QList<QByteArray>{"con", "clave"}));
    ::kill(inicio.value(0).toInt(), SIGTERM); // the viewer was started apart from its program
}

TEST(NubriscaProcesos, ACustomerHandsNothingToAHelpDeskWithoutTheCode)
{
    if (!test::inOwnNetworkNamespace())
        return;
    if (!herramientas())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    if (QStandardPaths::findExecutable(QStringLiteral("x11vnc")).isEmpty())
        GTEST_SKIP() << "x11vnc is not installed";
    Pantalla pantalla;
    ASSERT_FALSE(pantalla.display.isEmpty());

    // Whatever answers at the help desk's address: it sends the control message at once.
    QTcpServer falso;
    QTcpServer falso2;
    ASSERT_TRUE(falso.listen(QHostAddress::Any, 6000));
    ASSERT_TRUE(falso2.listen(QHostAddress::Any, 6001));
    Nubrisca cliente(pantalla, QStringLiteral("si,aceptar"));
    GrabarIni(cliente.ini(), QStringLiteral("Nubrisca"), QStringLiteral("DireccionAyuda"), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(cliente.iniciar());
    const QString ventanaCliente = pantalla.ventana(cliente.proceso.processId(), QStringLiteral("Nubrisca v4"));
    ASSERT_FALSE(ventanaCliente.isEmpty()) << cliente.salida().constData();
    pantalla.teclear(ventanaCliente, {"codigo", "texto:123 456 789 012", "shift+Tab", "space"});

    ASSERT_TRUE(falso.waitForNewConnection(15000));
    std::unique_ptr<QTcpSocket> par(falso.nextPendingConnection());
    QByteArray llegado;
    QElapsedTimer t;
    t.start();
    while (llegado.size() < 33 && t.elapsed() < 10000 && par->waitForReadyRead(200))
        llegado += par->readAll();
    par->write("[CONECTAR]" + QByteArray(134, '\x01'));
    par->waitForBytesWritten(5000);
    while (par->state() != QAbstractSocket::UnconnectedState && t.elapsed() < 20000) {
        par->waitForReadyRead(200);
        llegado += par->readAll();
    }
    EXPECT_EQ(par->state(), QAbstractSocket::UnconnectedState) << "the customer closes";
    EXPECT_EQ(llegado.size(), 33) << "only the first message of the proof: no desktop, no password";
    EXPECT_FALSE(llegado.contains("RFB"));
    EXPECT_TRUE(hasta([&] {
        return cliente.salida().contains("El servicio de ayuda no ha aceptado el código de sesión.");
    })) << cliente.salida().constData();
}

} // namespace
