// The documents linked to a client: the size text with its units and roundings, the date of
// the file, paths stored as they are, several links to one file, a file gone meanwhile.
#include "tests/billing/clients/baseclientes.h"

#include "billing/clients/tabladocumentos.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

using billing::TablaDocumentos;

TEST(Tamanio, DividesByKilobytesKeepingFourDecimalsAndRoundsToTwoHalvesToEven)
{
    constexpr qint64 K = 1024, M = K * K, G = M * K, T = G * K;
    const struct {
        qint64 bytes;
        const char *texto;
    } casos[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1 Kbs."},
        {1536, "1,5 Kbs."},
        {1048575, "1024 Kbs."}, // 1023,9990 Kbs. rounds up but is not divided again
        {M, "1 Mb."},
        // 1,125 Kbs. (1152 bytes) rounds to the even 1,12; 1,135 Kbs. does not fall on a
        // ten-thousandth, 1163 bytes are 1,1357 Kbs.
        {1152, "1,12 Kbs."},
        {1163, "1,14 Kbs."},
        {1178, "1,15 Kbs."},     // 1,1504 Kbs.
        {M + 5 * K, "1 Mb."},    // 1,0049 Mb.
        {5 * G / 2, "2,5 Gb."},
        {T, "1 Tb."},
        {1023 * T, "1023 Tb."},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TablaDocumentos::Tamanio(c.bytes), std::optional<QString>(QString::fromUtf8(c.texto))) << c.bytes;
    // From 1024 to the fifth power on there is no unit.
    EXPECT_EQ(TablaDocumentos::Tamanio(1024 * T), std::nullopt);
    EXPECT_EQ(TablaDocumentos::Tamanio(1024 * T - 1), std::nullopt) << "rounds to 1024 Tb. on its way";
    EXPECT_EQ(TablaDocumentos::Tamanio(std::numeric_limits<qint64>::max()), std::nullopt);
}

class Documentos : public test::BaseClientes {
protected:
    TablaDocumentos tabla{billing::BdPrincipal};
    QStringList guardados(qint32 cliente) const
    {
        QStringList l;
        for (const billing::DocumentoCliente &d : tabla.Lista(cliente))
            l << d.documento;
        return l;
    }
};

TEST_F(Documentos, PathsAreStoredAsGivenAndRemovedOneLinkAtATime)
{
    const QString apostrofe = dir.write(QStringLiteral("docs/Contrato de O'Neill; -- x.pdf"), "pdf");
    const QString otro = dir.write(QStringLiteral("docs/otro.txt"), "txt");
    tabla.Anadir(7, apostrofe);
    tabla.Anadir(7, otro);
    tabla.Anadir(7, apostrofe);
    tabla.Anadir(8, otro);
    EXPECT_EQ(guardados(7), (QStringList{apostrofe, otro, apostrofe}));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM CLIDOCUMENTOS WHERE Documento = '%1'")
                         .arg(QString(apostrofe).replace(u'\'', QStringLiteral("''")))),
              QStringLiteral("2"));

    const std::vector<billing::DocumentoCliente> lista = tabla.Lista(7);
    EXPECT_TRUE(tabla.Eliminar(lista[0].id));
    EXPECT_EQ(guardados(7), (QStringList{otro, apostrofe}));
    EXPECT_TRUE(tabla.Eliminar(lista[2].id));
    EXPECT_EQ(guardados(7), QStringList{otro});
    EXPECT_FALSE(tabla.Eliminar(lista[2].id));
    EXPECT_EQ(guardados(8), QStringList{otro});
    EXPECT_TRUE(QFile::exists(apostrofe)) << "a removed link leaves its file";
}

TEST_F(Documentos, AFileShowsItsSizeAndLastWriteDateAndAFileGoneShowsNothing)
{
    const QString ruta = dir.write(QStringLiteral("informe.doc"), QByteArray(1536, 'x'));
    struct utimbuf tiempos {};
    tiempos.actime = tiempos.modtime = QDateTime(QDate(2025, 3, 7), QTime(23, 30)).toSecsSinceEpoch();
    ASSERT_EQ(utime(QFile::encodeName(ruta).constData(), &tiempos), 0);
    const billing::DatosFichero f = TablaDocumentos::Fichero(ruta);
    EXPECT_EQ(f.tamano, QStringLiteral("1,5 Kbs."));
    EXPECT_EQ(f.fecha, QStringLiteral("07/03/2025"));

    // A stored Windows path reads its separators as "/".
    EXPECT_EQ(TablaDocumentos::Fichero(QString(ruta).replace(u'/', u'\\')).tamano, QStringLiteral("1,5 Kbs."));

    for (const QString &nada : {dir.file(QStringLiteral("borrado.doc")), dir.path(), QString()}) {
        const billing::DatosFichero g = TablaDocumentos::Fichero(nada);
        EXPECT_TRUE(g.tamano.isEmpty() && g.fecha.isEmpty()) << nada.toStdString();
    }
    // A file behind a folder that cannot be entered cannot be read either.
    const QString cerrada = dir.write(QStringLiteral("cerrada/dentro.doc"), "x");
    ASSERT_EQ(chmod(QFile::encodeName(dir.file(QStringLiteral("cerrada"))).constData(), 0), 0);
    if (!QFileInfo::exists(cerrada)) { // (not so for root)
        EXPECT_TRUE(TablaDocumentos::Fichero(cerrada).tamano.isEmpty());
    }
    chmod(QFile::encodeName(dir.file(QStringLiteral("cerrada"))).constData(), 0700);
}

} // namespace
