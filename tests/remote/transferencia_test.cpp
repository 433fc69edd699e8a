// Folder transfers between a sender and a receiver over real sockets on 127.0.0.1, and
// against senders and receivers written by hand.
#include "remote/emisorficheros.h"
#include "remote/envioficheros.h"
#include "remote/receptorficheros.h"
#include "tests/remote/vncfalso.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace nubrisca;
using test::esperar;

namespace {

const QString kFin = QStringLiteral("Fin de la transmisión");
const QString kTodos = QStringLiteral("Todos los ficheros recibidos");

QByteArray aleatorio(qsizetype n, quint32 semilla)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(semilla);
    for (char &c : b)
        c = static_cast<char>(gen.bounded(256));
    return b;
}

// "md5sum" of every file of a folder, as name and digest lines sorted by name.
QByteArray sumas(const QString &carpeta)
{
    QStringList nombres = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
    nombres.sort();
    QByteArray todo;
    for (const QString &n : nombres) {
        const QByteArray linea = test::runTool(QStringLiteral("md5sum"), {QDir(carpeta).filePath(n)});
        todo += linea.left(32) + ' ' + n.toUtf8() + '\n';
    }
    return todo;
}

class Transferencia : public test::ScriptedTest {
protected:
    Transferencia() : receptor(wskReceptor), emisor(wskEmisor)
    {
        QDir().mkpath(origen());
        QDir().mkpath(recepcion());
        QObject::connect(&receptor, &ReceptorFicheros::Mensaje, [this](const QString &l) { lineasReceptor << l; });
        QObject::connect(&receptor, &ReceptorFicheros::Recibido, [this](const QString &l) { recibido = l; });
        QObject::connect(&emisor, &EmisorFicheros::Mensaje, [this](const QString &l) { lineasEmisor << l; });
        QObject::connect(&emisor, &EmisorFicheros::Terminado, [this] { terminado = true; });
        receptor.SetCarpeta(recepcion());
        receptor.Escuchar(0);
    }
    QString origen() const { return dir.file(QStringLiteral("origen")); }
    QString recepcion() const { return dir.file(QStringLiteral("recibidos")); }
    quint16 puerto() const { return wskReceptor.LocalPort(); }
    QString fichero(const QString &nombre, const QByteArray &contenido) const
    {
        return dir.write(QStringLiteral("origen/") + nombre, contenido);
    }
    // Sends and waits for the end of both sides.
    bool enviar(const QStringList &ficheros, quint16 a = 0)
    {
        test::messageBoxes().expect(kFin);
        test::messageBoxes().expect(kTodos);
        emisor.Enviar(QStringLiteral("127.0.0.1"), a ? a : puerto(), ficheros);
        return esperar([&] { return terminado && test::messageBoxes().pending() == 0; }, 30000);
    }

    test::TempProgramDir dir;
    Conexion wskReceptor;
    Conexion wskEmisor;
    ReceptorFicheros receptor;
    EmisorFicheros emisor;
    QStringList lineasReceptor;
    QStringList lineasEmisor;
    QString recibido;
    bool terminado = false;
};

TEST_F(Transferencia, FilesOfEverySizeArriveByteForByte)
{
    const struct {
        const char *nombre;
        qsizetype bytes;
    } casos[] = {
        {"cero.bin", 0},
        {"diez.txt", 10},
        {"bloque.bin", 8192},
        {"b.dat", 9000},
        {"doble.bin", 16384},
        {"mega.bin", 1 << 20},
        {"Años, ñandúes y € (copia).txt", 777},
        {"[corchetes] y ]fin[.txt", 50},
    };
    quint32 semilla = 1;
    for (const auto &c : casos)
        fichero(QString::fromUtf8(c.nombre), aleatorio(c.bytes, semilla++));
    dir.write(QStringLiteral("recibidos/b.dat"), "una versión anterior");
    ASSERT_TRUE(enviar(FicherosAEnviar(origen(), {}))) << lineasEmisor.join('\n').toStdString();
    EXPECT_EQ(sumas(recepcion()), sumas(origen()));
    EXPECT_EQ(QDir(recepcion()).entryList(QDir::Files | QDir::Hidden).size(), int(std::size(casos)))
        << "no temporary file is left";
    EXPECT_TRUE(lineasEmisor.contains(QStringLiteral("Enviado 8,79Kbytes, Fichero enviado.")));
    EXPECT_TRUE(lineasReceptor.contains(QStringLiteral("Fichero completado, tamaño 1024 Kbytes.")));
    EXPECT_EQ(lineasEmisor.last(), QStringLiteral("Transmisión finalizada."));
}

