/*
 * Keeps the record of the invoice files that saved runs still owe to the disk, and settles it. A
 * run inserts its files and report rows under one process number; Completar later loads what is
 * owed, goes through it class by class and hands each row to CompletarFichero. That method drops
 * the row of a deleted invoice, renames a waiting temporary, accepts a file already in place or
 * has EscribirPdf render one from the report rows. Deleting the row is what marks a file as
 * settled, so a row that is kept means another attempt. A Reclamo held through the whole of
 * Completar keeps two programs from doing this work at once.
 */
#include "billing/billing-run/ficherospendientes.h"

#include "billing/billing-run/errorproceso.h"
#include "billing/billing-run/ficherosproceso.h"
#include "billing/billing-run/nombresfactura.h"
#include "billing/data/programvalues.h"
#include "common/preparacioninforme.h"
#include "common/peticioninforme.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/report/render.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace billing {

// Thirty names, matched by position with the values given to AnotarFilaInforme. Adding or removing
// one means changing the marcas(31) there, which counts these and Proceso.
const QString kColumnasFilaInforme = QStringLiteral(
    "TIPOREGISTRO, NumeroFactura, Fecha, Periodo, IdCliente, NombreCliente, DomicilioCliente, CiudadCliente, "
    "CPCliente, ProvinciaCliente, CifCliente, CuentaCliente, FORMAPAGO, MiNombre, MiCif, EntregasACuenta, "
    "TotalSuplidos, Base, TipoIVA, IVA, TipoIRPF, IRPF, Liquido, FechaOrdenAlbaran, FechaAlbaran, TextoAlbaran, "
    "ImporteAlbaran, SuplidoAlbaran, CONTROL1, SERIE");

