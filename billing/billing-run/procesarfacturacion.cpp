#include "billing/billing-run/procesarfacturacion.h"

#include "billing/billing-run/devengohonorarios.h"
#include "billing/billing-run/errorproceso.h"
#include "billing/billing-run/nombresfactura.h"
#include "billing/data/conversiones.h"
#include "billing/data/dbaccess.h"
#include "billing/data/esquema.h"
#include "billing/data/programvalues.h"
#include "common/settingsfile.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <QDir>
#include <QFileInfo>

namespace billing {

namespace {

const QString kFacturacion = QStringLiteral("Facturación");
const QDate kPrimerDia(1980, 1, 1);
const QDate kUltimoDia(2980, 1, 1);

// The delivery notes a run takes (alias A): not invoiced, of a client within the bounds, and
// either hand-written within the dates or a fee line written today. Parameters: the two
// bounds, the two dates and today.
const QString kSeleccion = QStringLiteral(
    "A.Facturado = 0 AND A.IdCliente >= ? AND A.IdCliente <= ? "
    "AND ((date(A.Fecha) >= ? AND date(A.Fecha) <= ? AND (A.Tipo IS NULL OR A.Tipo <> 'H')) "
    "OR (date(A.Fecha) = ? AND A.Tipo = 'H'))");

// The columns of the delivery-note tables, which the work table shares.
const QString kColumnasAlbaran = QStringLiteral(
    "IdAlbaran, IdCliente, Fecha, Texto, Importe, Suplido, Facturado, IdFactura, Tipo, ORDEN");

QString carpetaDeDatos()
{
    return CarpetaDatos.isEmpty() ? fs::programDir() : fs::fromWindowsPath(CarpetaDatos);
}

// `nombre` in `carpeta`, spelt as it exists.
QString rutaEn(const QString &carpeta, const QString &nombre)
{
    return fs::resolvePath(carpeta + QLatin1Char('/') + nombre);
}

void crearCarpeta(const QString &ruta)
{
    if (QFileInfo(ruta).isDir())
        return;
    if (!QDir().mkdir(ruta))
        throw ErrorProceso(76, QStringLiteral("No se encuentra la ruta de acceso: ") + ruta);
}

// A date field of the range: empty gives `vacia`; anything else must be a date.
QDate fechaDeCampo(const QString &campo, QDate vacia)
{
    if (text::trim(campo).isEmpty())
        return vacia;
    bool valida = false;
    const QString fecha = ValidarFecha(campo, false, valida);
    const auto leida = text::toDate(fecha);
    if (!valida || !leida)
        throw ErrorProceso(13, QStringLiteral("No coinciden los tipos"));
    return *leida;
}

} // namespace

struct ProcesarFacturacion::Estado {
    std::optional<db::Transaction> transaccion;
    db::Database temporal;
    std::optional<QString> tablaAlbaranesAnterior;
    std::optional<ui::WaitCursor> espera;
    bool unoPorFactura = false;
    QString cifOrdenante;
    QString carpetaEFacturas;
    QString carpetaCopias;
    double desde = 1;
    double hasta = 999999;
    QDate fechaDesde = kPrimerDia;
    QDate fechaHasta = kUltimoDia;
    QDate hoy;