TEST_F(Transferencia, EachSideSaysWhatItDoes)
{
    const QString diez = fichero(QStringLiteral("diez.txt"), "0123456789");
    ASSERT_TRUE(enviar({diez}));
    EXPECT_EQ(lineasEmisor,
              (QStringList{"Conectando con el servidor...", "Enviando diez.txt...",
                           "Enviado 0,01Kbytes, Fichero enviado.", "Fichero enviado", "Transmisión finalizada."}));
    EXPECT_EQ(
        lineasReceptor,
        (QStringList{"Establecido modo servidor.", "A la espera del cliente...",
                     "Conexion aceptada, inicio de la transmisión..", "Recibiendo fichero diez.txt",
                     "Fichero completado, tamaño 0,01 Kbytes.", "Salvando en disco..", "Salvado con éxito."}));
    EXPECT_EQ(recibido, QStringLiteral("Recibidos 0,01 Kbytes del cliente."));
    const auto &caja = test::messageBoxes().shown();
    EXPECT_EQ(caja[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(caja[0].icon, ui::vbInformation);
    EXPECT_EQ(caja[1].title, ui::applicationTitle());
    EXPECT_EQ(caja[1].icon, 0);
    EXPECT_EQ(caja[1].buttons, ui::vbOKOnly);
    EXPECT_EQ(dir.read(QStringLiteral("recibidos/diez.txt")), QByteArray("0123456789"));
}

TEST_F(Transferencia, AnEmptyFolderEndsAtOnce)
{
    ASSERT_TRUE(enviar(FicherosAEnviar(origen(), {})));
    EXPECT_EQ(lineasEmisor, (QStringList{"Conectando con el servidor...", "Transmisión finalizada."}));
    EXPECT_TRUE(QDir(recepcion()).isEmpty());
}

// Sits between the sender and the receiver and records each run of bytes in one direction.
class Espia {
public:
    explicit Espia(quint16 destino)
    {
        escucha.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&escucha, &QTcpServer::newConnection, [this, destino] {
            emisor.reset(escucha.nextPendingConnection());
            receptor.connectToHost(QHostAddress::LocalHost, destino);
            QObject::connect(emisor.get(), &QTcpSocket::readyRead, [this] { pasar(*emisor, receptor, "E> "); });
            QObject::connect(&receptor, &QTcpSocket::readyRead, [this] { pasar(receptor, *emisor, "R> "); });
        });
    }
    void pasar(QTcpSocket &de, QTcpSocket &a, const QByteArray &sentido)
    {
        if (a.state() != QAbstractSocket::ConnectedState)
            return; // waits for the next arrival
        const QByteArray datos = de.readAll();
        a.write(datos);
        if (!tramos.isEmpty() && tramos.last().startsWith(sentido))
            tramos.last() += datos;
        else
            tramos << sentido + datos;
    }
    QTcpServer escucha;
    std::unique_ptr<QTcpSocket> emisor;
    QTcpSocket receptor;
    QList<QByteArray> tramos;
};

TEST_F(Transferencia, TheWireCarriesMarkersContentAndGoOns)
{
    const QByteArray a = aleatorio(10, 7);
    const QByteArray b = aleatorio(9000, 8);
    const QStringList ficheros = {fichero(QStringLiteral("a.txt"), a), fichero(QStringLiteral("b.dat"), b)};
    Espia espia(puerto());
    QObject::connect(&espia.receptor, &QTcpSocket::connected,
                     [&] { espia.pasar(*espia.emisor, espia.receptor, "E> "); });
    ASSERT_TRUE(enviar(ficheros, espia.escucha.serverPort()));
    EXPECT_EQ(espia.tramos,
              (QList<QByteArray>{
                  "E> [a.txt]",
                  "R> [SIGUIENTE]",
                  "E> " + a + "[/a.txt]",
                  "R> [SIGUIENTE]",
                  "E> [b.dat]",
                  "R> [SIGUIENTE]",
                  "E> " + b + "[/b.dat]",
                  "R> [SIGUIENTE]",
                  "E> [FIN TRANSMISION]",
              }));
}

// A sender written by hand: the whole exchange as one stream, written in pieces of `trozo`
// bytes (all of it at once when 0) without waiting for the go-on messages.
void enviarFlujo(quint16 puerto, const QByteArray &flujo, int trozo)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, puerto);
    ASSERT_TRUE(esperar([&] { return s.state() == QAbstractSocket::ConnectedState; }));
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (trozo == 0) {
        s.write(flujo);
    } else {
        for (qsizetype i = 0; i < flujo.size(); i += trozo) {
            s.write(flujo.mid(i, trozo));
            s.flush();
            QTest::qWait(1);
        }
    }
    ASSERT_TRUE(esperar([&] { return s.bytesToWrite() == 0; }));
    ASSERT_TRUE(esperar([&] { return test::messageBoxes().pending() == 0; }));
}