namespace {

// Ties a class to the text stored in the Clase column. OlvidarFactura and TemporalesPendientes
// spell out COPIA and EFACTURA themselves, so a changed text has to reach them, and the rows
// already stored, as well.
struct NombreClase {
    ClaseFichero clase;
    const char *nombre;
};
// In the order they are written.
constexpr NombreClase kClases[] = {{ClaseFichero::Correo, "CORREO"},
                                   {ClaseFichero::Imagen, "IMAGEN"},
                                   {ClaseFichero::Copia, "COPIA"},
                                   {ClaseFichero::EFactura, "EFACTURA"}};

QString nombreDe(ClaseFichero clase)
{
    for (const NombreClase &c : kClases)
        if (c.clase == clase)
            return QString::fromLatin1(c.nombre);
    // Reached only by a class that has no entry in kClases. Completar skips the rows whose text it
    // does not find there, so a new class needs its entry before it is recorded.
    return {};
}

// Placeholders for an INSERT: marcas(3) gives "?, ?, ?".
QString marcas(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The name a sent e-mail copy takes: "..._P.ENVIADO.PDF".
QString nombreEnviado(const QString &pendiente) { return pendiente.chopped(3) + QStringLiteral("ENVIADO.PDF"); }

// An indented line for the box, with the singular for exactly one: 1 gives "  1 copia de factura",
// 3 gives "  3 copias de factura". The nouns carry accents, hence fromUtf8.
QString cantidad(int n, const char *uno, const char *varios)
{
    return QStringLiteral("  %1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? uno : varios));
}

// Who writes the files owed: an exclusive lock on a file beside the database, which the
// system releases when its holder ends, however it ends; on a server a lock of the database
// held by a connection of its own.
class Reclamo {
public:
    // With `esperar` the call blocks until the lock is free; without it, a lock held elsewhere
    // sets ocupado_ at once.
    Reclamo(const QString &baseDatos, bool esperar)
    {
        if (db::isServerAddress(baseDatos)) {
            // The connection is kept in a member because the lock has to last as long as this
            // object, not just as long as the constructor.
            conexion_ = db::Database::open(baseDatos);
            ocupado_ = !conexion_.holdLock(QStringLiteral("ficheros"), esperar);
            return;
        }
        // The file is created when missing and is not deleted afterwards: the lock on it is what
        // counts, not its presence. It is opened for writing because a write lock requires that.
        fd_ = ::open(QFile::encodeName(baseDatos + QStringLiteral("-ficheros.lock")).constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0)
            return; // a folder that cannot hold it: no other seat can either
        // The braces zero the rest: a start and length of 0 cover the whole file, and l_pid must
        // be 0 for this kind of lock.
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        int rc;
        // The lock belongs to this open descriptor, not to the process, so two claims within one
        // program exclude each other too. A signal can break off the wait with EINTR, which only
        // means trying again.
        do
            rc = ::fcntl(fd_, esperar ? F_OFD_SETLKW : F_OFD_SETLK, &l);
        while (rc != 0 && errno == EINTR);
        // Any other failure counts as occupied, also after a wait, and the completion is then not
        // begun.
        if (rc != 0) {
            ::close(fd_);
            fd_ = -1;
            ocupado_ = true;
        }
    }
    ~Reclamo()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor, and with it end the lock while the other object
    // still relies on it.
    Reclamo(const Reclamo &) = delete;
    Reclamo &operator=(const Reclamo &) = delete;
    // Another program is writing them now.
    bool ocupado() const { return ocupado_; }

private:
    int fd_ = -1;
    db::Database conexion_;
    // Tells the two cases of fd_ == -1 apart: it is set when the lock was not obtained, and stays
    // false when the lock file could not be opened.
    bool ocupado_ = false;
};

} // namespace

// A row of FICHEROSPENDIENTES in memory. `id` is what strikes it off, and `proceso` picks the
// report rows its PDF is made from.
struct FicherosPendientes::Fila {
    qint64 id = 0;
    qint64 proceso = 0;
    ClaseFichero clase = ClaseFichero::Imagen;
    FicheroPendiente f;
};

FicherosPendientes::FicherosPendientes(db::Database &bd, QString carpetaDatos)
    : bd_(bd), carpetaDatos_(std::move(carpetaDatos))
{
}

qint64 FicherosPendientes::NuevoProceso()
{
    // With 7 as the highest number in one table and 9 in the other, the new run gets 10. Both are
    // asked because a number still in use in either would mix the rows of two runs.
    return bd_.scalar(QStringLiteral("SELECT MAX(p) FROM (SELECT MAX(Proceso) AS p FROM FICHEROSPENDIENTES "
                                     "UNION ALL SELECT MAX(Proceso) FROM INFORMESPENDIENTES) AS procesos"))
               .toInteger()
           + 1;
}

void FicherosPendientes::AnotarFilaInforme(qint64 proceso, const db::Params &valores)
{
    static const QString insercion = QStringLiteral("INSERT INTO INFORMESPENDIENTES (") + kColumnasFilaInforme
                                     + QStringLiteral(", Proceso) VALUES (") + marcas(31) + QLatin1Char(')');
    // Proceso is the last column of the statement, so it goes at the end of a copy of the values.
    db::Params p = valores;
    p.push_back(proceso);
    bd_.execute(insercion, p);
}

void FicherosPendientes::Anotar(qint64 proceso, const FicheroPendiente &f)
{
    // The path is stored relative, as given; it is joined to carpetaDatos_ only when the file is
    // written or looked for.
    bd_.execute(QStringLiteral("INSERT INTO FICHEROSPENDIENTES (Proceso, Clase, Fichero, TablaFacturas, IdFactura, "
                               "Serie, IdCliente, Plantilla, Despacho) VALUES (?,?,?,?,?,?,?,?,?)"),
                {proceso, nombreDe(f.clase), f.fichero, f.tablaFacturas, f.idFactura, f.serie, f.idCliente, f.plantilla,
                 f.despacho});
}

QStringList FicherosPendientes::OlvidarFactura(const QString &tablaFacturas, qint32 numero, const QString &serie)
{
    // Nothing is deleted from the disk here: the caller may still roll back, and the restored rows
    // would need their temporaries.
    QStringList temporales;
    // A null, blank or padded series compares like a trimmed one, and case does not count: a
    // stored " a " is found with "A", a stored null with "".
    for (const db::Row &f : bd_.query(QStringLiteral("SELECT Id, Clase, Fichero FROM FICHEROSPENDIENTES WHERE "
                                                     "TablaFacturas = ? COLLATE NOCASE AND IdFactura = ? AND "
                                                     "COALESCE(TRIM(Serie), '') = ? COLLATE NOCASE"),
                                      {tablaFacturas, numero, text::trim(serie)})) {
        // Only these two classes are written before the commit, so only they have a temporary to
        // hand back; the others just lose their row.
        if (f.text(1) == QLatin1String("COPIA") || f.text(1) == QLatin1String("EFACTURA"))
            temporales << QDir(carpetaDatos_).filePath(f.text(2)) + kSufijoTemporal;
        bd_.execute(QStringLiteral("DELETE FROM FICHEROSPENDIENTES WHERE Id = ?"), {f.integer(0)});
    }
    return temporales;
}

bool FicherosPendientes::HayPendientes() const
{
    return !bd_.scalar(QStringLiteral("SELECT 1 FROM FICHEROSPENDIENTES LIMIT 1")).isNull();
}

QStringList FicherosPendientes::TemporalesPendientes() const
{
    // The same paths CompletarFichero will look for, in the form BorrarTemporalesDeProceso takes
    // as `debidos` to spare them.
    QStringList r;
    for (const db::Row &f :
         bd_.query(QStringLiteral("SELECT Fichero FROM FICHEROSPENDIENTES WHERE Clase IN ('COPIA', 'EFACTURA')")))
        r << QDir(carpetaDatos_).filePath(f.text(0)) + kSufijoTemporal;
    return r;
}

FicherosPendientes::Resultado FicherosPendientes::Completar(AnfitrionFacturacion &anfitrion,
                                                            std::optional<qint64> proceso)
{
    // One program at a time writes them: a run that has just been saved waits for another
    // that is at it; the completion of earlier runs leaves them to it. A file written and not
    // yet struck off when a program ends is struck off by the next completion, which finds it
    // in place.
    const Reclamo reclamo(bd_.path(), proceso.has_value());
    // The empty result makes vacio() true, so CompletarFicherosPendientes shows no box for it.
    if (reclamo.ocupado())
        return {};
    // Read in full before any work starts, because CompletarFichero deletes rows from the table
    // being read.
    std::vector<Fila> filas;
    const QString sql = QStringLiteral("SELECT Id, Proceso, Clase, Fichero, TablaFacturas, IdFactura, Serie, IdCliente, "
                                       "Plantilla, Despacho FROM FICHEROSPENDIENTES")
                        + (proceso ? QStringLiteral(" WHERE Proceso = ?") : QString())
                        + QStringLiteral(" ORDER BY Proceso, Id");
    for (const db::Row &r : proceso ? bd_.query(sql, {*proceso}) : bd_.query(sql)) {
        Fila f;
        f.id = r.integer(0);
        f.proceso = r.integer(1);
        bool conocida = false;
        for (const NombreClase &c : kClases)
            if (r.text(2) == QLatin1String(c.nombre)) {
                f.clase = c.clase;
                conocida = true;
            }
        // A row with an unknown class text is passed over but not deleted, and still counts as
        // pending in the query at the end.
        if (!conocida)
            continue;
        f.f.clase = f.clase;
        f.f.fichero = r.text(3);
        f.f.tablaFacturas = r.text(4);
        f.f.idFactura = qint32(r.integer(5));
        f.f.serie = r.text(6);
        f.f.idCliente = r.integer(7);
        f.f.plantilla = r.text(8);
        f.f.despacho = r.text(9);
        filas.push_back(std::move(f));
    }
    Resultado r;
    if (filas.empty())
        return r;
    // Shared by all the files, so that a folder that cannot be made is reported once and not once
    // for each invoice in it.
    QStringList carpetasFallidas;
    // Class comes before run: with runs 1 and 2 both owing files, the e-mail copies of both are
    // written before the images of either.
    for (const NombreClase &c : kClases) {
        // Pointers into `filas`, which must not grow from here on.
        std::vector<const Fila *> deClase;
        for (const Fila &f : filas)
            if (f.clase == c.clase)
                deClase.push_back(&f);
        if (deClase.empty())
            continue;
        // Optional, so that the wait cursor appears only for the images and yet outlasts the
        // branch that starts it.
        std::optional<ui::WaitCursor> espera;
        if (c.clase == ClaseFichero::Correo) {
            anfitrion.MostrarProgreso(int(deClase.size()) + 1, QStringLiteral("Generando mensajes para envio por mail..."));
        } else if (c.clase == ClaseFichero::Imagen) {
            anfitrion.MostrarProgreso(int(deClase.size()) + 1, QStringLiteral("Archivando facturas..."));
            InformeTitulo = QStringLiteral(" ");
            InformeSubtitulo = QStringLiteral(" ");
            espera.emplace();
        }
        // Starts at 1 to go with the total of one more than the files: for 3 files the total is 4
        // and the steps shown are 2, 3 and 4.
        int hechos = 1;
        for (const Fila *f : deClase) {
            // Files found in place or dropped advance the progress but are not counted as written;
            // failures have already been added to r.fallos.
            if (CompletarFichero(*f, r, carpetasFallidas) == Fin::Escrito) {
                switch (f->clase) {
                case ClaseFichero::Correo:
                    ++r.correos;
                    anfitrion.Punto(PuntoFacturacion::EmailEscrito);
                    break;
                case ClaseFichero::Imagen:
                    ++r.imagenes;
                    anfitrion.Punto(PuntoFacturacion::ImagenArchivada);
                    break;
                case ClaseFichero::Copia: ++r.copias; break;
                case ClaseFichero::EFactura: ++r.efacturas; break;
                }
            }
            if (c.clase == ClaseFichero::Correo || c.clase == ClaseFichero::Imagen)
                anfitrion.AvanzarProgreso(++hechos);
        }
        espera.reset();
        if (c.clase == ClaseFichero::Correo || c.clase == ClaseFichero::Imagen)
            anfitrion.OcultarProgreso();
    }
    // Reached after failures too, so it marks the end of the pass and does not mean that each file
    // is in place.
    anfitrion.Punto(PuntoFacturacion::Colocados);
    // The report rows of the runs that owe nothing more.
    bd_.execute(QStringLiteral(
        "DELETE FROM INFORMESPENDIENTES WHERE Proceso NOT IN (SELECT Proceso FROM FICHEROSPENDIENTES)"));
    // With `proceso` only that run is asked about; what other runs still owe does not show in its
    // result.
    r.quedanPendientes = proceso ? !bd_.scalar(QStringLiteral("SELECT 1 FROM FICHEROSPENDIENTES WHERE Proceso = ? "
                                                              "LIMIT 1"),
                                               {*proceso})
                                        .isNull()
                                 : HayPendientes();
    return r;
}

bool FicherosPendientes::FacturaExiste(const Fila &f) const
{
    // A table name cannot be a bound parameter and goes into the statement as text, so only
    // FACTURAS and four digits is let through, such as FACTURAS2026. With any other name, or a
    // table that is not there, the invoice counts as deleted and its row is struck off.
    static const QRegularExpression tabla(QStringLiteral("^FACTURAS\\d{4}$"), QRegularExpression::CaseInsensitiveOption);
    if (!tabla.match(f.f.tablaFacturas).hasMatch() || !bd_.hasTable(f.f.tablaFacturas))
        return false;
    return !bd_.scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE IdFactura = ? AND COALESCE(RTRIM(Serie), '') = ? "
                                      "COLLATE NOCASE LIMIT 1")
                           .arg(f.f.tablaFacturas),
                       {f.f.idFactura, text::trim(f.f.serie)})
                .isNull();
}

