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
#include <QSignalSpy>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace nubrisca;
using test::esperar;

namespace {

// Texts of the message boxes that close a transfer. The tests with a sender written by hand expect
// kTodos alone, as that box belongs to the receiver; a full transfer expects both.
const QString kFin = QStringLiteral("Fin de la transmisión");
const QString kTodos = QStringLiteral("Todos los ficheros recibidos");
const QString kCodigo = QStringLiteral("482019337605");
const QString kRechazada = QStringLiteral("Conexión rechazada desde 127.0.0.1: no ha dado el código de sesión.");

// What a folder holds, hidden files included.
QStringList entradas(const QString &carpeta)
{
    // The order of sort() goes by character code, so "último.txt" comes after the plain letters.
    // The lists that the tests compare with this one are written in that order.
    QStringList l = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    l.sort();
    return l;
}

// The files of `carpeta` this process holds open, named or not yet (a temporary file without
// a name shows as "carpeta/#123 (deleted)").
QStringList abiertosEn(const QString &carpeta)
{
    QStringList abiertos;
    // The links under /proc/self/fd show resolved paths, so the folder must be resolved too, or a
    // symbolic link on the way to it would hide the matches. The slash at the end keeps out a
    // neighbour whose name starts the same way. The folder has to exist: canonicalFilePath() is
    // empty otherwise, and the prefix "/" would match the files of other folders.
    const QString real = QFileInfo(carpeta).canonicalFilePath() + QLatin1Char('/');
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System)) {
        const QString destino = fd.symLinkTarget();
        if (destino.startsWith(real))
            abiertos << destino.mid(real.size());
    }
    return abiertos;
}

// Draws each byte on its own, from 0 to 255, so any length is filled to the end. The same seed
// gives the same bytes, and different seeds keep a swap of contents between files from passing
// unseen.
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
        // The digest is the first 32 characters of the output. The rest holds the path, which
        // differs between the two folders compared, so the plain name is put in its place. Hidden
        // files are summed as well, and a leftover in the reception folder would make the results
        // differ.
        const QByteArray linea = test::runTool(QStringLiteral("md5sum"), {QDir(carpeta).filePath(n)});
        todo += linea.left(32) + ' ' + n.toUtf8() + '\n';
    }
    return todo;
}

