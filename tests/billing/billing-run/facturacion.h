#pragma once
// The billing run's fixture: a program folder with "ZVK.INI" (the working year and the
// office as issuer), the invoice templates and
// "TEMPORAL.MDB", a main database with the full schema of 2026 in a data folder of its own
// (copied from one made once per test program), or on the program's cluster when the run's
// engine is the server (tests/support/motores.h), the program-wide values of a loaded program,
// a recording report viewer and a recording window.
//
//   cliente({.id = 7, .nombre = "GARCIA SL"});
//   albaran(7, QDate(2026, 3, 2), "Consulta", db::Money(100));
//   ejecutar(entrada(billing::SalidaFacturacion::Impresora));   // boxes scripted before
#include "billing/billing-run/procesarfacturacion.h"
#include "billing/data/comprobacionbbdd.h"
#include "billing/data/dbaccess.h"
#include "billing/data/esquema.h"
#include "billing/data/programvalues.h"
#include "common/preparacioninforme.h"
#include "common/peticioninforme.h"
#include "common/settingsfile.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/report/render.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/lecturabase.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <ostream>

// Readable texts in failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace test {

// The name of a parameterised test made of its case's description.
inline std::string nombreDeCaso(std::string nombre)
{
    for (char &c : nombre)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return nombre;
}

inline const QString kDespacho = QStringLiteral("Asesoría Pérez & Cía");
inline const QString kCifDespacho = QStringLiteral("B99999999");

// The report viewer of the run's tests: every request it gets, as it was; a PDF for each
// output: exports where the request says, prints "impresion-<n>.pdf" and shows
// "pantalla-<n>.pdf" in `carpeta`. `antes` may throw to make a request fail.
class VisorGrabado final : public billing::SalidaInformes {
public:
    struct Solicitud {
        PeticionInforme peticion;
        QString pdf;      // the file written; "" when the template is missing
    };
    std::vector<Solicitud> solicitudes;
    QString carpeta;
    std::function<void(const PeticionInforme &)> antes;

    void Solicitar() override
    {
        Solicitud s{Peticion, QString()};
        if (antes)
            antes(Peticion);
        const QString plantilla = RutaPlantillaPeticion();
        if (QFileInfo(plantilla).isFile()) {
            const int n = 1 + int(std::count_if(solicitudes.begin(), solicitudes.end(), [](const Solicitud &o) {
                                  return o.peticion.InformeModo == InformeModo;
                              }));
            if (InformeModo == ModoPdf)
                s.pdf = fs::fromWindowsPath(InformeFicheroExportacion);
            else if (InformeModo == ModoImpresora)
                s.pdf = QDir(carpeta).filePath(QStringLiteral("impresion-%1.pdf").arg(n));
            else
                s.pdf = QDir(carpeta).filePath(QStringLiteral("pantalla-%1.pdf").arg(n));
            report::writePdf(PrepararInformePeticion(plantilla, billing::NombreDespacho, true).run(), s.pdf);
        } else {
            InformeCarpeta.clear();
        }
        solicitudes.push_back(s);
    }

    // The requests of one mode, in order.
    std::vector<Solicitud> deModo(int modo) const
    {
        std::vector<Solicitud> r;
        for (const Solicitud &s : solicitudes)
            if (s.peticion.InformeModo == modo)
                r.push_back(s);
        return r;
    }
};

// The window around the run, recording what the run showed in it.
class VentanaGrabada final : public billing::AnfitrionFacturacion {
public:
    QString siguienteNumero;
    QStringList estados;  // the status texts shown
    int maximo = 0;
    int valor = 0;
    bool progresoVisible = false;
    bool enfocoCerrar = false;

    void MostrarProgreso(int m, const QString &estado) override
    {
        maximo = m;
        valor = 1;
        progresoVisible = true;
        estados << estado;
    }
    void AvanzarProgreso(int v) override { valor = v; }
    void OcultarProgreso() override { progresoVisible = false; }
    void EnfocarCerrar() override { enfocoCerrar = true; }
    void PonerSiguienteNumero(const QString &n) override { siguienteNumero = n; }
};