// The tests go in a fixed order: invoice deleted, temporary waiting, file in place, and only then
// a new PDF. Returning through `tachar` deletes the row and closes the matter; returning a bare
// Fin leaves the row for another attempt.
FicherosPendientes::Fin FicherosPendientes::CompletarFichero(const Fila &f, Resultado &r, QStringList &carpetasFallidas)
{
    const auto tachar = [&](Fin fin) {
        bd_.execute(QStringLiteral("DELETE FROM FICHEROSPENDIENTES WHERE Id = ?"), {f.id});
        return fin;
    };
    const QString definitivo = QDir(carpetaDatos_).filePath(f.f.fichero);
    const QString temporal = definitivo + kSufijoTemporal;
    // The classes whose content was written before the commit and normally needs only a rename.
    const bool colocar = f.clase == ClaseFichero::Copia || f.clase == ClaseFichero::EFactura;
    if (!FacturaExiste(f)) {
        if (colocar)
            QFile::remove(temporal);
        return tachar(Fin::Descartado);
    }
    // This comes before the look at `definitivo`: a waiting temporary is the saved run's content,
    // and an older file under the final name would otherwise be taken for it. The rename replaces
    // that older file.
    if (colocar && QFileInfo(temporal).isFile()) {
        const QString motivo = Renombrar(temporal, definitivo);
        if (!motivo.isEmpty()) {
            r.fallos << definitivo + QStringLiteral(": ") + motivo;
            return Fin::Fallido;
        }
        return tachar(Fin::Escrito);
    }
    // Sending renames an e-mail copy from "..._P.PDF" to "..._P.ENVIADO.PDF", so both names are
    // tried. Looking only for the first would write a sent copy again as a pending one.
    if (QFileInfo::exists(definitivo)
        || (f.clase == ClaseFichero::Correo && QFileInfo::exists(nombreEnviado(definitivo))))
        return tachar(Fin::YaEstaba);
    if (f.clase == ClaseFichero::EFactura) {
        // Its document is not kept: without the file written before the commit there is
        // nothing to put in place.
        r.fallos << definitivo + QStringLiteral(": no se encuentra el fichero escrito antes de grabar las facturas");
        // Struck off despite the failure, since another attempt would find no more than this one;
        // the failure is reported this once.
        return tachar(Fin::Fallido);
    }
    const QString carpeta = QFileInfo(definitivo).path();
    // The folder is made when first needed, parents included. If that fails the row stays, and the
    // file is tried again at a later completion.
    if (!QFileInfo(carpeta).isDir() && !QDir().mkpath(carpeta)) {
        if (!carpetasFallidas.contains(carpeta)) {
            carpetasFallidas << carpeta;
            r.fallos << QStringLiteral("No se encuentra la ruta de acceso: ") + carpeta;
        }
        return Fin::Fallido;
    }
    // A printed copy whose temporary is gone also gets here: unlike an electronic invoice, it can
    // be rendered again from its report rows.
    if (!EscribirPdf(f, definitivo, r))
        return Fin::Fallido;
    return tachar(Fin::Escrito);
}