// A sender and a receiver joined by real sockets, with a folder for each under a temporary
// directory. The signals fill the lists and flags that the tests look at. The receiver already
// listens when the constructor ends, so a test that changes its settings has to make it listen
// again.
class Transferencia : public test::ScriptedTest {
protected:
    Transferencia() : receptor(wskReceptor), emisor(wskEmisor)
    {
        // The reception folder has to be there before a transfer, as the receiver does not create
        // it: with the folder gone it refuses the files, which one of the tests checks.
        QDir().mkpath(origen());
        QDir().mkpath(recepcion());
        QObject::connect(&receptor, &ReceptorFicheros::Mensaje, [this](const QString &l) { lineasReceptor << l; });
        QObject::connect(&receptor, &ReceptorFicheros::Recibido, [this](const QString &l) { recibido = l; });
        QObject::connect(&emisor, &EmisorFicheros::Mensaje, [this](const QString &l) { lineasEmisor << l; });
        QObject::connect(&emisor, &EmisorFicheros::Terminado, [this] { terminado = true; });
        receptor.SetCarpeta(recepcion());
        // Called after the signals are linked, since its first lines, about server mode and
        // waiting, are compared later. Port 0 means a free one chosen by the system, which
        // puerto() returns.
        receptor.Escuchar(0, kCodigo);
    }
    // The receiver waits again, for a new transfer.
    void escucharOtraVez()
    {
        // The port is chosen anew here, so it may change: read puerto() after this call, not
        // before.
        wskReceptor.Close();
        receptor.Escuchar(0, kCodigo);
    }
    // The same into an empty reception folder, with no line of the last one.
    void otraTransferencia()
    {
        // removeRecursively() deletes the folder itself too, so it has to be made again. The lines
        // are emptied before listening, so that the list starts with those of the new wait.
        QDir(recepcion()).removeRecursively();
        QDir().mkpath(recepcion());
        lineasReceptor.clear();
        escucharOtraVez();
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
        // The boxes are announced before the transfer starts, since they appear while esperar() is
        // running and nobody is there to answer them.
        test::messageBoxes().expect(kFin);
        test::messageBoxes().expect(kTodos);
        emisor.Enviar(QStringLiteral("127.0.0.1"), a ? a : puerto(), ficheros, kCodigo);
        // Each side has its own sign of the end: terminado comes from the sender, and the receiver
        // is done when its box, one of the two expected, has been shown. Waiting for the sender
        // alone could leave the last file still being saved.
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
    // Stays true after the first complete transfer. A test that sends a second time has to set it
    // back to false, or enviar() would not wait for the sender.
    bool terminado = false;
};

// The sizes lie around the block of 8192 bytes: none, less than one, exactly one, one and a part
// (9000), exactly two (16384) and 128 of them. The names test accents, the euro sign and square
// brackets, which the markers also use.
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
    // The earlier file is kept; the one received took a free name.
    EXPECT_EQ(dir.read(QStringLiteral("recibidos/b.dat")), QByteArray("una versión anterior"));
    EXPECT_EQ(dir.read(QStringLiteral("recibidos/b (1).dat")), dir.read(QStringLiteral("origen/b.dat")));
    // The received copy is given the name of the original, since sumas() includes names and the
    // folders would differ by "b (1).dat" otherwise.
    QFile::remove(dir.file(QStringLiteral("recibidos/b.dat")));
    QFile::rename(dir.file(QStringLiteral("recibidos/b (1).dat")), dir.file(QStringLiteral("recibidos/b.dat")));
    EXPECT_EQ(sumas(recepcion()), sumas(origen()));
    // One file per row of the table, with hidden ones counted. The earlier b.dat was removed
    // above, so it does not add to the total.
    EXPECT_EQ(QDir(recepcion()).entryList(QDir::Files | QDir::Hidden).size(), int(std::size(casos)))
        << "no temporary file is left";
    // Sizes are given in units of 1024 bytes with a decimal comma and two places: 9000 / 1024 is
    // 8.789, shown as 8,79. The file of 1 << 20 bytes is exactly 1024 units, and a whole number is
    // shown without decimals.
    EXPECT_TRUE(lineasEmisor.contains(QStringLiteral("Enviado 8,79Kbytes, Fichero enviado.")));
    EXPECT_TRUE(lineasReceptor.contains(QStringLiteral("Fichero completado, tamaño 1024 Kbytes.")));
    EXPECT_EQ(lineasEmisor.last(), QStringLiteral("Transmisión finalizada."));
}