// A client row; what is not given stays empty, no, or 0.
struct Cliente {
    qint64 id = 0;
    QString nombre = QStringLiteral("CLIENTE");
    QString direccion, ciudad, provincia, cp, cif;
    QString banco, agencia, ccc, cuenta;
    bool girar = false;
    QString remesa;
    bool sinIva = false;  // column SinIVA: no withholding
    bool sinIrpf = false; // column SinIRPF: no VAT
    QDate cese;
    bool email = false;
    QString codZvk;
};

// The data folder of a child run given the main database and the viewer's outputs folder,
// which is in the data folder.
inline QString carpetaDatosDeHijo(const QString &base, const QString &salidas)
{
    return QFileInfo(db::isServerAddress(base) ? salidas : base).absolutePath();
}

class Facturacion : public ScriptedTest {
protected:
    TempProgramDir dir;
    QString ini = dir.file(QStringLiteral("ZVK.INI"));
    QString datos = dir.file(QStringLiteral("datos"));
    std::unique_ptr<BaseComprobada> servidor{pruebasEnServidor() ? new BaseComprobada(dir.path(), 2026) : nullptr};
    QString base = servidor ? servidor->ruta() : datos + QStringLiteral("/Tarvelo.mdb");
    QString temporal = dir.file(QStringLiteral("TEMPORAL.MDB"));
    VisorGrabado visor;
    VentanaGrabada ventana;
    db::Database bd;