// Renders under the temporary name, clears the earlier files the new one replaces and renames
// last. A render that throws therefore leaves those earlier files as they were.
bool FicherosPendientes::EscribirPdf(const Fila &f, const QString &definitivo, Resultado &r)
{
    // The client is compared as text of six digits: 42 is looked for as '000042'.
    const QString cliente = text::formatInteger(f.f.idCliente, u"000000");
    InformeSQL = QStringLiteral("SELECT * FROM INFORMESPENDIENTES WHERE PROCESO = %1 AND IDCLIENTE= '%2' "
                                "ORDER BY IDINFORME;")
                     .arg(f.proceso)
                     .arg(cliente);
    // The request reaches the report through these shared variables, which keep the values of the
    // previous file, so each one is set or cleared again here.
    InformeFichero = f.f.plantilla;
    InformeCarpeta.clear();
    InformeBaseDatos = bd_.path();
    InformeFicheroExportacion = definitivo + kSufijoTemporal;
    try {
        report::Report informe = PrepararInformePeticion(RutaPlantillaPeticion(), f.f.despacho, true);
        report::writePdf(informe.run(), InformeFicheroExportacion);
    } catch (...) {
        // Whatever was thrown becomes a line in `fallos` and the partial file goes, so one invoice
        // that cannot be rendered does not stop the rest.
        QFile::remove(InformeFicheroExportacion);
        r.fallos << definitivo + QStringLiteral(": ") + DescribirFallo(std::current_exception()).descripcion;
        return false;
    }
    // The earlier files the new one replaces: the pending e-mail copies of the client and
    // number of any date, the images of the series and number of any date and client.
    const std::function<bool(const QString &)> reemplaza = [&](const QString &nombre) {
        if (f.clase == ClaseFichero::Correo) {
            const auto anterior = LeerNombreFacturaEmail(nombre);
            // Copies already sent are kept, even for the same client and number.
            return anterior && !anterior->enviado && anterior->esDe(f.f.idCliente, f.f.idFactura);
        }
        if (f.clase == ClaseFichero::Imagen)
            return EsImagenDeFactura(nombre, f.f.serie, f.f.idFactura);
        // A printed copy replaces only the file of its own name, through the rename below.
        return false;
    };
    const QDir carpeta = QFileInfo(definitivo).dir();
    for (const QString &nombre : carpeta.entryList(QDir::Files)) {
        const QString ruta = carpeta.filePath(nombre);
        // `definitivo` itself is left to the rename, which replaces it in one step. An earlier
        // file that cannot be deleted is reported, but the new one is still put in place.
        if (ruta != definitivo && reemplaza(nombre) && !QFile::remove(ruta))
            r.fallos << ruta + QStringLiteral(": no se pudo borrar");
    }
    const QString motivo = Renombrar(InformeFicheroExportacion, definitivo);
    if (!motivo.isEmpty()) {
        QFile::remove(InformeFicheroExportacion);
        r.fallos << definitivo + QStringLiteral(": ") + motivo;
        return false;
    }
    return true;
}