TEST_F(Transferencia, EachSideSaysWhatItDoes)
{
    const QString diez = fichero(QStringLiteral("diez.txt"), "0123456789");
    ASSERT_TRUE(enviar({diez}));
    // The lists are compared in full, so a missing, repeated or misplaced line fails. Ten bytes
    // are 0.0098 units of 1024, which both sides show as 0,01.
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

// With no files the sender still connects, proves the code and ends the transfer in order, so both
// closing boxes appear as in any other one.
TEST_F(Transferencia, AnEmptyFolderEndsAtOnce)
{
    ASSERT_TRUE(enviar(FicherosAEnviar(origen(), {})));
    EXPECT_EQ(lineasEmisor, (QStringList{"Conectando con el servidor...", "Transmisión finalizada."}));
    EXPECT_TRUE(QDir(recepcion()).isEmpty());
}

// Sits between the sender and the receiver and records each run of bytes in one direction.
class Espia {
public:
    // Listens on a free port for the sender and opens its own connection to the receiver when the
    // sender arrives. From then on both directions go through pasar(). The sender's socket is a
    // child of escucha, and it is declared after it, so it is deleted first.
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
        // Returns before reading, so the bytes stay in the socket's buffer and are not lost. Qt
        // does not announce them again until more arrive, so whoever uses the class must call
        // pasar() once the other side connects.
        if (a.state() != QAbstractSocket::ConnectedState)
            return; // waits for the next arrival
        const QByteArray datos = de.readAll();
        a.write(datos);
        // Joins what arrives in a row from the same side, so the record depends on whose turn it
        // is and not on how TCP cut the data. A run starts with three characters that tell the
        // direction, "E> " for the sender and "R> " for the receiver.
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
    // The limit is set before listening again. It travels inside the receiver's part of the proof,
    // and the checks below look for its digits in the clear.
    receptor.SetLimite(5000000);
    escucharOtraVez();
    Espia espia(puerto());
    // The sender's first message can reach the spy before the spy is connected to the receiver. No
    // further byte would come to set it moving, as the sender is waiting for an answer, so it is
    // passed on here.
    QObject::connect(&espia.receptor, &QTcpSocket::connected,
                     [&] { espia.pasar(*espia.emisor, espia.receptor, "E> "); });
    ASSERT_TRUE(enviar(ficheros, espia.escucha.serverPort()));
    // First the proof of the code: fixed sizes, in which neither the code nor the limit shows.
    ASSERT_GE(espia.tramos.size(), 3);
    EXPECT_EQ(espia.tramos[0].size(), 3 + 33);
    EXPECT_TRUE(espia.tramos[1].startsWith("R> "));
    EXPECT_EQ(espia.tramos[1].size(), 3 + 144);
    EXPECT_EQ(espia.tramos[2].left(3), "E> ");
    // The sender does not wait between the end of its proof and the first marker, so both fall in
    // the same run: 3 characters of direction, 112 bytes of proof and the 7 of "[a.txt]".
    EXPECT_EQ(espia.tramos[2].size(), 3 + 112 + 7);
    for (const QByteArray &t : espia.tramos.mid(0, 3)) {
        EXPECT_FALSE(t.contains(kCodigo.toLatin1()));
        EXPECT_FALSE(t.contains("5000000"));
    }
    // Cuts the 112 bytes of proof out of the run, so that the list below starts with the bare
    // marker. Content and end marker form one run there, because the sender waits for a go-on
    // after a marker but not between content and its end.
    espia.tramos[2] = "E> " + espia.tramos[2].mid(3 + 112);
    EXPECT_EQ(espia.tramos.mid(2),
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

// A sender written by hand, over a connection that proves `codigo`.
class EmisorAMano {
public:
    // The code is set and the signal linked before connecting. What the receiver sends is gathered
    // in llegado, where the go-on messages are counted.
    explicit EmisorAMano(quint16 puerto, const QString &codigo = kCodigo)
    {
        wsk.ExigirCodigo(codigo);
        QObject::connect(&wsk, &Conexion::DataArrival, [this] { llegado += wsk.GetData(); });
        wsk.Connect(QStringLiteral("127.0.0.1"), puerto);
    }
    bool conectado() { return esperar([&] { return wsk.State() == 7; }); }
    // Writes `bytes` in pieces of `trozo` bytes (all of it at once when 0).
    void enviar(const QByteArray &bytes, int trozo = 0)
    {
        // The step is the piece size, or the whole length when trozo is 0: 25 bytes in pieces of
        // 10 go as 10, 10 and 5. With no bytes the loop is not entered, so a step of zero cannot
        // make it endless.
        for (qsizetype i = 0; i < bytes.size(); i += trozo ? trozo : bytes.size()) {
            wsk.SendData(bytes.mid(i, trozo ? trozo : bytes.size()));
            // Runs the event loop for a moment, so that each piece leaves by itself instead of
            // being gathered with the next in one write.
            if (trozo)
                QTest::qWait(1);
        }
    }
    bool goOns(int n)
    {
        // Counts from the start of the connection, so n is the total so far and not the number of
        // new ones. A start marker and an end marker bring one each: after one complete file the
        // total is 2.
        return esperar([&] { return llegado.count(kSiguiente) >= n; });
    }
    // Closes once all is sent (with nothing of the receiver's left unread, so it is an
    // orderly close).
    void cortar()
    {
        esperar([&] { return wsk.BytesToSend() == 0; });
        wsk.Close();
    }

    Conexion wsk;
    QByteArray llegado;
};

// The whole exchange as one stream, written in pieces of `trozo` bytes (all of it at once
// when 0) without waiting for the go-on messages.
void enviarFlujo(quint16 puerto, const QByteArray &flujo, int trozo)
{
    // The assertions here leave this function but not the test that called it. The caller must
    // have announced the receiver's closing box, because waiting for it keeps the connection alive
    // until the whole stream has been handled.
    EmisorAMano s(puerto);
    ASSERT_TRUE(s.conectado());
    s.enviar(flujo, trozo);
    ASSERT_TRUE(esperar([&] { return s.wsk.BytesToSend() == 0; }));
    ASSERT_TRUE(esperar([&] { return test::messageBoxes().pending() == 0; }));
}

// Builds what a sender would write without pauses: for "a.txt" with "hola" it is
// "[a.txt]hola[/a.txt]" and then the marker of the end of the transfer.
QByteArray flujoDe(const QList<QPair<QString, QByteArray>> &ficheros)
{
    QByteArray f;
    for (const auto &[nombre, contenido] : ficheros)
        f += MarcaInicio(nombre) + contenido + MarcaFin(nombre);
    return f + kFinTransmision;
}

// The same files go once byte by byte, so markers are split at every position, and once in a
// single write, so several markers and contents arrive together. The lone "[" inside one text has
// to stay in the content although a marker could begin there.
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
        if (trozo == 0) // a new transfer needs a listening receiver again
            escucharOtraVez();
        QList<QPair<QString, QByteArray>> grandes = ficheros;
        // Kept for the single write: byte by byte, with a pause of 1 ms for each, 200,000 bytes
        // would take over three minutes.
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

// The bad names go first and the good one last, in the same stream. The receiver therefore has to
// read past the content of each refused file and find the next marker, or "bien.txt" would not be
// saved.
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
    // Where "../x" would end up if the name were joined to the reception folder as it stands. The
    // next check looks at the whole parent folder for anything else that got out.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("x"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"origen", "recibidos"}));
    // The control character is shown as "?" in the message, so that a name chosen by the other
    // side cannot put it into the list. The empty name gives the message with nothing after the
    // colon.
    for (const char *refusado : {"../x", "a/b", "..", "c\\d", "ctl?.txt", ""})
        EXPECT_TRUE(lineasReceptor.contains(QStringLiteral("Nombre de fichero no admitido: ")
                                            + QString::fromUtf8(refusado)))
            << refusado;
}

TEST_F(Transferencia, AFileThatCannotBeSavedIsNamedAndTheTransferGoesOn)
{
    // A folder in the way is kept, and the file takes a free name.
    QDir().mkpath(QDir(recepcion()).filePath(QStringLiteral("ocupado.txt")));
    const QStringList ficheros
        = {fichero(QStringLiteral("ocupado.txt"), "no cabe"), fichero(QStringLiteral("libre.txt"), "sí cabe")};
    ASSERT_TRUE(enviar(ficheros));
    EXPECT_EQ(dir.read(QStringLiteral("recibidos/ocupado (1).txt")), QByteArray("no cabe"));
    EXPECT_EQ(dir.read(QStringLiteral("recibidos/libre.txt")), QByteArray("sí cabe"));
    EXPECT_TRUE(QFileInfo(QDir(recepcion()).filePath(QStringLiteral("ocupado.txt"))).isDir());

    // A name the file system refuses (each "ñ" takes two bytes here, one on the connection).
    const QString largo = QString(200, QChar(u'ñ'));
    lineasReceptor.clear();
    escucharOtraVez();
    test::messageBoxes().expect(kTodos);
    enviarFlujo(puerto(), flujoDe({{largo, "no cabe"}, {QStringLiteral("después.txt"), "sí cabe"}}), 0);
    // The start of the line is compared and not the rest, because the reason after the colon comes
    // from the system.
    EXPECT_TRUE(std::any_of(lineasReceptor.begin(), lineasReceptor.end(), [&](const QString &l) {
        return l.startsWith(QStringLiteral("No se puede guardar el fichero ") + largo + QStringLiteral(": "));
    })) << lineasReceptor.join('\n').toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("recibidos/después.txt")), QByteArray("sí cabe"));
    // The four are the folder "ocupado.txt", "ocupado (1).txt", "libre.txt" and "después.txt".
    EXPECT_EQ(entradas(recepcion()).size(), 4) << "no temporary file is left";

    // A reception folder that is gone: each file is named, none is written.
    QDir(recepcion()).removeRecursively();
    lineasReceptor.clear();
    // Still true from the first transfer of this test, so it is set back for enviar() to wait for
    // the new one.
    terminado = false;
    escucharOtraVez();
    ASSERT_TRUE(enviar({ficheros[1]}));
    EXPECT_TRUE(lineasReceptor.contains(
        QStringLiteral("No se puede guardar el fichero libre.txt: la carpeta de recepción no existe")));
}

