// What a saved run owes to the disk when it cannot write it: a full archive disk, listed with
// the system's reason in Spanish and written at the next start; an e-mail copy sent meanwhile
// and an invoice deleted meanwhile; the next run, which writes what an earlier one left owing
// first and keeps the temporaries still owed.
#include "billing/billing-run/ficherospendientes.h"
#include "tests/billing/billing-run/hijofacturacion.h"
#include "tests/platform/report/support.h"
#include "tests/support/child.h"
#include "tests/support/espaciored.h"

#include <QDir>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>

namespace {

using Fin = billing::ProcesarFacturacion::Fin;

ZVK_TEST_CHILD(facturarHasta) { return test::FacturarEnHijo(args); }

// Another program writing the files owed: it holds their lock beside the database until it is
// ended.
ZVK_TEST_CHILD(escribiendoPendientes)
{
    if (db::isServerAddress(args.value(0))) {
        db::Database bd = db::Database::open(args.value(0));
        if (!bd.holdLock(QStringLiteral("ficheros"), false))
            return 1;
        std::printf("escribiendo\n");
        std::fflush(stdout);
        QThread::sleep(60);
        return 0;
    }
    const int fd = ::open(QFile::encodeName(args.value(0) + QStringLiteral("-ficheros.lock")).constData(),
                          O_RDWR | O_CREAT, 0666);
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &l) != 0)
        return 1;
    std::printf("escribiendo\n");
    std::fflush(stdout);
    QThread::sleep(60);
    return 0;
}

const QString kEscritos = QStringLiteral("Se han escrito los ficheros que faltaban de facturas ya grabadas:");
const QString kOtraVez = QStringLiteral("Se intentará de nuevo al abrir el programa o en la próxima facturación.");

class Pendientes : public test::Facturacion {
protected:
    // Clients 1 and 3 billed on paper, 2 by e-mail, each with one note.
    void SetUp() override
    {
        test::Facturacion::SetUp();
        tresClientes();
        QDir().mkpath(datos + QStringLiteral("/impresiones"));
    }
    QStringList argumentos(const char *copias, const char *muerte) const
    {
        return {base, datos + QStringLiteral("/impresiones"), QStringLiteral("impresora"), QString::fromUtf8(copias),
                QString::fromUtf8(muerte)};
    }
    QString imagen(int id) const
    {
        return QStringLiteral("%1_20261221_B0000000%2 CLIENTE %2.PDF").arg(id, 6, 10, QLatin1Char('0')).arg(id);
    }
    // The client the archive image of invoice `id` shows.
    QString clientesDeImagen(int id) const
    {
        const QString texto = rtest::pdfPages(datos + QStringLiteral("/Facturas2026/") + imagen(id)).join(u'\n');
        return QRegularExpression(QStringLiteral("CLIENTE \\d+")).match(texto).captured();
    }
    QString debidos() const { return sqlite(QStringLiteral("SELECT Clase || ' ' || Fichero FROM FICHEROSPENDIENTES ORDER BY Id")); }
};

TEST_F(Pendientes, AFullArchiveDiskIsListedInSpanishAndTheNextStartWritesTheImages)
{
    const QString archivo = datos + QStringLiteral("/Facturas2026");
    ASSERT_TRUE(QDir().mkpath(archivo));
    QByteArray salida;
    QString motivo;
    const auto fin = test::runChildWithSmallDisk(archivo, 4, QStringLiteral("facturarHasta"), argumentos("", ""), &salida,
                                                 &motivo, 60000);
    if (!fin)
        GTEST_SKIP() << motivo.toStdString();
    ASSERT_EQ(*fin, 0) << salida.toStdString();
    QStringList esperada{QStringLiteral("Las facturas se han grabado, pero no se pudieron escribir estos ficheros:")};
    for (int id : {1, 2, 3}) {
        const QString f = archivo + QLatin1Char('/') + imagen(id);
        esperada << f + QStringLiteral(": No se puede escribir el fichero \"") + f
                        + QStringLiteral(".TMP\": No queda espacio en el disco");
    }
    esperada << kOtraVez;
    const QStringList cajas = QString::fromUtf8(salida).trimmed().split(u'\n');
    ASSERT_EQ(cajas.size(), 2) << salida.toStdString();
    EXPECT_EQ(cajas[1].toStdString(), esperada.join(u'|').toStdString());
    // The disk has room again: the start writes the three images, and only them.
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")), QStringList());
    const QString correo = datos + QStringLiteral("/FacturasPorEmail/2026/000002_20261221_000002_P.PDF");
    ASSERT_TRUE(QFileInfo::exists(correo));
    const QDateTime escrito = QFileInfo(correo).lastModified();
    test::messageBoxes().expect(kEscritos + QStringLiteral("\n  3 imágenes del archivo de facturas"));
    billing::CompletarFicherosPendientes(nullptr);
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")), (QStringList{imagen(1), imagen(2), imagen(3)}));
    EXPECT_EQ(QFileInfo(correo).lastModified(), escrito);
    EXPECT_EQ(clientesDeImagen(3), QStringLiteral("CLIENTE 3"));
    EXPECT_EQ(debidos(), QString());
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM INFORMESPENDIENTES")), QStringLiteral("0"));
    // Nothing owed: nothing is said.
    billing::CompletarFicherosPendientes(nullptr);
}

