// Two nubrisca programs as real processes on one X display, in a network namespace of their
// own (they use their fixed ports there), driven by keys as their users would.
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
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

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
    Pantalla()
    {
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1024x768x24")});
        if (xvfb.waitForStarted() && xvfb.waitForReadyRead(10000))
            display = QStringLiteral(":") + QString::fromLatin1(xvfb.readLine().trimmed());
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
    // Gives `ventana` the keyboard and types: words of `teclas` are keys, "texto:..." typed text.
    void teclear(const QString &ventana, const QStringList &teclas) const
    {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), ventana});
        for (const QString &t : teclas) {
            if (t.startsWith(QLatin1String("texto:")))
                xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), t.mid(6)});
            else
                xdotool({QStringLiteral("key"), t});
            QThread::msleep(150);
        }
    }

    QProcess xvfb;
    QString display;
};

// A nubrisca process with its own program and data folders.
class Nubrisca {
public:
    Nubrisca(const Pantalla &pantalla, const QString &respuestas)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), pantalla.display);
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zvk.*.info=true"));
        env.insert(QStringLiteral("ZVK_PROGRAM_DIR"), programa.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), datos.path());
        env.insert(QStringLiteral("ZVK_MSGBOX_ANSWERS"), respuestas);
        proceso.setProcessEnvironment(env);
        proceso.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~Nubrisca()
    {
        proceso.kill();
        proceso.waitForFinished(5000);
    }
    void iniciar() { proceso.start(test::suiteDir() + QStringLiteral("/nubrisca"), {}); }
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
};

TEST(NubriscaProcesos, AFolderGoesFromTheCustomerToTheTechnician)
{
    if (!test::inOwnNetworkNamespace())
        return;
    for (const char *herramienta : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(herramienta)).isEmpty())
            GTEST_SKIP() << herramienta << " is not installed";
    }
    Pantalla pantalla;
    ASSERT_FALSE(pantalla.display.isEmpty());

    // The technician: "No" to the customer question, the password, then "Conectar" of the
    // second tab; the notice at the end is answered.
    Nubrisca tecnico(pantalla, QStringLiteral("no,aceptar"));
    GrabarIni(tecnico.ini(), QStringLiteral("Nubrisca"), QStringLiteral("ClaveTecnico"),
              QStringLiteral("Clave-1"));
    tecnico.iniciar();
    ASSERT_TRUE(tecnico.proceso.waitForStarted());
    const QString clave = pantalla.ventana(tecnico.proceso.processId(), QStringLiteral("Clave de seguridad"));
    ASSERT_FALSE(clave.isEmpty()) << tecnico.salida().constData();
    pantalla.teclear(clave, {QStringLiteral("texto:Clave-1"), QStringLiteral("Return")});
    const QString ventanaTecnico = pantalla.ventana(tecnico.proceso.processId(), QStringLiteral("Nubrisca v4"));
    ASSERT_FALSE(ventanaTecnico.isEmpty());
    pantalla.teclear(ventanaTecnico, {"ctrl+Tab", "Tab", "Tab", "Tab", "Tab", "space"});
    ASSERT_TRUE(hasta([] { return escucha(6002); })) << "the technician waits for files on 6002";
    EXPECT_TRUE(credentials::isPasswordHash(
        LeerIni(tecnico.ini(), QStringLiteral("Nubrisca"), QStringLiteral("ClaveTecnico"), {}, 1024)));

    // The customer: "Yes", the folder typed into its box, then "Conectar".
    test::TempProgramDir origen;
    QRandomGenerator gen(48);
    QByteArray grande(300000, Qt::Uninitialized);
    for (char &c : grande)
        c = static_cast<char>(gen.bounded(256));
    const QList<QPair<QString, QByteArray>> ficheros = {
        {QStringLiteral("vacío.txt"), {}},
        {QStringLiteral("Factura año 2024.pdf"), "%PDF-1.4 ..."},
        {QStringLiteral("datos.bin"), grande},
    };
    for (const auto &[nombre, contenido] : ficheros)
        origen.write(QStringLiteral("envio/") + nombre, contenido);
    Nubrisca cliente(pantalla, QStringLiteral("si,aceptar"));
    GrabarIni(cliente.ini(), QStringLiteral("Nubrisca"), QStringLiteral("DireccionFicheros"),
              QStringLiteral("127.0.0.1"));
    cliente.iniciar();
    ASSERT_TRUE(cliente.proceso.waitForStarted());
    const QString ventanaCliente = pantalla.ventana(cliente.proceso.processId(), QStringLiteral("Nubrisca v4"));
    ASSERT_FALSE(ventanaCliente.isEmpty()) << cliente.salida().constData();
    pantalla.teclear(ventanaCliente,
                     {"ctrl+Tab", "Tab", "texto:" + origen.file(QStringLiteral("envio")), "Tab", "Tab", "Tab",
                      "Tab", "Tab", "Tab", "space"});

    ASSERT_TRUE(hasta([&] { return cliente.salida().contains("Fin de la transmisión"); }, 30000))
        << cliente.salida().constData();
    ASSERT_TRUE(hasta([&] { return tecnico.salida().contains("Todos los ficheros recibidos"); }))
        << tecnico.salida().constData();
    const QString recepcion = tecnico.datos.filePath(QStringLiteral("zvk/nubrisca/recibidos"));
    for (const auto &[nombre, contenido] : ficheros) {
        QFile f(QDir(recepcion).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
        EXPECT_EQ(f.readAll(), contenido) << nombre.toStdString();
    }
    EXPECT_EQ(QDir(recepcion).entryList(QDir::Files | QDir::Hidden).size(), ficheros.size());
}

} // namespace