TEST_F(Transferencia, AFileThatCannotBeReadIsLeftOutBeforeItsMarker)
{
    const QString falta = dir.file(QStringLiteral("origen/falta.txt"));
    const QString bueno = fichero(QStringLiteral("bueno.txt"), "bueno");
    // A third box, announced ahead of the two that enviar() adds, as it names the files left out
    // before the closing ones appear.
    test::messageBoxes().expect(
        QStringLiteral("No se han enviado estos ficheros (la lista del envío dice por qué):\nfalta.txt"));
    ASSERT_TRUE(enviar({falta, bueno}));
    EXPECT_EQ(lineasEmisor.mid(1, 3),
              (QStringList{"Enviando falta.txt...", "No se puede leer el fichero falta.txt; no se envía.",
                           "Enviando bueno.txt..."}));
    // The sender opens the file before it sends the marker, so the receiver does not hear of the
    // missing one. A marker without content would leave it waiting for an end that does not come.
    EXPECT_FALSE(lineasReceptor.contains(QStringLiteral("Recibiendo fichero falta.txt")));
    EXPECT_EQ(dir.read(QStringLiteral("recibidos/bueno.txt")), QByteArray("bueno"));
}

// Two ways of losing the receiver after the code is proved. In the first it takes the marker and
// stays silent, and the sender's timer of 300 ms ends the wait. In the second it closes, with the
// timer at 60 seconds, so the close has to end the wait by itself. Both give the same line, and
// neither counts as finished.
TEST_F(Transferencia, AReceiverThatStopsAnsweringEndsTheWait)
{
    const QString fichero1 = fichero(QStringLiteral("uno.txt"), "1");
    for (const bool cierra : {false, true}) {
        SCOPED_TRACE(cierra);
        lineasEmisor.clear();
        Conexion wsk;
        wsk.ExigirCodigo(kCodigo);
        QObject::connect(&wsk, &Conexion::ConnectionRequest, [&] { wsk.Accept(); });
        wsk.Listen(0, QHostAddress::LocalHost);
        QObject::connect(&wsk, &Conexion::DataArrival, [&] {
            wsk.GetData();
            if (cierra)
                wsk.Close();
        });
        emisor.SetEsperaRespuesta(cierra ? 60000 : 300);
        emisor.Enviar(QStringLiteral("127.0.0.1"), wsk.LocalPort(), {fichero1}, kCodigo);
        ASSERT_TRUE(esperar([&] { return !emisor.Enviando(); }));
        EXPECT_EQ(lineasEmisor.last(), QStringLiteral("El servidor no responde. Transmisión interrumpida."));
        EXPECT_FALSE(terminado);
    }
}