    void SetUp() override
    {
        billing::Valores.reset();
        QDir().mkpath(datos);
        if (!servidor)
            copiar(QStringLiteral("Tarvelo.mdb"), base, [](const QString &p) { test::comprobarBaseNueva(p, 2026); });
        copiar(QStringLiteral("TEMPORAL.MDB"), temporal,
               [](const QString &p) { billing::ModuloComprobacionBBDD::ComprobarBaseTemporal(p); });
        ajuste(QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), QStringLiteral("2026"));
        // The issuer, without which a saved run asks first.
        ajuste(QStringLiteral("Facturación"), QStringLiteral("Ordenante"), kDespacho);
        ajuste(QStringLiteral("Facturación"), QStringLiteral("CIFOrdenante"), kCifDespacho);
        instalarPlantillas();
        QDir().mkpath(dir.file(QStringLiteral("salidas")));
        visor.carpeta = dir.file(QStringLiteral("salidas"));
        billing::EjercicioActual = QStringLiteral("2026");
        billing::TablaAlbaranes = QStringLiteral("Albaranes2026");
        billing::TablaFacturas = QStringLiteral("Facturas2026");
        billing::RutaBaseDatos = base;
        billing::CarpetaDatos = datos;
        billing::NombreDespacho = kDespacho;
        billing::BdPrincipal = db::Database::open(base);
        bd = billing::BdPrincipal;
        test::clock().current = QDateTime(QDate(2026, 12, 21), QTime(10, 0));
    }
    void TearDown() override
    {
        bd.close();
        billing::Valores.reset();
        ScriptedTest::TearDown();
    }

    // The templates the run prints with, in the program folder, as the suite ships them.
    void instalarPlantillas()
    {
        for (const char *nombre : {"9facDemo.rpt", "9Fac0016.rpt"})
            ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("/templates/") + QString::fromUtf8(nombre),
                                    dir.file(QString::fromUtf8(nombre))));
    }

    void ajuste(const QString &seccion, const QString &clave, const QString &valor)
    {
        ASSERT_TRUE(GrabarIni(ini, seccion, clave, valor));
    }

    // The window's values as it opens, with the output and the invoice date given.
    billing::EntradaFacturacion entrada(billing::SalidaFacturacion salida = billing::SalidaFacturacion::Pantalla,
                                        const QString &fecha = QStringLiteral("21/12/2026")) const
    {
        billing::EntradaFacturacion e;
        e.Text[4] = QStringLiteral("1");
        e.Text[5] = fecha;
        e.Text[6] = QStringLiteral("2");
        e.salida = salida;
        return e;
    }

    billing::ProcesarFacturacion::Fin ejecutar(const billing::EntradaFacturacion &e,
                                               std::vector<billing::FilaResumen> *resumen = nullptr)
    {
        billing::ProcesarFacturacion proceso(e, visor, ventana);
        proceso.Ejecutar();
        if (resumen)
            *resumen = proceso.Resumen();
        return proceso.fin();
    }

    // A printed run answered OK, with "Proceso concluido" after the commit.
    billing::ProcesarFacturacion::Fin grabar(billing::EntradaFacturacion e)
    {
        e.salida = billing::SalidaFacturacion::Impresora;
        messageBoxes().expect(kPregunta, ui::vbOK);
        messageBoxes().expect(QStringLiteral("Proceso concluido"));
        return ejecutar(e);
    }

    // What a preview with nothing to bill says.
    inline static const QString kNadaQueFacturar = QStringLiteral("No hay nada que facturar con los datos indicados.");
    inline static const QString kPregunta = QStringLiteral(
        "El proceso va a proceder a actualizar los ficheros\nGrabará las nuevas facturas y marcará los "
        "albaranes como facturados");

    void cliente(const Cliente &c)
    {
        bd.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, \"Dirección\", Ciudad, Provincia, "
                                  "\"CódPostal\", CIF, Banco, AGENCIA, CCC, Cuenta, Girar, Remesa, SinIVA, "
                                  "SinIRPF, Cese, chkFacturaPorEmail, CodZVK) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {c.id, c.nombre, c.direccion, c.ciudad, c.provincia, c.cp, nulo(c.cif), nulo(c.banco),
                    nulo(c.agencia), nulo(c.ccc), nulo(c.cuenta), c.girar, nulo(c.remesa), c.sinIva, c.sinIrpf,
                    c.cese, c.email, nulo(c.codZvk)});
    }

    // A delivery note of the working year; its IdAlbaran.
    qint64 albaran(qint64 cliente, QDate fecha, const QString &texto, db::Money importe,
                   bool suplido = false, const QString &tipo = {}, bool facturado = false)
    {
        bd.execute(QStringLiteral("INSERT INTO Albaranes2026 (IdCliente, Fecha, Texto, Importe, Suplido, "
                                  "Facturado, Tipo) VALUES (?,?,?,?,?,?,?)"),
                   {cliente, fecha, texto, importe, suplido, facturado, nulo(tipo)});
        return bd.lastInsertId();
    }

    // Clients 1 and 3 billed on paper, 2 by e-mail, each with one note.
    void tresClientes()
    {
        for (int id : {1, 2, 3}) {
            Cliente c;
            c.id = id;
            c.nombre = QStringLiteral("CLIENTE %1").arg(id);
            c.cif = QStringLiteral("B0000000%1").arg(id);
            c.email = id == 2;
            cliente(c);
            albaran(id, QDate(2026, 3, id), QStringLiteral("Trabajo %1").arg(id), 100 * id);
        }
    }

    void concepto(int id, const QString &texto)
    {
        bd.execute(QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto) VALUES (?, ?)"), {id, texto});
    }

    void honorario(qint64 cliente, int concepto, const QString &devengo, db::Money importe,
                   const QString &clave = {}, bool suplido = false)
    {
        bd.execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe, Suplido, "
                                  "CLAVE) VALUES (?,?,?,?,?,?)"),
                   {cliente, concepto, devengo, importe, suplido, nulo(clave)});
    }

    void unidades(const QString &empresa, const QString &clave, std::optional<double> n,
                  const QString &periodo = QStringLiteral("202612"))
    {
        bd.execute(QStringLiteral("INSERT INTO UNIDADES (CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES) "
                                  "VALUES (?,?,?,?)"),
                   {clave, periodo, empresa, n ? db::Value(*n) : db::Value()});
    }

    qint64 entrega(qint64 cliente, std::optional<db::Money> importe, QDate fecha = QDate(2026, 6, 1),
                   bool facturado = false)
    {
        bd.execute(QStringLiteral("INSERT INTO ENTREGASACUENTA (idCliente, Descripcion, Fecha, Importe, "
                                  "Facturado) VALUES (?,?,?,?,?)"),
                   {cliente, QStringLiteral("Entrega"), fecha, importe ? db::Value(*importe) : db::Value(),
                    facturado});
        return bd.lastInsertId();
    }

    // Rows of a statement on a file, each as its values as the windows show them joined by
    // "|" (null as "NULL").
    static QStringList filas(const db::Database &d, const QString &sql)
    {
        QStringList r;
        for (const db::Row &f : d.query(sql)) {
            QStringList v;
            for (int i = 0; i < f.size(); ++i)
                v << (f.isNull(i) ? QStringLiteral("NULL") : billing::TextoDeCampo(f, i));
            r << v.join(QLatin1Char('|'));
        }
        return r;
    }
    QStringList filas(const QString &sql) const { return filas(bd, sql); }
    QStringList informes(const QString &sql) const
    {
        db::Database t = db::Database::open(temporal, db::OpenMode::ReadOnly);
        const QStringList r = filas(t, sql);
        t.close();
        return r;
    }

    // What sqlite3 prints for a statement on the main database (psql alike on a server).
    QString sqlite(const QString &sql) const { return QString::fromUtf8(leerBase(base, sql)).trimmed(); }

    // The whole main database as sqlite3 (or pg_dump) writes it out.
    QString volcado() const { return QString::fromUtf8(leerBase(base, QStringLiteral(".dump"))); }
    static QString volcar(const QString &fichero)
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {fichero, QStringLiteral(".dump")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Every table of both databases and every file and folder of the program folder.
    QString todo() const
    {
        QStringList r{volcado(), volcar(temporal)};
        QDirIterator i(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList entradas;
        while (i.hasNext())
            entradas << i.next();
        entradas.sort();
        return (r + entradas).join(u'\n');
    }

    // A copy of the main database as it is now, named `nombre`, and the main database put back
    // as that copy (closed by every connection meanwhile): files beside it, or databases of
    // the cluster.
    void guardarBase(const QString &nombre) const
    {
        if (!servidor) {
            QFile::remove(dir.file(nombre));
            QFile::copy(base, dir.file(nombre));
            return;
        }
        ServidorPostgres &s = ServidorPostgres::delPrograma();
        s.borrarBase(copiaEnServidor(nombre));
        s.ejecutar(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                                   .arg(copiaEnServidor(nombre), servidor->nombreEnServidor()));
    }
    void restaurarBase(const QString &nombre) const
    {
        if (!servidor) {
            for (const QString &f : {base, base + QStringLiteral("-journal")})
                QFile::remove(f);
            QFile::copy(dir.file(nombre), base);
            return;
        }
        ServidorPostgres &s = ServidorPostgres::delPrograma();
        s.borrarBase(servidor->nombreEnServidor());
        s.ejecutar(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                                   .arg(servidor->nombreEnServidor(), copiaEnServidor(nombre)));
    }

    // The files of a folder below the data folder, sorted; none when it does not exist.
    QStringList ficheros(const QString &carpeta) const
    {
        return QDir(datos + QLatin1Char('/') + carpeta).entryList(QDir::Files, QDir::Name);
    }

private:
    static db::Value nulo(const QString &s) { return s.isEmpty() ? db::Value() : db::Value(s); }
    QString copiaEnServidor(const QString &nombre) const
    {
        return servidor->nombreEnServidor() + QLatin1Char('_') + QString(nombre).replace(QLatin1Char('.'), QLatin1Char('_'));
    }

    // `destino` as a copy of a file made once per test program by `crear`.
    static void copiar(const QString &nombre, const QString &destino, const std::function<void(const QString &)> &crear)
    {
        static QTemporaryDir plantillas;
        const QString origen = plantillas.filePath(nombre);
        if (!QFile::exists(origen)) {
            crear(origen);
            QFile::remove(db::lockFilePath(origen));
        }
        ASSERT_TRUE(QFile::copy(origen, destino));
    }
};

} // namespace test