QByteArray flujoDe(const QList<QPair<QString, QByteArray>> &ficheros)
{
    QByteArray f;
    for (const auto &[nombre, contenido] : ficheros)
        f += MarcaInicio(nombre) + contenido + MarcaFin(nombre);
    return f + kFinTransmision;
}

TEST_F(Transferencia, SplitAndJoinedMarkersAreFound)
{
    const QList<QPair<QString, QByteArray>> ficheros = {
        {QStringLiteral("vacío.txt"), {}},
        {QStringLiteral("texto.txt"), "Hola [mundo y adiós"},
        {QStringLiteral("bin.dat"), aleatorio(300, 3)},
    };
    for (const int trozo : {1, 0}) {
        SCOPED_TRACE(trozo);
        QDir(recepcion()).removeRecursively();
        QDir().mkpath(recepcion());
        test::messageBoxes().expect(kTodos);
        if (trozo == 0) { // a new transfer needs a listening receiver again
            wskReceptor.Close();
            receptor.Escuchar(0);
        }
        QList<QPair<QString, QByteArray>> grandes = ficheros;
        if (trozo == 0)
            grandes << qMakePair(QStringLiteral("grande.bin"), aleatorio(200000, 4));
        enviarFlujo(puerto(), flujoDe(grandes), trozo);
        for (const auto &[nombre, contenido] : grandes) {
            QFile f(QDir(recepcion()).filePath(nombre));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
            EXPECT_EQ(f.readAll(), contenido) << nombre.toStdString();
        }
    }
}

TEST_F(Transferencia, NamesThatAreNoPlainFileNamesAreRefused)
{
    test::messageBoxes().expect(kTodos);
    enviarFlujo(puerto(),
                flujoDe({{QStringLiteral("../x"), "fuera"},
                         {QStringLiteral("a/b"), "dentro de otra"},
                         {QStringLiteral(".."), "arriba"},
                         {QStringLiteral("c\\d"), "barra"},
                         {QStringLiteral("ctl\x01.txt"), "control"},
                         {QString(), "sin nombre"},
                         {QStringLiteral("bien.txt"), "bien"}}),
                0);
    ASSERT_TRUE(esperar([&] { return lineasReceptor.contains(QStringLiteral("Salvado con éxito.")); }));
    EXPECT_EQ(QDir(recepcion()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("bien.txt")});
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("x"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"origen", "recibidos"}));
    for (const char *refusado : {"../x", "a/b", "..", "c\\d", "ctl?.txt", ""})
        EXPECT_TRUE(lineasReceptor.contains(QStringLiteral("Nombre de fichero no admitido: ")
                                            + QString::fromUtf8(refusado)))
            << refusado;
}