TEST_F(Transferencia, NoConnectionMeansNoTransfer)
{
    const QString uno = fichero(QStringLiteral("uno.txt"), "1");
    emisor.Enviar(QStringLiteral("127.0.0.1"), test::ServidorVncFalso().puerto(), {uno}, kCodigo);
    ASSERT_TRUE(esperar([&] { return !emisor.Enviando(); }));
    ASSERT_EQ(lineasEmisor.size(), 3);
    EXPECT_EQ(lineasEmisor.last(), QStringLiteral("Conexión no realizada"));
    EXPECT_EQ(wskEmisor.State(), 0);

    // Nothing answers at all: the wait ends after its time.
    lineasEmisor.clear();
    // Without an answer or a refusal from the network, this timer is what ends the attempt. The 5
    // seconds below are the limit of the test, far above it.
    emisor.SetEsperaConexion(300);
    emisor.Enviar(QStringLiteral("192.0.2.1"), 6002, {uno}, kCodigo); // a documentation address
    ASSERT_TRUE(esperar([&] { return !emisor.Enviando(); }, 5000));
    EXPECT_EQ(lineasEmisor.last(), QStringLiteral("Conexión no realizada"));
}

TEST_F(Transferencia, ANameAlreadyInTheFolderIsKeptAndTheNewFileTakesAFreeName)
{
    // The rows depend on each other and on their order. For "informe.pdf" the plain name exists
    // and "(1)" is taken by "Informe (1).PDF", so it becomes "(2)". "INFORME.pdf" then finds the
    // plain name, "(1)" and that new "(2)" taken, and becomes "(3)". The number goes before the
    // last dot, as in "a.tar (1).gz", or at the end when there is no extension; a dot at the start
    // of the name does not begin one.
    const struct {
        const char *existe; // already in the reception folder
        const char *envia;
        const char *guardado;
    } casos[] = {
        {"informe.pdf", "informe.pdf", "informe (2).pdf"}, // "(1)" is taken too, below
        {"Informe (1).PDF", "INFORME.pdf", "INFORME (3).pdf"}, // letter case does not make a name free
        {"notas", "notas", "notas (1)"},
        {".perfil", ".perfil", ".perfil (1)"},
        {"a.tar.gz", "a.tar.gz", "a.tar (1).gz"},
        {nullptr, "nuevo.txt", "nuevo.txt"},
    };
    QStringList ficheros;
    for (const auto &c : casos) {
        if (c.existe)
            dir.write(QStringLiteral("recibidos/") + QString::fromUtf8(c.existe), "anterior");
        // The content carries the name it was sent under, so that a file saved under the number of
        // another would be noticed.
        ficheros << fichero(QString::fromUtf8(c.envia), "nuevo " + QByteArray(c.envia));
    }
    ASSERT_TRUE(enviar(ficheros)) << lineasEmisor.join('\n').toStdString();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.envia);
        if (c.existe)
            EXPECT_EQ(dir.read(QStringLiteral("recibidos/") + QString::fromUtf8(c.existe)), QByteArray("anterior"));
        EXPECT_EQ(dir.read(QStringLiteral("recibidos/") + QString::fromUtf8(c.guardado)), "nuevo " + QByteArray(c.envia));
        // The notice belongs to files that changed their name. "nuevo.txt" keeps its own, so it is
        // left out of the check.
        if (strcmp(c.envia, c.guardado) != 0)
            EXPECT_TRUE(lineasReceptor.contains(QStringLiteral("Ya existe un fichero ") + QString::fromUtf8(c.envia)
                                                + QStringLiteral(" en la carpeta de recepción: el recibido se guarda como ")
                                                + QString::fromUtf8(c.guardado) + QStringLiteral(".")))
                << lineasReceptor.join('\n').toStdString();
    }
    // Five files that were there before and six received.
    EXPECT_EQ(entradas(recepcion()).size(), 11) << entradas(recepcion()).join('|').toStdString();
}

