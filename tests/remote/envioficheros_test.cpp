// What both ends of a folder transfer share: sizes, names, the files a folder sends.
#include "remote/envioficheros.h"
#include "tests/support/tempdir.h"

#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>

using namespace nubrisca;

namespace {

// A kilobyte is 1024 bytes. The text has a decimal comma and drops trailing zeros: 1536 bytes give
// "1,5" and 8192 give "8". 1029 bytes are 1,0049 KB and round to "1", while 9000 are 8,789 and
// round to "8,79".
TEST(EnvioFicheros, SizesAreKilobytesWithTwoDecimalsHalvesToEven)
{
    const struct {
        qint64 bytes;
        const char *texto;
    } casos[] = {
        {0, "0"},
        {10, "0,01"},
        {9000, "8,79"},
        {8192, "8"},
        {1048576, "1024"},
        {16384, "16"},
        {1029, "1"},
        {1536, "1,5"},
        // 0,125 KB (128 bytes) is a half: to the even digit, 0,12; 0,375 KB (384) to 0,38.
        {128, "0,12"},
        {384, "0,38"},
        {1234567890, "1205632,71"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(KBytes(c.bytes), QString::fromUtf8(c.texto)) << c.bytes;
}

// A received name becomes a file in the receiver's folder, so whatever could lead elsewhere is
// refused: both kinds of slash, "." and "..", the empty name, and control characters. Only the
// exact dot names are barred; "..x" is an ordinary name, and so is one with brackets.
TEST(EnvioFicheros, OnlyPlainNamesMayBecomeFiles)
{
    const struct {
        const char *nombre;
        bool valido;
    } casos[] = {
        {"factura.pdf", true},
        {"Años ñandú €.txt", true},
        {"[copia] x.txt", true},
        {"..x", true},
        {"../x", false},
        {"a/b", false},
        {"..", false},
        {".", false},
        {"", false},
        {"a\\b", false},
        {"a\x01z", false},
        {"linea\n", false},
        {"del\x7f", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NombreRecibidoValido(QString::fromUtf8(c.nombre)), c.valido) << c.nombre;
    // Built from a QChar because the table is read as UTF-8, where a lone byte 0x85 is not a valid
    // character.
    EXPECT_FALSE(NombreRecibidoValido(QString(QChar(0x85)))) << "a C1 control character";
}

TEST(EnvioFicheros, MarkersCarryTheNameInTheWindowsCodePage)
{
    // In Windows-1252 ñ is the one byte F1 and € the one byte 80; in UTF-8 they would take two and
    // three. Both ends must build the same bytes, or the end marker would not be recognised.
    EXPECT_EQ(MarcaInicio(QStringLiteral("año €.txt")), QByteArray("[a\xf1o \x80.txt]"));
    EXPECT_EQ(MarcaFin(QStringLiteral("año €.txt")), QByteArray("[/a\xf1o \x80.txt]"));
}

TEST(EnvioFicheros, AFolderSendsItsOwnOrdinaryFilesOnly)
{
    test::TempProgramDir dir;
    dir.write(QStringLiteral("envio/uno.txt"), "1");
    dir.write(QStringLiteral("envio/dos.txt"), "22");
    // The hidden file and the one in the subfolder are there to be left out of the list.
    dir.write(QStringLiteral("envio/.oculto"), "x");
    dir.write(QStringLiteral("envio/sub/tres.txt"), "333");
    const QString carpeta = dir.file(QStringLiteral("envio"));
    QStringList enviados = FicherosAEnviar(carpeta, {});
    // The order of the list is not part of what is promised, so it is sorted before comparing.
    enviados.sort();
    EXPECT_EQ(enviados, (QStringList{carpeta + "/dos.txt", carpeta + "/uno.txt"}));

    const QString uno = carpeta + QStringLiteral("/uno.txt");
    // With no folder and a single file, that file is the whole list; with neither, the list is
    // empty.
    EXPECT_EQ(FicherosAEnviar({}, uno), QStringList{uno});
    EXPECT_TRUE(FicherosAEnviar({}, {}).isEmpty());

    EXPECT_TRUE(RutaDeEnvioValida(carpeta, {}));
    EXPECT_TRUE(RutaDeEnvioValida({}, uno));
    EXPECT_FALSE(RutaDeEnvioValida({}, {}));
    EXPECT_FALSE(RutaDeEnvioValida(uno, {})) << "a file is no folder";
    EXPECT_FALSE(RutaDeEnvioValida({}, carpeta)) << "a folder is no file";
    // Both paths are given here, but neither exists, so having some text in them is not enough.
    EXPECT_FALSE(RutaDeEnvioValida(dir.file(QStringLiteral("falta")), dir.file(QStringLiteral("falta.txt"))));
}

// The second argument chooses rounding up to the next hundredth. 1048577 bytes are one byte over a
// megabyte: "1" by default, "1,01" when rounding up. Exact values stay as they are either way:
// 299892736 is 286 times 1048576 and gives "286" twice.
TEST(EnvioFicheros, MegabytesRoundToEvenOrUp)
{
    const struct {
        qint64 bytes;
        const char *par;
        const char *arriba;
    } casos[] = {
        {0, "0", "0"},
        {1048576, "1", "1"},
        {1048577, "1", "1,01"},
        {1572864, "1,5", "1,5"},
        {104857600, "100", "100"},
        {299892736, "286", "286"},
        {299892737, "286", "286,01"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(MBytes(c.bytes), QString::fromUtf8(c.par)) << c.bytes;
        EXPECT_EQ(MBytes(c.bytes, true), QString::fromUtf8(c.arriba)) << c.bytes;
    }
}

// MotivoNombre gives an empty text for a name that can go, otherwise a full sentence holding the
// name. The two endings separate letters outside the Windows code page from names that the
// receiver would misread or refuse. Length counts as well: 255 letters pass, 256 do not.
TEST(EnvioFicheros, NamesTheReceiverWouldNotReadBackAreNotSent)
{
    const QString fueraDePagina = QStringLiteral(" lleva letras que no se pueden transmitir; no se envía. Cámbiele "
                                                 "el nombre y envíelo de nuevo.");
    const QString noSePuede
        = QStringLiteral(" no se puede transmitir; no se envía. Cámbiele el nombre y envíelo de nuevo.");
    const struct {
        QString nombre;
        const QString *motivo; // nullptr: it goes
    } casos[] = {
        {QStringLiteral("factura.pdf"), nullptr},
        {QStringLiteral("Años, ñandúes y € (copia).txt"), nullptr},
        {QStringLiteral("[corchetes] y ]fin[.txt"), nullptr},
        {QString(255, QLatin1Char('a')), nullptr},
        {QStringLiteral("łódź.txt"), &fueraDePagina},
        {QStringLiteral("Ελλάδα.txt"), &fueraDePagina},
        {QStringLiteral("cara \U0001F600.txt"), &fueraDePagina},
        {QString(256, QLatin1Char('a')), &noSePuede},
        {QStringLiteral("FIN TRANSMISION"), &noSePuede}, // its marker would end the transfer
        {QStringLiteral("FIN TRANSMISION] y más"), &noSePuede},
        {QStringLiteral("a[/b]c.txt"), &noSePuede}, // its start marker would be read as "a[/b"
        {QStringLiteral("barra\\atrás.txt"), &noSePuede},
        {QStringLiteral("ctl\x01.txt"), &noSePuede},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        const QString motivo = MotivoNombre(c.nombre);
        if (!c.motivo)
            EXPECT_EQ(motivo, QString());
        else
            EXPECT_EQ(motivo, QStringLiteral("El nombre del fichero ") + c.nombre + *c.motivo);
    }
}

// The search is for the exact bytes of MarcaFin, in the code page and with the letter case kept.
// Content holding them would end the file early at the receiver.
TEST(EnvioFicheros, ContentHoldingItsOwnEndMarkerIsFound)
{
    // Places a marker across a block border: chopped(4) leaves 1048572 bytes, so the 12 bytes of
    // "[/marca.txt]" fall four before the 1 MiB mark and eight after it.
    const QByteArray mega(1024 * 1024, 'x');
    const struct {
        const char *caso;
        QString nombre;
        QByteArray contenido;
        bool contiene;
    } casos[] = {
        {"in the middle", QStringLiteral("marca.txt"), "antes [/marca.txt] despues", true},
        {"at the start", QStringLiteral("marca.txt"), "[/marca.txt]despues", true},
        {"at the end", QStringLiteral("marca.txt"), "antes[/marca.txt]", true},
        {"across the reader's blocks", QStringLiteral("marca.txt"), mega.chopped(4) + "[/marca.txt]" + mega, true},
        {"its start marker only", QStringLiteral("marca.txt"), "[marca.txt]", false},
        {"unfinished at the end", QStringLiteral("marca.txt"), "antes [/marca.txt", false},
        {"in another letter case", QStringLiteral("marca.txt"), "[/MARCA.TXT]", false},
        {"another file's marker", QStringLiteral("marca.txt"), "[/otra.txt]", false},
        {"empty", QStringLiteral("marca.txt"), {}, false},
        {"in the bytes that travel", QStringLiteral("año.txt"), "[/a\xf1o.txt]", true},
        {"in other bytes of the same name", QStringLiteral("año.txt"), "[/año.txt]", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The table is constant and QBuffer needs an array it may change, so it gets a copy, which
        // must outlive the buffer.
        QByteArray contenido = c.contenido;
        QBuffer b(&contenido);
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        EXPECT_EQ(ContieneSuMarcaFin(b, c.nombre), c.contiene);
    }
}

TEST(EnvioFicheros, AMarkerThatOverlapsItselfIsFoundAcrossTheEnd)
{
    // "[/x][/x]" ends as it begins: content ending in "[/x]" plus the marker holds the
    // marker four bytes early.
    const QByteArray marca = "[/x][/x]";
    const struct {
        QList<QByteArray> bloques;
        bool antes; // found in the content itself
        bool alFinal;
    } casos[] = {
        {{"abc", "[/x]"}, false, true},
        {{"abc[/x"}, false, false},
        {{"abc[/x][", "/x]"}, true, false},
        {{"[/x][/x]"}, true, false},
        {{}, false, false},
    };
    // For "abc" and "[/x]", no marker is found while adding. With the marker behind them the
    // stream is "abc[/x][/x][/x]", where the first match begins at 3 instead of 7, so CortaAlFinal
    // is true. After "abc[/x" the first match begins at 6, just where the content ends, so it is
    // false.
    for (const auto &c : casos) {
        BuscadorMarcaFin b(marca);
        bool antes = false;
        for (const QByteArray &bloque : c.bloques)
            antes = antes || b.Anadir(bloque);
        EXPECT_EQ(antes, c.antes) << c.bloques.join('|').constData();
        if (!antes)
            EXPECT_EQ(b.CortaAlFinal(), c.alFinal) << c.bloques.join('|').constData();
    }
}

} // namespace