QString FicherosPendientes::Informe(const Resultado &r)
{
    if (r.vacio())
        return {};
    QStringList lineas;
    // The two parts are independent: a pass with failures alone starts directly with the second
    // heading.
    if (r.correos + r.imagenes + r.copias + r.efacturas > 0) {
        lineas << QStringLiteral("Se han escrito los ficheros que faltaban de facturas ya grabadas:");
        if (r.correos)
            lineas << cantidad(r.correos, "factura para enviar por e-mail", "facturas para enviar por e-mail");
        if (r.imagenes)
            lineas << cantidad(r.imagenes, "imagen del archivo de facturas", "imágenes del archivo de facturas");
        if (r.copias)
            lineas << cantidad(r.copias, "copia de factura", "copias de factura");
        if (r.efacturas)
            lineas << cantidad(r.efacturas, "factura electrónica", "facturas electrónicas");
    }
    if (!r.fallos.isEmpty()) {
        lineas << QStringLiteral("No se han podido escribir estos ficheros de facturas ya grabadas:");
        for (const QString &f : r.fallos)
            lineas << QStringLiteral("  ") + f;
        // Promised only while rows remain. A missing electronic invoice has been struck off, so on
        // its own it is reported without this line.
        if (r.quedanPendientes)
            lineas << QStringLiteral("Se intentará de nuevo al abrir el programa o en la próxima facturación.");
    }
    return lineas.join(u'\r');
}

QString CarpetaDeDatos()
{
    // The setting holds a path in Windows form and has to be converted before use; the program
    // folder needs no conversion.
    return CarpetaDatos.isEmpty() ? fs::programDir() : fs::fromWindowsPath(CarpetaDatos);
}

void CompletarFicherosPendientes(QWidget *ventana, AnfitrionFacturacion *progreso)
{
    // Overrides nothing, so the base's own behaviour serves when the caller gives no progress.
    struct SinProgreso final : AnfitrionFacturacion {
    } sinProgreso;
    FicherosPendientes pendientes(BdPrincipal, CarpetaDeDatos());
    if (!pendientes.HayPendientes())
        return;
    // No run number is given, so the files of every saved run are taken, and the call returns at
    // once if another program is writing them.
    const FicherosPendientes::Resultado r = pendientes.Completar(progreso ? *progreso : sinProgreso);
    // Files only found in place or dropped leave the result empty and bring up no box. A single
    // failure is enough for the warning icon.
    if (!r.vacio())
        ui::MsgBox(FicherosPendientes::Informe(r), r.fallos.isEmpty() ? ui::vbInformation : ui::vbExclamation,
                   QStringLiteral("Aviso"), ventana);
}

} // namespace billing