TEST_F(Transferencia, FilesTheReceiverWouldMisreadAreLeftOutAndTheOthersGo)
{
    const QByteArray grande = aleatorio(20000, 9);
    // The two files that cannot go stand between others that can, to prove that leaving one out
    // does not stop the sending. The last one holds its end marker without the final "]": followed
    // by the real marker, the first complete match is the real one, so the file arrives whole.
    const QStringList ficheros = {
        fichero(QStringLiteral("primero.txt"), "uno"),
        fichero(QStringLiteral("marca.txt"), "antes [/marca.txt] despues"),
        fichero(QStringLiteral("medio.bin"), grande),
        fichero(QStringLiteral("łódź.txt"), "fuera de la página"),
        fichero(QStringLiteral("último.txt"), "casi [/último.txt"), // the real marker follows: no cut
    };
    test::messageBoxes().expect(QStringLiteral("No se han enviado estos ficheros (la lista del envío dice por qué):\n"
                                               "marca.txt\nłódź.txt"));
    ASSERT_TRUE(enviar(ficheros)) << lineasEmisor.join('\n').toStdString();
    EXPECT_EQ(entradas(recepcion()), (QStringList{"medio.bin", "primero.txt", "último.txt"}));
    EXPECT_EQ(dir.read(QStringLiteral("recibidos/medio.bin")), grande);
    EXPECT_EQ(dir.read(QStringLiteral("recibidos/último.txt")), QByteArray("casi [/último.txt"));
    const qsizetype marca = lineasEmisor.indexOf(QStringLiteral("Enviando marca.txt..."));
    // Guards the at() below: indexOf() gives -1 when the line is missing, and the test would then
    // look at the wrong line.
    ASSERT_GE(marca, 0);
    EXPECT_EQ(lineasEmisor.at(marca + 1),
              QStringLiteral("El fichero marca.txt contiene su propia marca de fin ([/marca.txt]), que cortaría su "
                             "recepción; no se envía. Cámbiele el nombre y envíelo de nuevo."));
    const qsizetype lodz = lineasEmisor.indexOf(QStringLiteral("Enviando łódź.txt..."));
    ASSERT_GE(lodz, 0);
    EXPECT_EQ(lineasEmisor.at(lodz + 1),
              QStringLiteral("El nombre del fichero łódź.txt lleva letras que no se pueden transmitir; no se envía. "
                             "Cámbiele el nombre y envíelo de nuevo."));
    for (const QString &l : lineasReceptor)
        EXPECT_FALSE(l.contains(QStringLiteral("marca")) || l.contains(QStringLiteral("dz"))) << l.toStdString();
    EXPECT_EQ(test::messageBoxes().shown().front().icon, ui::vbExclamation);
}

