// A saved run killed after its commit while it writes its files, at several points, and then
// Brenovia started: every e-mail copy, archive image and invoice copy of the saved invoices is
// on the disk with the text an uninterrupted run gives it, none is written twice, nothing is
// left owing, and the start's one box says what was completed.
#include "billing/billing-run/windows/registrofacturacion.h"
#include "billing/shell/windows/frmsplash.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/registroshell.h"
#include "billing/shell/windows/registroventanas.h"
#include "tests/billing/billing-run/hijofacturacion.h"
#include "tests/platform/report/support.h"
#include "tests/support/child.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

ZVK_TEST_CHILD(facturarYMorir) { return test::FacturarEnHijo(args); }

// A file as it lies on the disk: which file and when it was last written.
struct Huella {
    quint64 inodo = 0;
    qint64 segundos = 0, nanosegundos = 0;
    bool operator==(const Huella &) const = default;
};
Huella huella(const QString &fichero)
{
    struct stat st {};
    if (::stat(QFile::encodeName(fichero).constData(), &st) != 0)
        return {};
    return {quint64(st.st_ino), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
}

class Recuperacion : public test::Facturacion {
protected:
    // Nine clients, every third billed by e-mail, one delivery note each.
    static constexpr int kClientes = 9;
    static constexpr int kPorEmail = 3;
    const QStringList carpetas = {QStringLiteral("FacturasPorEmail/2026"), QStringLiteral("Facturas2026")};
    QString original = dir.file(QStringLiteral("original.mdb"));
    QString temporalOriginal = dir.file(QStringLiteral("temporal-original.mdb"));
    QString impresiones = datos + QStringLiteral("/impresiones");

    void SetUp() override
    {
        test::Facturacion::SetUp();
        for (int id = 1; id <= kClientes; ++id) {
            test::Cliente c;
            c.id = id;
            c.nombre = QStringLiteral("CLIENTE %1").arg(id);
            c.cif = QStringLiteral("B0000000%1").arg(id);
            c.email = id % 3 == 0;
            cliente(c);
            albaran(id, QDate(2026, 3, 1), QStringLiteral("Trabajo %1").arg(id), 100 + id);
        }
        ajuste(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), base);
        bd.close();
        billing::BdPrincipal.close();
        ASSERT_TRUE(QFile::copy(base, original));
        ASSERT_TRUE(QFile::copy(temporal, temporalOriginal));
        billing::RegistrarShell();
        billing::RegistrarFacturacion();
        billing::RegistrarVentana(QStringLiteral("FrmClientes"), [](QWidget *) { return new QWidget; });
        billing::frmSplash::EstablecerDuracion(1);
        ui::setApplicationTitle(QStringLiteral("ZVK Brenovia"));
    }
    void TearDown() override
    {
        cerrarPrograma();
        test::Facturacion::TearDown();
    }

    // The data folder and the databases as before the run.
    void deNuevo()
    {
        for (const QString &f : {base, temporal, base + QStringLiteral("-journal"), temporal + QStringLiteral("-journal")})
            QFile::remove(f);
        ASSERT_TRUE(QFile::copy(original, base));
        ASSERT_TRUE(QFile::copy(temporalOriginal, temporal));
        for (const char *c : {"Facturas2026", "FacturasPorEmail", "E-Facturas2026", "impresiones"})
            QDir(datos + QLatin1Char('/') + QString::fromUtf8(c)).removeRecursively();
        QDir().mkpath(impresiones);
    }
    // The printed run with a copy of each invoice, in a child killed at `muerte`.
    int facturar(const QString &muerte)
    {
        return test::runChild(QStringLiteral("facturarYMorir"),
                              {base, impresiones, QStringLiteral("impresora"), QStringLiteral("copias"), muerte},
                              nullptr, 60000);
    }
    // The files of the hand-off folder and of the archive, by their path below the data
    // folder, with the text of their pages (none for a temporary).
    QMap<QString, QStringList> enDisco() const
    {
        QMap<QString, QStringList> r;
        for (const QString &c : carpetas)
            for (const QString &n : ficheros(c))
                r[c + QLatin1Char('/') + n] =
                    n.endsWith(QLatin1String(".TMP")) ? QStringList() : rtest::pdfPages(datos + QLatin1Char('/') + c + QLatin1Char('/') + n);
        return r;
    }
    // Brenovia started by a user already known, as after the login.
    void arrancar()
    {
        billing::Valores.reset();
        billing::UsuarioActual = QStringLiteral("Administrador");
        ASSERT_NE(billing::MostrarVentanaPrincipal(), nullptr);
        QCoreApplication::processEvents();
    }
    void cerrarPrograma()
    {
        delete billing::MDIForm1::actual();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        billing::OlvidarInstancias();
        billing::BdPrincipal.close();
    }
};