TEST_F(Pendientes, AnEMailCopySentAndAnInvoiceDeletedMeanwhileAreNotWrittenAgain)
{
    // Killed as the archive began: the e-mail copy is written but still owed, no image is.
    ASSERT_NE(test::runChild(QStringLiteral("facturarHasta"), argumentos("", "Archivando 0"), nullptr, 60000), 0);
    const QString carpeta = datos + QStringLiteral("/FacturasPorEmail/2026/");
    ASSERT_TRUE(QFile::rename(carpeta + QStringLiteral("000002_20261221_000002_P.PDF"),
                              carpeta + QStringLiteral("000002_20261221_000002_P.ENVIADO.PDF")));
    bd.execute(QStringLiteral("DELETE FROM Facturas2026 WHERE IdFactura = 3"));
    test::messageBoxes().expect(kEscritos + QStringLiteral("\n  2 imágenes del archivo de facturas"));
    billing::CompletarFicherosPendientes(nullptr);
    EXPECT_EQ(ficheros(QStringLiteral("FacturasPorEmail/2026")), QStringList{"000002_20261221_000002_P.ENVIADO.PDF"});
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")), (QStringList{imagen(1), imagen(2)}));
    EXPECT_EQ(debidos(), QString());
}

TEST_F(Pendientes, TheNextRunWritesWhatAnEarlierOneOwesFirstAndKeepsTheTemporariesStillOwed)
{
    ASSERT_NE(test::runChild(QStringLiteral("facturarHasta"), argumentos("copias", "Archivando 0"), nullptr, 60000), 0);
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")),
              (QStringList{"Fac000001.PDF.TMP", "Fac000002.PDF.TMP", "Fac000003.PDF.TMP"}));
    // The first copy cannot be put in place: a folder stands under its name.
    const QString archivo = datos + QStringLiteral("/Facturas2026/");
    ASSERT_TRUE(QDir().mkdir(archivo + QStringLiteral("Fac000001.PDF")));
    albaran(1, QDate(2026, 4, 1), QStringLiteral("Otro trabajo"), 50);
    test::messageBoxes().expect(kEscritos + QStringLiteral("\n  3 imágenes del archivo de facturas\n  2 copias de factura\n"
                                                           "No se han podido escribir estos ficheros de facturas ya "
                                                           "grabadas:\n  ")
                                + archivo + QStringLiteral("Fac000001.PDF: Es una carpeta\n") + kOtraVez);
    billing::EntradaFacturacion e = entrada(billing::SalidaFacturacion::Impresora);
    e.Option5 = true;
    e.Text[4] = QStringLiteral("4");
    e.Text[6] = QStringLiteral("0");
    ASSERT_EQ(grabar(e), Fin::Grabado);
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")),
              (QStringList{imagen(1), imagen(2), imagen(3), QStringLiteral("000004_20261221_B00000001 CLIENTE 1.PDF"),
                           "Fac000001.PDF.TMP", "Fac000002.PDF", "Fac000003.PDF", "Fac000004.PDF"}));
    EXPECT_EQ(debidos(), QStringLiteral("COPIA Facturas2026/Fac000001.PDF"));
}

// While another program writes what is owed, the start leaves it to that one and says nothing.
TEST_F(Pendientes, WhileAnotherProgramWritesTheFilesOwedTheStartLeavesThemToIt)
{
    ASSERT_NE(test::runChild(QStringLiteral("facturarHasta"), argumentos("", "Archivando 0"), nullptr, 60000), 0);
    const QString antes = debidos();
    ASSERT_FALSE(antes.isEmpty());
    const auto otro = test::startChild(QStringLiteral("escribiendoPendientes"), {base});
    ASSERT_TRUE(otro->waitForReadyRead(10000));
    billing::CompletarFicherosPendientes(nullptr);
    EXPECT_EQ(debidos(), antes);
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")), QStringList());
    otro->kill();
    otro->waitForFinished();
    test::messageBoxes().expect(kEscritos + QStringLiteral("\n  3 imágenes del archivo de facturas"));
    billing::CompletarFicherosPendientes(nullptr);
    EXPECT_EQ(debidos(), QString());
}

} // namespace