// The limit is kept at both ends. The receiver tells it to the sender during the proof, and the
// sender adds up its files before sending any. The receiver also counts what arrives, for a sender
// that pays no attention.
TEST_F(Transferencia, ATransferOverTheLimitIsRefused)
{
    const qint64 mega = 1024 * 1024;
    receptor.SetLimite(mega);
    escucharOtraVez();

    // A sender told the limit sends nothing when its files weigh more.
    const QStringList ficheros
        = {fichero(QStringLiteral("a.bin"), aleatorio(mega / 2, 1)), fichero(QStringLiteral("b.bin"), aleatorio(mega / 2 + 1, 2))};
    const QString texto = QStringLiteral(
        "Los ficheros ocupan 1,01 MB y el servicio de ayuda admite como máximo 1 MB por envío. No se envía ninguno.");
    test::messageBoxes().expect(texto);
    // Called directly and not through enviar(), because a refused transfer shows neither of the
    // two closing boxes.
    emisor.Enviar(QStringLiteral("127.0.0.1"), puerto(), ficheros, kCodigo);
    ASSERT_TRUE(esperar([&] { return !emisor.Enviando(); }));
    EXPECT_EQ(lineasEmisor.last(), texto);
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbExclamation);
    EXPECT_FALSE(terminado);
    EXPECT_TRUE(entradas(recepcion()).isEmpty());

    // One that ignores it is cut at the limit, and what it brought past it is not kept.
    const struct {
        // Exactly the limit is accepted and one byte more is not. The accepted stream is longer
        // than the limit once its markers are added, so what counts is the content of the files.
        qint64 bytes;
        bool guardado;
    } casos[] = {{mega, true}, {mega + 1, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.bytes);
        otraTransferencia();
        EmisorAMano s(puerto());
        ASSERT_TRUE(s.conectado());
        EXPECT_EQ(s.wsk.SobreRecibido(), QByteArray::number(mega)) << "the proved sender is told the limit";
        s.enviar(MarcaInicio(QStringLiteral("grande.bin")));
        ASSERT_TRUE(s.goOns(1));
        // In pieces of 262,144 bytes the megabyte takes four, and the end marker goes in a fifth,
        // so the receiver has to add up the size over several arrivals.
        s.enviar(aleatorio(c.bytes, 3) + MarcaFin(QStringLiteral("grande.bin")), 256 * 1024);
        if (c.guardado) {
            ASSERT_TRUE(s.goOns(2));
            EXPECT_EQ(QFile(QDir(recepcion()).filePath(QStringLiteral("grande.bin"))).size(), mega);
        } else {
            // The close may be seen here as under way, as done or as an error, depending on
            // whether bytes were still on their way, so the three states are accepted.
            ASSERT_TRUE(esperar([&] { return s.wsk.State() == 8 || s.wsk.State() == 0 || s.wsk.State() == 9; }))
                << "the receiver closes";
            EXPECT_TRUE(lineasReceptor.contains(
                QStringLiteral("La transmisión supera el máximo de 1 MB por envío de la configuración: se "
                               "interrumpe y el fichero grande.bin no se guarda.")))
                << lineasReceptor.join('\n').toStdString();
            EXPECT_TRUE(entradas(recepcion()).isEmpty()) << entradas(recepcion()).join('|').toStdString();
        }
    }
}