TEST_F(Transferencia, AFileThatCannotBeSavedIsNamedAndTheTransferGoesOn)
{
    QDir().mkpath(QDir(recepcion()).filePath(QStringLiteral("ocupado.txt")));
    const QStringList ficheros
        = {fichero(QStringLiteral("ocupado.txt"), "no cabe"), fichero(QStringLiteral("libre.txt"), "sí cabe")};
    ASSERT_TRUE(enviar(ficheros));
    EXPECT_TRUE(std::any_of(lineasReceptor.begin(), lineasReceptor.end(), [](const QString &l) {
        return l.startsWith(QStringLiteral("No se puede guardar el fichero ocupado.txt: "));
    })) << lineasReceptor.join('\n').toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("recibidos/libre.txt")), QByteArray("sí cabe"));
    EXPECT_TRUE(QFileInfo(QDir(recepcion()).filePath(QStringLiteral("ocupado.txt"))).isDir());

    // A reception folder that is gone: each file is named, none is written.
    QDir(recepcion()).removeRecursively();
    lineasReceptor.clear();
    terminado = false;
    wskReceptor.Close();
    receptor.Escuchar(0);
    ASSERT_TRUE(enviar({ficheros[1]}));
    EXPECT_TRUE(lineasReceptor.contains(
        QStringLiteral("No se puede guardar el fichero libre.txt: la carpeta de recepción no existe")));
}

TEST_F(Transferencia, AFileThatCannotBeReadIsLeftOutBeforeItsMarker)
{
    const QString falta = dir.file(QStringLiteral("origen/falta.txt"));
    const QString bueno = fichero(QStringLiteral("bueno.txt"), "bueno");
    ASSERT_TRUE(enviar({falta, bueno}));
    EXPECT_EQ(lineasEmisor.mid(1, 3),
              (QStringList{"Enviando falta.txt...", "No se puede leer el fichero falta.txt; no se envía.",
                           "Enviando bueno.txt..."}));
    EXPECT_FALSE(lineasReceptor.contains(QStringLiteral("Recibiendo fichero falta.txt")));
    EXPECT_EQ(dir.read(QStringLiteral("recibidos/bueno.txt")), QByteArray("bueno"));
}

TEST_F(Transferencia, AReceiverThatStopsAnsweringEndsTheWait)
{
    const QString fichero1 = fichero(QStringLiteral("uno.txt"), "1");
    for (const bool cierra : {false, true}) {
        SCOPED_TRACE(cierra);
        QTcpServer mudo;
        mudo.listen(QHostAddress::LocalHost, 0);
        std::unique_ptr<QTcpSocket> par;
        QObject::connect(&mudo, &QTcpServer::newConnection, [&] {
            par.reset(mudo.nextPendingConnection());
            if (cierra)
                QObject::connect(par.get(), &QTcpSocket::readyRead, [&] { par->disconnectFromHost(); });
        });
        lineasEmisor.clear();
        emisor.SetEsperaRespuesta(cierra ? 60000 : 300);
        emisor.Enviar(QStringLiteral("127.0.0.1"), mudo.serverPort(), {fichero1});
        ASSERT_TRUE(esperar([&] { return !emisor.Enviando(); }));
        EXPECT_EQ(lineasEmisor.last(), QStringLiteral("El servidor no responde. Transmisión interrumpida."));
        EXPECT_FALSE(terminado);
    }
}

TEST_F(Transferencia, NoConnectionMeansNoTransfer)
{
    const QString uno = fichero(QStringLiteral("uno.txt"), "1");
    emisor.Enviar(QStringLiteral("127.0.0.1"), test::ServidorVncFalso().puerto(), {uno});
    ASSERT_TRUE(esperar([&] { return !emisor.Enviando(); }));
    ASSERT_EQ(lineasEmisor.size(), 3);
    EXPECT_EQ(lineasEmisor.last(), QStringLiteral("Conexión no realizada"));
    EXPECT_EQ(wskEmisor.State(), 0);

    // Nothing answers at all: the wait ends after its time.
    lineasEmisor.clear();
    emisor.SetEsperaConexion(300);
    emisor.Enviar(QStringLiteral("192.0.2.1"), 6002, {uno}); // a documentation address
    ASSERT_TRUE(esperar([&] { return !emisor.Enviando(); }, 5000));
    EXPECT_EQ(lineasEmisor.last(), QStringLiteral("Conexión no realizada"));
}

} // namespace
