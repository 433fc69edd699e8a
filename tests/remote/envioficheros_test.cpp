// What both ends of a folder transfer share: sizes, names, the files a folder sends.
#include "remote/envioficheros.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace nubrisca;

namespace {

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
    EXPECT_FALSE(NombreRecibidoValido(QString(QChar(0x85)))) << "a C1 control character";
}

TEST(EnvioFicheros, MarkersCarryTheNameInTheWindowsCodePage)
{
    EXPECT_EQ(MarcaInicio(QStringLiteral("año €.txt")), QByteArray("[a\xf1o \x80.txt]"));
    EXPECT_EQ(MarcaFin(QStringLiteral("año €.txt")), QByteArray("[/a\xf1o \x80.txt]"));
}

TEST(EnvioFicheros, AFolderSendsItsOwnOrdinaryFilesOnly)
{
    test::TempProgramDir dir;
    dir.write(QStringLiteral("envio/uno.txt"), "1");
    dir.write(QStringLiteral("envio/dos.txt"), "22");
    dir.write(QStringLiteral("envio/.oculto"), "x");
    dir.write(QStringLiteral("envio/sub/tres.txt"), "333");
    const QString carpeta = dir.file(QStringLiteral("envio"));
    QStringList enviados = FicherosAEnviar(carpeta, {});
    enviados.sort();
    EXPECT_EQ(enviados, (QStringList{carpeta + "/dos.txt", carpeta + "/uno.txt"}));

    const QString uno = carpeta + QStringLiteral("/uno.txt");
    EXPECT_EQ(FicherosAEnviar({}, uno), QStringList{uno});
    EXPECT_TRUE(FicherosAEnviar({}, {}).isEmpty());

    EXPECT_TRUE(RutaDeEnvioValida(carpeta, {}));
    EXPECT_TRUE(RutaDeEnvioValida({}, uno));
    EXPECT_FALSE(RutaDeEnvioValida({}, {}));
    EXPECT_FALSE(RutaDeEnvioValida(uno, {})) << "a file is no folder";
    EXPECT_FALSE(RutaDeEnvioValida({}, carpeta)) << "a folder is no file";
    EXPECT_FALSE(RutaDeEnvioValida(dir.file(QStringLiteral("falta")), dir.file(QStringLiteral("falta.txt"))));
}

} // namespace