TEST_F(Transferencia, APeerWithoutTheCodeWritesNothing)
{
    const QByteArray flujo = flujoDe({{QStringLiteral("a.txt"), "hola"}});
    // By hand, without the proof: closed at once, not a byte back.
    {
        QTcpSocket par;
        par.connectToHost(QHostAddress::LocalHost, puerto());
        ASSERT_TRUE(esperar([&] { return par.state() == QAbstractSocket::ConnectedState; }));
        par.write(flujo);
        ASSERT_TRUE(esperar([&] { return par.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(par.readAll(), QByteArray());
    }
    // With another code: the proof fails at the sender's end.
    {
        EmisorAMano otro(puerto(), QStringLiteral("482019337604"));
        ASSERT_TRUE(esperar([&] { return otro.wsk.State() == 9; }));
        // The connection is no longer up after the failed proof, so the stream is turned down at
        // this end and does not reach the receiver.
        EXPECT_FALSE(otro.wsk.SendData(flujo));
    }
    // One line for each of the two peers. An exact count also proves that a refused peer is
    // reported once.
    ASSERT_TRUE(esperar([&] { return lineasReceptor.count(kRechazada) == 2; }))
        << lineasReceptor.join('\n').toStdString();
    EXPECT_TRUE(entradas(recepcion()).isEmpty());
    EXPECT_EQ(wskReceptor.State(), 2) << "still waiting for the customer";

    // The customer's own sender, with another code, is told so and may try again.
    const QString uno = fichero(QStringLiteral("uno.txt"), "1");
    QSignalSpy noAceptado(&wskEmisor, &Conexion::CodigoNoAceptado);
    // The failed attempt must leave both ends ready for another: the same sender and the same
    // receiver, with no call to listen again, complete a transfer with the right code below.
    emisor.Enviar(QStringLiteral("127.0.0.1"), puerto(), {uno}, QStringLiteral("000000000000"));
    ASSERT_TRUE(esperar([&] { return !emisor.Enviando(); }));
    EXPECT_EQ(lineasEmisor,
              (QStringList{"Conectando con el servidor...", "El código de sesión no coincide con el del servicio de ayuda.",
                           "Conexión no realizada"}));
    EXPECT_EQ(noAceptado.count(), 1);
    lineasEmisor.clear();
    ASSERT_TRUE(enviar({uno}));
    EXPECT_EQ(entradas(recepcion()), QStringList{QStringLiteral("uno.txt")});
}

// A complete file is sent before the one that is cut, so each case checks both rules: the cut file
// leaves nothing behind, and the finished one stays.
TEST_F(Transferencia, ATransferCutInTheMiddleOfAFileLeavesNoFile)
{
    const QByteArray contenido = aleatorio(20000, 11);
    const QByteArray fin = MarcaFin(QStringLiteral("corte.bin"));
    // Where the sender's connection ends, in the bytes after the file's start marker.
    const struct {
        const char *caso;
        QByteArray enviado;
    } casos[] = {
        {"right after the start marker", {}},
        {"after one byte", contenido.left(1)},
        {"at the end of a block", contenido.left(8192)},
        {"inside a block", contenido.left(10000)},
        {"all the content, no end marker", contenido},
        {"half the end marker", contenido + fin.left(5)},
        {"the end marker but its last byte", contenido + fin.chopped(1)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        otraTransferencia();
        EmisorAMano s(puerto());
        ASSERT_TRUE(s.conectado());
        s.enviar(MarcaInicio(QStringLiteral("antes.txt")));
        ASSERT_TRUE(s.goOns(1));
        s.enviar("completo" + MarcaFin(QStringLiteral("antes.txt")));
        // The count is cumulative: one for the first start marker, two with its end, three with
        // the start marker of the file to be cut. Waiting for the third makes sure that the
        // receiver has begun that file before the connection ends.
        ASSERT_TRUE(s.goOns(2));
        s.enviar(MarcaInicio(QStringLiteral("corte.bin")));
        ASSERT_TRUE(s.goOns(3));
        s.enviar(c.enviado);
        s.cortar();
        ASSERT_TRUE(esperar([&] {
            return lineasReceptor.contains(
                QStringLiteral("Transmisión interrumpida: el fichero corte.bin no se ha guardado."));
        })) << lineasReceptor.join('\n').toStdString();
        EXPECT_EQ(entradas(recepcion()), QStringList{QStringLiteral("antes.txt")}) << "nothing of the cut file";
        // A temporary file without a name does not show in the folder, so the listing above cannot
        // find it. The files this process holds open are looked at for that.
        EXPECT_EQ(abiertosEn(recepcion()), QStringList()) << "not even a part without a name";
        EXPECT_EQ(dir.read(QStringLiteral("recibidos/antes.txt")), QByteArray("completo"));
    }
}

} // namespace