TEST_F(Recuperacion, ARunKilledWhileItWritesItsFilesIsCompletedAtTheNextStart)
{
    deNuevo();
    ASSERT_EQ(facturar(QString()), 0);
    const QMap<QString, QStringList> esperados = enDisco();
    ASSERT_EQ(esperados.size(), kPorEmail + 2 * kClientes) << QStringList(esperados.keys()).join(u',').toStdString();
    for (const QStringList &texto : esperados)
        ASSERT_FALSE(texto.isEmpty());
    // The order in which the run writes them: the e-mail copies, then the images.
    QStringList orden;
    for (const QString &f : esperados.keys())
        if (f.startsWith(QLatin1String("FacturasPorEmail")))
            orden << f;
    for (const QString &f : esperados.keys())
        if (!f.startsWith(QLatin1String("FacturasPorEmail")) && !f.contains(QLatin1String("/Fac0")))
            orden << f;

    const struct {
        const char *cuando;
        const char *muerte;
        bool aMedias; // killed while it wrote the next file: a part of it under its temporary name
    } casos[] = {
        {"right after the commit", "Generando 0", false},
        {"after the first e-mail copy", "Generando 1", true},
        {"between the e-mail copies and the archive", "Archivando 0", false},
        {"in the middle of the archive", "Archivando 4", true},
        {"after the last image, before the copies are put in place", "Archivando 9", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cuando);
        deNuevo();
        ASSERT_NE(facturar(QString::fromUtf8(c.muerte)), 0) << "the run was killed";
        QMap<QString, QStringList> muerto = enDisco();
        if (c.aMedias) {
            for (const QString &f : orden) {
                if (!muerto.contains(f)) {
                    dir.write(QStringLiteral("datos/") + f + QStringLiteral(".TMP"), "%PDF-1.4\n%medio fichero");
                    break;
                }
            }
        }
        // What was on the disk stays as it was; what is missing is counted by kind.
        QMap<QString, Huella> antes;
        int correos = 0, imagenes = 0, copias = 0;
        for (const QString &f : esperados.keys()) {
            if (muerto.contains(f))
                antes[f] = huella(datos + QLatin1Char('/') + f);
            else if (f.startsWith(QLatin1String("FacturasPorEmail")))
                ++correos;
            else if (f.contains(QLatin1String("/Fac0")))
                ++copias;
            else
                ++imagenes;
        }
        ASSERT_GT(correos + imagenes + copias, 0);
        QStringList caja{QStringLiteral("Se han escrito los ficheros que faltaban de facturas ya grabadas:")};
        if (correos)
            caja << QStringLiteral("  %1 %2").arg(correos).arg(correos == 1 ? QStringLiteral("factura para enviar por e-mail")
                                                                         : QStringLiteral("facturas para enviar por e-mail"));
        if (imagenes)
            caja << QStringLiteral("  %1 %2").arg(imagenes).arg(imagenes == 1 ? QStringLiteral("imagen del archivo de facturas")
                                                                           : QStringLiteral("imágenes del archivo de facturas"));
        if (copias)
            caja << QStringLiteral("  %1 copias de factura").arg(copias);
        test::messageBoxes().expect(caja.join(u'\n'));
        const size_t vistas = test::messageBoxes().shown().size();

        arrancar();
        const QMap<QString, QStringList> ahora = enDisco();
        EXPECT_EQ(QStringList(ahora.keys()), QStringList(esperados.keys()));
        for (const QString &f : esperados.keys())
            EXPECT_EQ(ahora.value(f), esperados.value(f)) << f.toStdString();
        for (const QString &f : antes.keys())
            EXPECT_EQ(huella(datos + QLatin1Char('/') + f), antes.value(f)) << "written again: " << f.toStdString();
        EXPECT_EQ(sqlite(QStringLiteral("SELECT (SELECT COUNT(*) FROM FICHEROSPENDIENTES) || '|' || "
                                        "(SELECT COUNT(*) FROM INFORMESPENDIENTES)")),
                  QStringLiteral("0|0"));
        ASSERT_EQ(test::messageBoxes().shown().size(), vistas + 1);
        EXPECT_EQ(test::messageBoxes().shown()[vistas].icon, ui::vbInformation);
        cerrarPrograma();
    }
}

} // namespace