    db::Params seleccion() const { return {desde, hasta, fechaDesde, fechaHasta, hoy}; }
};

ProcesarFacturacion::ProcesarFacturacion(EntradaFacturacion entrada, SalidaInformes &informes,
                                         AnfitrionFacturacion &anfitrion)
    : entrada_(std::move(entrada)), informes_(informes), anfitrion_(anfitrion)
{
}

ProcesarFacturacion::~ProcesarFacturacion() = default;

QString ProcesarFacturacion::Ini(const QString &seccion, const QString &clave,
                                 const QString &defecto) const
{
    return LeerIni(fs::programFile(QStringLiteral("ZVK.INI")), seccion, clave, defecto);
}

void ProcesarFacturacion::Ejecutar()
{
    if (!Admitido()) {
        fin_ = Fin::Rechazado;
        return;
    }
    estado_ = std::make_unique<Estado>();
    try {
        Preparar();
        if (fin_ == Fin::NoIniciado)
            Completar();
    } catch (...) {
        estado_->transaccion.reset();
        fin_ = Fin::Error;
        MostrarError(std::current_exception());
    }
    Cerrar();
}

bool ProcesarFacturacion::Admitido()
{
    // The series becomes part of file names: nothing but a plain name may reach them.
    if (!SerieAdmitida(entrada_.Text[7])) {
        ui::MsgBox(QStringLiteral("La serie \"%1\" no es válida: solo puede llevar letras, números y "
                                  "el guion (-), o quedar vacía.")
                       .arg(text::trim(entrada_.Text[7])),
                   ui::vbExclamation, kFacturacion, anfitrion_.Ventana());
        return false;
    }
    if (entrada_.EsPrefacturacion)
        return true;
    const QString plantilla = PlantillaFacturaDeIni(fs::programFile(QStringLiteral("ZVK.INI")));
    if (QFileInfo(fs::programFile(plantilla)).isFile())
        return true;
    ui::MsgBox(QStringLiteral("No se localiza la plantilla del modelo de factura seleccionado\r"
                              "Plantilla: %1\rSeleccione una plantilla existente")
                   .arg(plantilla),
               ui::vbCritical, QStringLiteral("Falta modelo de factura"), anfitrion_.Ventana());
    return false;
}

void ProcesarFacturacion::Preparar()
{
    Estado &e = *estado_;
    // 2. Line order: fee lines first when the setting is 1; what is no number counts as 0.
    honorariosPrimero_ =
        text::toDouble(Ini(QStringLiteral("PRIMERAIMPRESION"), QStringLiteral("HONORARIOS"),
                           QStringLiteral("0")))
            .value_or(0)
        == 1;

    // 3. The transaction, with the write lock taken now: a run that cannot have it fails here.
    e.transaccion.emplace(BdPrincipal);
    e.unoPorFactura = entrada_.Option5;
    anfitrion_.EnfocarCerrar();
    e.cifOrdenante = Ini(kFacturacion, QStringLiteral("CIFOrdenante"));

    // 7. Folders of the invoice date's year.
    bool valida = false;
    const QString anio = ValidarFecha(entrada_.Text[5], false, valida).right(4);
    e.carpetaEFacturas = rutaEn(carpetaDeDatos(), QStringLiteral("E-Facturas") + anio);
    crearCarpeta(e.carpetaEFacturas);
    if (entrada_.salida == SalidaFacturacion::EFactura
        && !QFileInfo(fs::programFile(QStringLiteral("efactura.xsd"))).isFile()) {
        e.transaccion.reset();
        fin_ = Fin::SinEsquema;
        ui::MsgBox(QStringLiteral("No se pueden crear e-facturas, no existe el esquema"),
                   ui::vbInformation, QStringLiteral("Aviso"), anfitrion_.Ventana());
        return;
    }
    if (entrada_.chkFichero) {
        e.carpetaCopias = rutaEn(carpetaDeDatos(), QStringLiteral("Facturas") + anio);
        crearCarpeta(e.carpetaCopias);
    }

    // 8. The report rows of the last run go, outside the transaction. The file is rebuilt at
    // every settings load, so it need not survive a crash of the system.
    e.temporal = db::Database::open(fs::programFile(QStringLiteral("TEMPORAL.MDB")));
    e.temporal.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    e.temporal.execute(QStringLiteral("DELETE FROM INFORMES"));

    e.espera.emplace();

    // 10. Rates and the first number, read as the number their text starts with.
    tipoIva_ = db::Money::fromDouble(text::val(Ini(kFacturacion, QStringLiteral("TipoIVA"), QStringLiteral("0"))));
    tipoIrpf_ = db::Money::fromDouble(text::val(Ini(kFacturacion, QStringLiteral("TipoIRPF"), QStringLiteral("0"))));

    // 11. Client bounds: "Todos", and an empty or zero end of a block, reach the whole range.
    if (entrada_.Option2) {
        e.desde = text::val(text::trim(entrada_.Text[0]));
        e.hasta = text::val(text::trim(entrada_.Text[1]));
    } else {
        e.desde = e.hasta = 0;
    }
    if (e.desde < 1)
        e.desde = 1;
    if (e.hasta < 1)
        e.hasta = 999999;

    // 12. Work tables, the working year's delivery notes, the fees of the month.
    CargarMeses();
    BdPrincipal.execute(QStringLiteral("DELETE FROM FACTURAS"));
    BdPrincipal.execute(QStringLiteral("DELETE FROM ") + db::quoteName(esquema::Facturacion));
    int ejercicio = int(text::val(Ini(kFacturacion, QStringLiteral("Ejercicio"), QStringLiteral("0"))));
    if (ejercicio == 0)
        ejercicio = ui::today().year();
    if (ejercicio < 1000 || ejercicio > 9999)
        throw ErrorProceso(13, QStringLiteral("El ejercicio de trabajo no es un año de cuatro cifras"));
    e.tablaAlbaranesAnterior = TablaAlbaranes;
    TablaAlbaranes = QStringLiteral("Albaranes") + QString::number(ejercicio);
    e.hoy = ui::today();
    if (entrada_.Combo1 != QLatin1String("Ninguno")) {
        DevengoHonorarios devengo(BdPrincipal, TablaAlbaranes, entrada_.Combo1,
                                  Ini(kFacturacion, QStringLiteral("Trimestral")),
                                  Ini(kFacturacion, QStringLiteral("Semestral")), e.hoy);
        devengo.GenerarAlbaranesHonorarios(e.desde, e.hasta);
    }

    // 13. The dates of the notes.
    if (!entrada_.Option3) {
        e.fechaDesde = fechaDeCampo(entrada_.Text[2], kPrimerDia);
        e.fechaHasta = fechaDeCampo(entrada_.Text[3], kUltimoDia);
    }

    // 14. One row per client, in client order.
    const QString albaranes = db::quoteName(TablaAlbaranes);
    const db::RecordSet resumen = BdPrincipal.query(
        QStringLiteral("SELECT A.IdCliente, SUM(CAST(round(A.Importe * 10000) AS INTEGER)), COUNT(*), "
                       "C.Remesa, C.SinIVA, C.SinIRPF, "
                       "SUM(CASE WHEN A.Suplido <> 0 THEN -CAST(round(A.Importe * 10000) AS INTEGER) "
                       "ELSE 0 END) "
                       "FROM ")
            + albaranes
            + QStringLiteral(" AS A INNER JOIN CLIENTES AS C ON C.IdCliente = A.IdCliente WHERE ")
            + kSeleccion + QStringLiteral(" GROUP BY A.IdCliente ORDER BY A.IdCliente"),
        e.seleccion());
    resumen_.clear();
    for (const db::Row &f : resumen) {
        FilaResumen r;
        r.IdCliente = f.integer(0);
        if (f.isNull(1))
            throw ErrorProceso(94, QStringLiteral("Uso no válido de Null"));
        r.SumaDeImporte = db::Money::fromUnits(f.integer(1));
        r.CuentaAlbaranes = int(f.integer(2));
        r.Remesa = f.text(3);
        r.SinIVA = f.logical(4);
        r.SinIRPF = f.logical(5);
        r.SumaSuplidos = db::Money::fromUnits(f.integer(6));
        resumen_.push_back(r);
    }

    // 15. The selected notes into the work table, IdAlbaran kept.
    if (!resumen_.empty()) {
        BdPrincipal.execute(QStringLiteral("INSERT INTO ") + db::quoteName(esquema::Facturacion)
                                + QStringLiteral(" (") + kColumnasAlbaran + QStringLiteral(") SELECT ")
                                + kColumnasAlbaran + QStringLiteral(" FROM ") + albaranes
                                + QStringLiteral(" AS A WHERE ") + kSeleccion,
                            e.seleccion());
        anfitrion_.MostrarProgreso(int(resumen_.size()) + 1, QStringLiteral("Imprimiendo facturas...."));
    }
}

void ProcesarFacturacion::Completar()
{
    Estado &e = *estado_;
    e.temporal.close();
    if (entrada_.EsPrefacturacion) {
        e.transaccion.reset();
        fin_ = Fin::Prefacturacion;
        return;
    }
    if (entrada_.salida == SalidaFacturacion::Pantalla) {
        e.transaccion.reset();
        fin_ = Fin::Pantalla;
        return;
    }
    e.espera.reset();
    if (ui::MsgBox(QStringLiteral("El proceso va a proceder a actualizar los ficheros\r"
                                  "Grabará las nuevas facturas y marcará los albaranes como facturados"),
                   ui::vbOKCancel | ui::vbInformation, kFacturacion, anfitrion_.Ventana())
        != ui::vbOK) {
        e.transaccion.reset();
        fin_ = Fin::Cancelado;
        return;
    }
    try {
        e.transaccion->commit();
    } catch (...) {
        e.transaccion.reset();
        fin_ = Fin::Error;
        MostrarError(std::current_exception());
        return;
    }
    fin_ = Fin::Grabado;
    ui::MsgBox(QStringLiteral("Proceso concluido"), ui::vbInformation, QStringLiteral("Aviso"),
               anfitrion_.Ventana());
}

void ProcesarFacturacion::MostrarError(std::exception_ptr fallo)
{
    estado_->espera.reset();
    ui::MsgBox(TextoErrorProceso(DescribirFallo(fallo)), ui::vbExclamation, QString(),
               anfitrion_.Ventana());
}

void ProcesarFacturacion::Cerrar()
{
    Estado &e = *estado_;
    e.transaccion.reset();
    anfitrion_.OcultarProgreso();
    e.espera.reset();
    if (e.temporal.isOpen())
        e.temporal.close();
    if (e.tablaAlbaranesAnterior)
        TablaAlbaranes = *e.tablaAlbaranesAnterior;
    try {
        anfitrion_.PonerSiguienteNumero(QString::number(SiguienteNumeroFactura(entrada_.Text[7])));
    } catch (const std::exception &) {
        // The field keeps what it holds when the invoice table cannot be read.
    }
}

} // namespace billing
