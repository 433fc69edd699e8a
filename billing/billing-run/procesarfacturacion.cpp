#include "billing/billing-run/procesarfacturacion.h"

#include "billing/billing-run/devengohonorarios.h"
#include "billing/billing-run/errorproceso.h"
#include "billing/billing-run/ficherospendientes.h"
#include "billing/billing-run/ficherosproceso.h"
#include "billing/billing-run/generarefactura.h"
#include "billing/billing-run/nombresfactura.h"
#include "billing/data/conversiones.h"
#include "billing/data/dbaccess.h"
#include "billing/data/esquema.h"
#include "billing/data/ficheroini.h"
#include "billing/data/programvalues.h"
#include "billing/data/tipoivapordefecto.h"
#include "common/preparacioninforme.h"
#include "common/peticioninforme.h"
#include "common/settingsfile.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/report/render.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace billing {

namespace {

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

// A bank code padded with zeros to `ancho` digits when it is a number; as it is otherwise,
// and nothing when there is none.
QString codigoBanco(const QString &codigo, int ancho)
{
    const QString c = text::trim(codigo);
    const bool digitos =
        !c.isEmpty() && std::all_of(c.begin(), c.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    return digitos ? c.rightJustified(ancho, u'0') : c;
}

QString seisCifras(qint64 n) { return text::formatInteger(n, u"000000"); }

// The print order of an invoice's lines: by Tipo (none first; fee lines first when asked),
// then by ORDEN, as the statements "ORDER BY TIPO, ORDEN" and "ORDER BY TIPO DESC, ORDEN" do.
void ordenarLineas(std::vector<LineaFactura> &lineas, bool honorariosPrimero)
{
    const auto comparar = [](const std::optional<QString> &a, const std::optional<QString> &b) {
        if (!a || !b)
            return int(bool(a)) - int(bool(b));
        return a->compare(*b, Qt::CaseInsensitive);
    };
    std::stable_sort(lineas.begin(), lineas.end(), [&](const LineaFactura &a, const LineaFactura &b) {
        int t = comparar(a.Tipo, b.Tipo);
        if (honorariosPrimero)
            t = -t;
        if (t != 0)
            return t < 0;
        return comparar(a.ORDEN, b.ORDEN) < 0;
    });
}

// The client bounds of a run: "Todos", and an empty or zero end of a block, reach the whole
// range.
std::pair<double, double> limitesClientes(const EntradaFacturacion &entrada)
{
    double desde = 0, hasta = 0;
    if (entrada.Option2) {
        desde = text::val(text::trim(entrada.Text[0]));
        hasta = text::val(text::trim(entrada.Text[1]));
    }
    if (desde < 1)
        desde = 1;
    if (hasta < 1)
        hasta = 999999;
    return {desde, hasta};
}

// The payments on account a run deducts: per client, their total and their keys.
struct Entregas {
    db::Money total;
    std::vector<qint64> claves;
};

} // namespace

QString SerieGrabada(const QString &serie)
{
    return (text::upper(text::trim(serie)) + QLatin1Char(' ')).left(3);
}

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
    QDate fechaFactura;
    qint32 numero = 0;
    QString serie; // the stored form
    QString miNombre;
    int contador = 0;
    bool copiaPorFactura = false; // a PDF copy of each invoice, made from its rows
    QString plantilla; // the invoice template's file name
    std::optional<ClsXML> xml; // the electronic invoices' document, kept for the whole run
    // The files written before the commit, and what failed of the output.
    FicherosProceso ficheros;
    QStringList fallosSalida;
    // A run that can be saved: its number among those whose files the database keeps owed,
    // and the files it cannot name.
    std::optional<qint64> proceso;
    QStringList fallosArchivo;
    int ejercicio = 0;
    qint64 ultimoAlbaran = 0; // the highest key of the delivery notes before the fee accrual
    // The statements written once for every invoice of the run.
    QString sqlFactura, sqlMarcaTrabajo, sqlMarcaAlbaran;
    std::unordered_map<qint64, Entregas> entregas;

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
    return LeerIni(ArchivoIni(), seccion, clave, defecto);
}

void ProcesarFacturacion::Ejecutar()
{
    if (!Admitido()) {
        fin_ = Fin::Rechazado;
        return;
    }
    estado_ = std::make_unique<Estado>();
    try {
        if (!Confirmado()) {
            fin_ = Fin::Detenido;
            return;
        }
    } catch (...) {
        fin_ = Fin::Error;
        MostrarError(std::current_exception());
        return;
    }
    try {
        CompletarAnteriores();
        Preparar();
        if (fin_ == Fin::NoIniciado && NumeracionAdmitida()) {
            Facturar();
            Completar();
        }
    } catch (...) {
        Deshacer();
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
    const QString plantilla = PlantillaFacturaDeIni(ArchivoIni());
    if (QFileInfo(fs::programFile(plantilla)).isFile())
        return true;
    ui::MsgBox(QStringLiteral("No se localiza la plantilla del modelo de factura seleccionado\r"
                              "Plantilla: %1\rSeleccione una plantilla existente")
                   .arg(plantilla),
               ui::vbCritical, QStringLiteral("Falta modelo de factura"), anfitrion_.Ventana());
    return false;
}

int ProcesarFacturacion::Ejercicio() const
{
    int ejercicio = int(text::val(Ini(kFacturacion, QStringLiteral("Ejercicio"), QStringLiteral("0"))));
    if (ejercicio == 0)
        ejercicio = ui::today().year();
    return ejercicio >= 1000 && ejercicio <= 9999 ? ejercicio : 0;
}

bool ProcesarFacturacion::Confirmado()
{
    // Only a run that can be saved asks.
    if (entrada_.EsPrefacturacion || entrada_.salida == SalidaFacturacion::Pantalla)
        return true;
    const auto continuar = [&](const QString &texto) {
        return ui::MsgBox(texto + QStringLiteral("\r¿Desea continuar?"), ui::vbYesNo | ui::vbExclamation, kFacturacion,
                          anfitrion_.Ventana())
               == ui::vbYes;
    };
    // The issuer every invoice prints.
    const bool sinNombre = text::trim(Ini(kFacturacion, QStringLiteral("Ordenante"))).isEmpty();
    const bool sinCif = text::trim(Ini(kFacturacion, QStringLiteral("CIFOrdenante"))).isEmpty();
    if (sinNombre || sinCif) {
        const QString falta =
            sinNombre && sinCif
                ? QStringLiteral("faltan el nombre y el N.I.F. del despacho (\"Ordenante\" y \"N.I.F. del ordenante\"): "
                                 "las facturas saldrán sin los datos del emisor.")
            : sinNombre ? QStringLiteral("falta el nombre del despacho (\"Ordenante\"): las facturas saldrán sin él.")
                        : QStringLiteral("falta el N.I.F. del despacho (\"N.I.F. del ordenante\"): las facturas "
                                         "saldrán sin él.");
        if (!continuar(QStringLiteral("En los parámetros de configuración ") + falta))
            return false;
    }
    // The fees of the month billed already to some of the clients.
    const int ejercicio = Ejercicio();
    if (entrada_.Combo1 == QLatin1String("Ninguno") || ejercicio == 0)
        return true;
    const auto [desde, hasta] = limitesClientes(entrada_);
    const QString albaranes = QStringLiteral("Albaranes") + QString::number(ejercicio);
    if (!BdPrincipal.hasTable(albaranes))
        return true;
    std::set<qint64> facturados;
    for (const db::Row &f : BdPrincipal.query(
             QStringLiteral("SELECT DISTINCT A.IdCliente FROM MESESDEVENGADOS AS M INNER JOIN ") + db::quoteName(albaranes)
                 + QStringLiteral(" AS A ON A.IdAlbaran = M.IdAlbaran WHERE M.Ejercicio = ? AND M.Mes = ? "
                                  "AND A.Tipo = 'H' AND A.Facturado <> 0 AND A.IdCliente >= ? AND A.IdCliente <= ?"),
             {ejercicio, entrada_.Combo1, desde, hasta}))
        facturados.insert(f.integer(0));
    if (facturados.empty())
        return true;
    DevengoHonorarios devengo(BdPrincipal, albaranes, entrada_.Combo1, Ini(kFacturacion, QStringLiteral("Trimestral")),
                              Ini(kFacturacion, QStringLiteral("Semestral")), ui::today());
    int repetidos = 0;
    for (qint64 cliente : devengo.ClientesConHonorarios(desde, hasta))
        repetidos += int(facturados.count(cliente));
    if (repetidos == 0)
        return true;
    return continuar(QStringLiteral("Los honorarios de %1 de %2 ya se facturaron a %3 de los clientes seleccionados: si "
                                    "continúa, %4 de nuevo.")
                         .arg(entrada_.Combo1)
                         .arg(ejercicio)
                         .arg(repetidos)
                         .arg(repetidos == 1 ? QStringLiteral("se le facturarán") : QStringLiteral("se les facturarán")));
}

void ProcesarFacturacion::CompletarAnteriores()
{
    CompletarFicherosPendientes(anfitrion_.Ventana(), &anfitrion_);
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
    e.carpetaEFacturas = rutaEn(CarpetaDeDatos(), QStringLiteral("E-Facturas") + anio);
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
        e.carpetaCopias = rutaEn(CarpetaDeDatos(), QStringLiteral("Facturas") + anio);
        crearCarpeta(e.carpetaCopias);
    }

    // Files a killed run left before it placed them; the write lock held, no other run is
    // writing them now.
    const QStringList debidos = FicherosPendientes(BdPrincipal, CarpetaDeDatos()).TemporalesPendientes();
    for (const QString &carpeta : {e.carpetaEFacturas, e.carpetaCopias, rutaEn(CarpetaDeDatos(), TablaFacturas),
                                   rutaEn(rutaEn(CarpetaDeDatos(), QStringLiteral("FacturasPorEmail")), anio)})
        if (!carpeta.isEmpty())
            BorrarTemporalesDeProceso(carpeta, debidos);

    // 8. The report rows of the last run go, outside the transaction. The file is rebuilt at
    // every settings load, so it need not survive a crash of the system.
    e.temporal = db::Database::open(fs::programFile(QStringLiteral("TEMPORAL.MDB")));
    e.temporal.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    e.temporal.query(QStringLiteral("PRAGMA journal_mode = PERSIST"));
    e.temporal.execute(QStringLiteral("DELETE FROM INFORMES"));
    anfitrion_.Punto(PuntoFacturacion::Iniciado);

    e.espera.emplace();

    // 10. Rates and the first number, read as the number their text starts with.
    // A missing VAT setting is the rate the settings window shows for it.
    const auto tipo = [&](const char *clave, const QString &defecto) {
        return db::Money::fromDouble(text::val(Ini(kFacturacion, QString::fromLatin1(clave), defecto)));
    };
    tipoIva_ = tipo("TipoIVA", kTipoIVAPorDefecto);
    tipoIrpf_ = tipo("TipoIRPF", QStringLiteral("0"));

    // 11. Client bounds.
    std::tie(e.desde, e.hasta) = limitesClientes(entrada_);

    // 12. Work tables, the working year's delivery notes, the fees of the month.
    CargarMeses();
    BdPrincipal.execute(QStringLiteral("DELETE FROM FACTURAS"));
    BdPrincipal.execute(QStringLiteral("DELETE FROM ") + db::quoteName(esquema::Facturacion));
    const int ejercicio = Ejercicio();
    if (ejercicio == 0)
        throw ErrorProceso(13, QStringLiteral("El ejercicio de trabajo no es un año de cuatro cifras"));
    e.ejercicio = ejercicio;
    e.tablaAlbaranesAnterior = TablaAlbaranes;
    TablaAlbaranes = QStringLiteral("Albaranes") + QString::number(ejercicio);
    e.hoy = ui::today();
    if (entrada_.Combo1 != QLatin1String("Ninguno")) {
        e.ultimoAlbaran = BdPrincipal.scalar(QStringLiteral("SELECT MAX(IdAlbaran) FROM ") + db::quoteName(TablaAlbaranes))
                              .toInteger();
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
            + kSeleccion + QStringLiteral(" GROUP BY A.IdCliente, C.Remesa, C.SinIVA, C.SinIRPF ORDER BY A.IdCliente"),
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
        r.sinRetencion = f.logical(4);
        r.sinIva = f.logical(5);
        r.SumaSuplidos = db::Money::fromUnits(f.integer(6));
        resumen_.push_back(r);
    }

    e.miNombre = Ini(kFacturacion, QStringLiteral("Ordenante"));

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

bool ProcesarFacturacion::NumeracionAdmitida()
{
    Estado &e = *estado_;
    if (resumen_.empty())
        return true;
    // The first number: the number its text starts with, halves to even.
    const auto primero = text::toInt32(text::val(entrada_.Text[4]));
    const auto rechazar = [&](const QString &texto) {
        e.transaccion.reset();
        fin_ = Fin::Rechazado;
        e.espera.reset();
        ui::MsgBox(texto, ui::vbExclamation, kFacturacion, anfitrion_.Ventana());
        return false;
    };
    if (!primero || *primero < 1)
        return rechazar(QStringLiteral("El número de la primera factura (\"%1\") no es válido: ha de ser un "
                                       "número entero de 1 en adelante.")
                            .arg(text::trim(entrada_.Text[4])));
    const qint64 ultimo = qint64(*primero) + qint64(resumen_.size()) - 1;
    if (ultimo > INT32_MAX)
        return rechazar(QStringLiteral("Las %1 facturas del proceso no caben en la numeración: la última "
                                       "pasaría de 2147483647.")
                            .arg(resumen_.size()));
    e.numero = *primero;
    e.serie = SerieGrabada(entrada_.Text[7]);
    // Numbers of the run taken already in its series (trailing blanks disregarded).
    const db::Value ocupado = BdPrincipal.scalar(
        QStringLiteral("SELECT MIN(IdFactura) FROM ") + db::quoteName(TablaFacturas)
            + QStringLiteral(" WHERE IdFactura >= ? AND IdFactura <= ? "
                             "AND COALESCE(RTRIM(Serie), '') = ? COLLATE NOCASE"),
        {*primero, ultimo, text::trimRight(e.serie)});
    if (!ocupado.isNull()) {
        const QString serie = text::trim(e.serie);
        return rechazar(QStringLiteral("La factura %1 %2 ya existe. Cambie el número de la primera factura.")
                            .arg(ocupado.toInteger())
                            .arg(serie.isEmpty() ? QStringLiteral("sin serie")
                                                 : QStringLiteral("de la serie ") + serie));
    }
    bool valida = false;
    const auto fecha = text::toDate(ValidarFecha(entrada_.Text[5], false, valida));
    if (!valida || !fecha)
        throw ErrorProceso(13, QStringLiteral("No coinciden los tipos: la fecha de factura no es válida"));
    e.fechaFactura = *fecha;
    return true;
}

void ProcesarFacturacion::Facturar()
{
    Estado &e = *estado_;
    if (resumen_.empty())
        return;
    // The payments on account pending and the work table, each read once: neither table is
    // indexed by client, so the rows are then marked by their keys.
    for (const db::Row &f : BdPrincipal.query(
             QStringLiteral("SELECT IdEntrega, idCliente, Importe FROM ENTREGASACUENTA WHERE Facturado = 0"))) {
        Entregas &entregas = e.entregas[f.integer(1)];
        const db::Value &importe = f.value(2);
        if (importe.type() == db::Value::Type::Integer || importe.type() == db::Value::Type::Real)
            entregas.total += importe.toMoney();
        entregas.claves.push_back(f.integer(0));
    }
    std::unordered_map<qint64, std::vector<LineaFactura>> lineas;
    for (const db::Row &f : BdPrincipal.query(
             QStringLiteral("SELECT IdAlbaran, IdCliente, Fecha, Texto, Importe, Suplido, Tipo, ORDEN FROM ")
             + db::quoteName(esquema::Facturacion) + QStringLiteral(" ORDER BY IdAlbaran"))) {
        LineaFactura l;
        l.IdAlbaran = f.integer(0);
        l.Fecha = f.date(2);
        l.Texto = f.text(3);
        if (!f.isNull(4))
            l.Importe = f.money(4);
        l.Suplido = f.logical(5);
        if (!f.isNull(6))
            l.Tipo = f.text(6);
        if (!f.isNull(7))
            l.ORDEN = f.text(7);
        lineas[f.integer(1)].push_back(std::move(l));
    }
    e.sqlFactura = QStringLiteral("INSERT INTO ") + db::quoteName(TablaFacturas)
                   + QStringLiteral(" (IdFactura, Fecha, IdCliente, Base, Suplido, TipoIVA, IVA, TipoIRPF, IRPF, ")
                   + db::quoteName(esquema::Liquido)
                   + QStringLiteral(", Albaranes, Devuelta, Remesa, ACuenta, Serie) "
                                    "VALUES (?,?,?,?,?,?,?,?,?,?,?,0,?,?,?)");
    e.sqlMarcaTrabajo = QStringLiteral("UPDATE ") + db::quoteName(esquema::Facturacion)
                        + QStringLiteral(" SET Facturado = -1, IdFactura = ?, ORDEN = ? WHERE IdAlbaran = ?");
    e.sqlMarcaAlbaran = QStringLiteral("UPDATE ") + db::quoteName(TablaAlbaranes)
                        + QStringLiteral(" SET Facturado = -1, IdFactura = ? WHERE IdAlbaran = ?");
    e.plantilla = PlantillaFacturaDeIni(ArchivoIni());
    e.contador = 0;
    e.copiaPorFactura = entrada_.chkFichero && !entrada_.EsPrefacturacion
                        && entrada_.salida == SalidaFacturacion::Impresora && e.unoPorFactura;
    // A run that may be saved keeps in its transaction what its files are made of.
    if (!entrada_.EsPrefacturacion && entrada_.salida != SalidaFacturacion::Pantalla)
        e.proceso = FicherosPendientes(BdPrincipal, CarpetaDeDatos()).NuevoProceso();
    std::optional<db::Transaction> filas;
    if (!e.copiaPorFactura)
        filas.emplace(e.temporal);
    try {
        for (const FilaResumen &fila : resumen_) {
            FacturarCliente(fila, std::move(lineas[fila.IdCliente]));
            anfitrion_.Punto(PuntoFacturacion::FacturaHecha);
            if (e.copiaPorFactura) {
                CopiaFactura(facturas_.back());
                anfitrion_.Punto(PuntoFacturacion::CopiaEscrita);
            }
            if (entrada_.salida == SalidaFacturacion::EFactura) {
                EFactura(facturas_.back());
                anfitrion_.Punto(PuntoFacturacion::EFacturaEscrita);
            }
            if (e.proceso)
                AnotarFicheros(facturas_.back());
            ++e.numero;
            ++e.contador;
            anfitrion_.AvanzarProgreso(e.contador);
        }
    } catch (...) {
        // The rows of the invoices made before a failure stay.
        if (filas)
            filas->commit();
        throw;
    }
    if (filas)
        filas->commit();
    // The month whose fees the run billed, on each fee line it wrote and invoiced.
    if (e.proceso && entrada_.Combo1 != QLatin1String("Ninguno"))
        BdPrincipal.execute(QStringLiteral("INSERT INTO MESESDEVENGADOS (Ejercicio, IdAlbaran, Mes) SELECT ?, IdAlbaran, ? "
                                           "FROM ")
                                + db::quoteName(esquema::Facturacion)
                                + QStringLiteral(" WHERE Tipo = 'H' AND Facturado <> 0 AND IdAlbaran > ?"),
                            {e.ejercicio, entrada_.Combo1, e.ultimoAlbaran});
}

void ProcesarFacturacion::AnotarFichero(ClaseFichero clase, const QString &definitivo, const FacturaProceso &factura)
{
    Estado &e = *estado_;
    FicheroPendiente f;
    f.clase = clase;
    f.fichero = QDir(CarpetaDeDatos()).relativeFilePath(definitivo);
    f.tablaFacturas = TablaFacturas;
    f.idFactura = factura.numero;
    f.serie = text::trim(entrada_.Text[7]);
    f.idCliente = factura.IdCliente;
    f.plantilla = e.plantilla;
    f.despacho = NombreDespacho;
    FicherosPendientes(BdPrincipal, CarpetaDeDatos()).Anotar(*e.proceso, f);
}

void ProcesarFacturacion::AnotarFicheros(const FacturaProceso &factura)
{
    Estado &e = *estado_;
    if (factura.porEmail) {
        const QString carpeta = rutaEn(rutaEn(CarpetaDeDatos(), QStringLiteral("FacturasPorEmail")),
                                       text::formatDate(e.fechaFactura, u"yyyy"));
        AnotarFichero(ClaseFichero::Correo,
                      QDir(carpeta).filePath(NombreFacturaEmail(factura.IdCliente, e.fechaFactura, factura.numero)),
                      factura);
    }
    // The archive of the working year, whatever the year of the invoice date.
    const QString nombre =
        NombreImagenFactura(entrada_.Text[7], factura.numero, e.fechaFactura, factura.cif, factura.nombre);
    const QString definitivo = QDir(rutaEn(CarpetaDeDatos(), TablaFacturas)).filePath(nombre);
    if (fs::isPlainFileName(nombre))
        AnotarFichero(ClaseFichero::Imagen, definitivo, factura);
    else
        e.fallosArchivo << definitivo + QStringLiteral(": no es un nombre de fichero válido");
}

void ProcesarFacturacion::FacturarCliente(const FilaResumen &fila, std::vector<LineaFactura> lineas)
{
    Estado &e = *estado_;
    FacturaProceso factura;
    factura.numero = e.numero;
    factura.IdCliente = fila.IdCliente;

    // Amounts; the client's pending payments on account are deducted and marked.
    const Entregas &entregas = e.entregas[fila.IdCliente];
    for (qint64 clave : entregas.claves)
        BdPrincipal.execute(QStringLiteral("UPDATE ENTREGASACUENTA SET Facturado = -1 WHERE IdEntrega = ?"), {clave});
    // "Sin IVA" is kept in SinIRPF and "Sin retención" in SinIVA.
    factura.importes = CalcularImportes(fila.SumaDeImporte, fila.SumaSuplidos, entregas.total,
                                        fila.sinIva ? db::Money() : tipoIva_,
                                        fila.sinRetencion ? db::Money() : tipoIrpf_, e.fechaFactura.year());
    const ImportesFactura &i = factura.importes;

    // The invoice row.
    BdPrincipal.execute(e.sqlFactura,
                        {factura.numero, e.fechaFactura, fila.IdCliente, i.Base, i.SumaSuplidos, i.TipoIVA, i.IVA,
                         i.TipoIRPF, i.IRPF, i.Liquido, fila.CuentaAlbaranes,
                         text::toInt16(text::val(fila.Remesa)).value_or(0), i.EntregasACuenta, e.serie});

    // The invoiced marks, by key; hand-written lines get their date as their order.
    for (LineaFactura &l : lineas) {
        if (text::trim(l.Tipo.value_or(QString())).isEmpty())
            l.ORDEN = text::formatDate(l.Fecha, u"yyyymmdd");
        BdPrincipal.execute(e.sqlMarcaTrabajo,
                            {factura.numero, l.ORDEN ? db::Value(*l.ORDEN) : db::Value(), l.IdAlbaran});
        BdPrincipal.execute(e.sqlMarcaAlbaran, {factura.numero, l.IdAlbaran});
    }

    static const QString sqlCliente =
        QStringLiteral("SELECT nombre, \"Dirección\", Ciudad, \"CódPostal\", Provincia, CIF, Banco, AGENCIA, "
                       "CCC, Girar, chkFacturaPorEmail FROM CLIENTES WHERE IdCliente = ?");
    const db::RecordSet cliente = BdPrincipal.query(sqlCliente, {fila.IdCliente});
    const db::Row *c = cliente.isEmpty() ? nullptr : &cliente.first();
    if (c) {
        factura.existeCliente = true;
        factura.nombre = c->text(0);
        factura.cif = c->text(5);
        factura.cifNulo = c->isNull(5);
        factura.girar = c->logical(9);
        factura.porEmail = c->logical(10);
    }
    factura.lineas = lineas;
    ordenarLineas(lineas, honorariosPrimero_);
    FilasInforme(factura, lineas, c);
    facturas_.push_back(std::move(factura));
}

void ProcesarFacturacion::FilasInforme(const FacturaProceso &factura, const std::vector<LineaFactura> &lineas,
                                       const db::Row *c)
{
    Estado &e = *estado_;
    const auto campo = [c](int i) { return c ? c->text(i) : QString(); };
    const QString cuenta = codigoBanco(campo(6), 4) + u'-' + codigoBanco(campo(7), 4) + u'-'
                           + codigoBanco(campo(8), 2) + QStringLiteral("-**********");
    const QString formaPago = factura.girar ? QStringLiteral("CARGO EN CUENTA ") + cuenta
                                            : QStringLiteral("CHEQUE NOMINATIVO/PAGARÉ");
    const ImportesFactura &i = factura.importes;
    static const QString insercion = QStringLiteral("INSERT INTO INFORMES (") + kColumnasFilaInforme
                                     + QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    std::optional<FicherosPendientes> pendientes;
    if (e.proceso)
        pendientes.emplace(BdPrincipal, CarpetaDeDatos());
    // When a PDF copy of each invoice is made, the invoice's rows are stored before it;
    // otherwise all of them at the end of the invoices.
    std::optional<db::Transaction> filas;
    if (e.copiaPorFactura)
        filas.emplace(e.temporal);
    bool primera = true;
    for (const LineaFactura &l : lineas) {
        const db::Params valores{
            primera ? QStringLiteral("PRINCIPAL") : QStringLiteral("SECUNDARIO"), factura.numero, entrada_.Text[5],
            entrada_.Combo1, seisCifras(factura.IdCliente), campo(0), campo(1), campo(2), campo(3), campo(4),
            text::trim(campo(5)), cuenta, formaPago, e.miNombre, e.cifOrdenante, i.EntregasACuenta,
            i.SumaSuplidos.abs(), i.Base, i.TipoIVA.toDouble(), i.IVA, i.TipoIRPF.toDouble(), i.IRPF, i.Liquido,
            text::formatDate(l.Fecha, u"yyyymmdd"), text::formatDate(l.Fecha, text::kShortDate), l.Texto,
            l.Importe ? db::Value(*l.Importe) : db::Value(), l.Suplido ? db::Money(-1) : db::Money(),
            factura.porEmail ? QStringLiteral("EMAIL") : QStringLiteral("PAPEL"), e.serie};
        e.temporal.execute(insercion, valores);
        if (pendientes)
            pendientes->AnotarFilaInforme(*e.proceso, valores);
        primera = false;
    }
    if (filas)
        filas->commit();
}

void ProcesarFacturacion::PeticionFacturas(const QString &sql, qint32 modo)
{
    InformeTitulo = kFacturacion;
    InformeSubtitulo = QStringLiteral("Relación de facturas ordenados por código.");
    InformeBaseDatos = fs::programFile(QStringLiteral("TEMPORAL.MDB"));
    InformeSQL = sql;
    InformeFichero = estado_->plantilla;
    InformeCarpeta.clear();
    InformeModo = modo;
}

void ProcesarFacturacion::CopiaFactura(const FacturaProceso &factura)
{
    Estado &e = *estado_;
    // The copy is placed, over an older one of the same name, only when the run is saved.
    const QString definitivo = rutaEn(e.carpetaCopias, NombreCopiaFactura(factura.numero));
    PeticionFacturas(QStringLiteral("SELECT * FROM INFORMES WHERE NUMEROFACTURA=") + QString::number(factura.numero),
                     ModoPdf);
    InformeFicheroExportacion = e.ficheros.Temporal(definitivo);
    try {
        informes_.Solicitar();
    } catch (...) {
        e.ficheros.Olvidar(definitivo);
        e.fallosSalida << QStringLiteral("Copia %1: %2").arg(NombreCopiaFactura(factura.numero),
                                                             DescribirFallo(std::current_exception()).descripcion);
        return;
    }
    if (e.proceso)
        AnotarFichero(ClaseFichero::Copia, definitivo, factura);
}

void ProcesarFacturacion::EFactura(const FacturaProceso &factura)
{
    Estado &e = *estado_;
    if (!e.xml)
        e.xml.emplace();
    DatosEFactura d;
    d.numero = factura.numero;
    d.fecha = e.fechaFactura;
    d.importes = factura.importes;
    d.cifOrdenante = e.cifOrdenante;
    d.existeCliente = factura.existeCliente;
    if (!factura.cifNulo)
        d.cif = factura.cif;
    d.girar = factura.girar;
    d.lineas = factura.lineas;
    // Written under a temporary name: an earlier file of this number stays until the commit.
    const QString definitivo = rutaEn(e.carpetaEFacturas, NombreEFactura(factura.numero));
    GenerarEFactura(*e.xml, d, e.ficheros.Temporal(definitivo), fs::programFile(QStringLiteral("efactura.xsd")));
    if (e.proceso)
        AnotarFichero(ClaseFichero::EFactura, definitivo, factura);
}

void ProcesarFacturacion::SalidaFacturas()
{
    Estado &e = *estado_;
    const bool impresora = entrada_.salida == SalidaFacturacion::Impresora;
    PeticionFacturas(QString(), impresora ? ModoImpresora : ModoPantalla);
    // A failing output does not stop the run: the user hears of it before the question.
    const auto intentar = [&](const QString &que, const std::function<void()> &paso) {
        try {
            paso();
        } catch (...) {
            const Fallo f = DescribirFallo(std::current_exception());
            e.fallosSalida << que + QStringLiteral(": ")
                                  + (f.numero == 20513 ? TextoErrorProceso(f) : f.descripcion);
        }
    };
    if (!impresora) {
        intentar(QStringLiteral("Presentación de las facturas"), [&] { informes_.Solicitar(); });
        return;
    }
    const auto leidas = text::toInt16(text::val(entrada_.Text[6]));
    if (!leidas) {
        e.fallosSalida << QStringLiteral("Número de copias \"%1\": no es un número de copias").arg(entrada_.Text[6]);
        return;
    }
    // Two copies or more: every invoice once, then the paper ones the rest of the times;
    // one copy: the paper ones; none (or fewer): nothing.
    const int copias = *leidas;
    const int completas = copias >= 2 ? 1 : 0;
    for (int i = 0; i < completas; ++i)
        intentar(QStringLiteral("Impresión de las facturas"), [&] { informes_.Solicitar(); });
    if (copias - completas > 0) {
        const QString papel = QStringLiteral("SELECT * FROM INFORMES WHERE CONTROL1 = 'PAPEL'");
        InformeSQL = papel;
        bool hayPapel = false;
        intentar(QStringLiteral("Impresión de las facturas en papel"), [&] {
            db::Database t = db::Database::open(fs::programFile(QStringLiteral("TEMPORAL.MDB")), db::OpenMode::ReadOnly);
            hayPapel = t.scalar(QStringLiteral("SELECT COUNT(*) FROM INFORMES WHERE CONTROL1 = 'PAPEL'")).toInteger() > 0;
        });
        for (int i = 0; hayPapel && i < copias - completas; ++i)
            intentar(QStringLiteral("Impresión de las facturas en papel"), [&] {
                InformeSQL = papel;
                informes_.Solicitar();
            });
    }
    InformeSQL.clear();
}

void ProcesarFacturacion::InformePrefacturacion()
{
    InformeTitulo = QStringLiteral("Prefacturación");
    InformeSubtitulo = entrada_.Combo1 == QLatin1String("Ninguno")
                           ? QStringLiteral("Informe previo de facturación de albaranes pendientes de facturar")
                           : QStringLiteral("Informe previo de facturación del mes de ") + entrada_.Combo1;
    InformeBaseDatos = fs::programFile(QStringLiteral("TEMPORAL.MDB"));
    InformeSQL.clear();
    InformeFichero = QStringLiteral("9Fac0016.rpt");
    InformeCarpeta.clear();
    InformeModo = ModoPantalla;
    informes_.Solicitar();
}

void ProcesarFacturacion::Completar()
{
    Estado &e = *estado_;
    e.temporal.close();
    anfitrion_.AvanzarProgreso(int(resumen_.size()) + 1);
    e.plantilla = PlantillaFacturaDeIni(ArchivoIni());
    // A preview with nothing to bill says so instead of showing an empty page.
    if ((entrada_.EsPrefacturacion || entrada_.salida == SalidaFacturacion::Pantalla) && facturas_.empty()) {
        e.espera.reset();
        ui::MsgBox(QStringLiteral("No hay nada que facturar con los datos indicados."), ui::vbInformation,
                   kFacturacion, anfitrion_.Ventana());
        Deshacer();
        fin_ = entrada_.EsPrefacturacion ? Fin::Prefacturacion : Fin::Pantalla;
        return;
    }
    if (entrada_.EsPrefacturacion) {
        InformePrefacturacion();
        Deshacer();
        fin_ = Fin::Prefacturacion;
        return;
    }
    SalidaFacturas();
    anfitrion_.Punto(PuntoFacturacion::SalidaHecha);
    e.espera.reset();
    if (!e.fallosSalida.isEmpty())
        ui::MsgBox(QStringLiteral("No se pudo completar la salida de las facturas:\r") + e.fallosSalida.join(u'\r'),
                   ui::vbExclamation, kFacturacion, anfitrion_.Ventana());
    if (entrada_.salida == SalidaFacturacion::Pantalla) {
        Deshacer();
        fin_ = Fin::Pantalla;
        return;
    }
    if (ui::MsgBox(QStringLiteral("El proceso va a proceder a actualizar los ficheros\r"
                                  "Grabará las nuevas facturas y marcará los albaranes como facturados"),
                   ui::vbOKCancel | ui::vbInformation, kFacturacion, anfitrion_.Ventana())
        != ui::vbOK) {
        Deshacer();
        fin_ = Fin::Cancelado;
        return;
    }
    if (!Grabar())
        return;
    // Saved: the files the database keeps owed are the run's to write now; one that fails
    // does not stop the others, and the commit stands.
    e.ficheros.Soltar();
    // The hand-off folder of the invoice date's year and the archive of the working year are
    // there after a saved run, with files or without.
    QDir().mkpath(rutaEn(rutaEn(CarpetaDeDatos(), QStringLiteral("FacturasPorEmail")),
                         text::formatDate(e.fechaFactura, u"yyyy")));
    QDir().mkpath(rutaEn(CarpetaDeDatos(), TablaFacturas));
    FicherosPendientes::Resultado r;
    if (e.proceso)
        r = FicherosPendientes(BdPrincipal, CarpetaDeDatos()).Completar(anfitrion_, *e.proceso);
    const QStringList fallos = e.fallosArchivo + r.fallos;
    anfitrion_.Punto(PuntoFacturacion::Terminado);
    if (fallos.isEmpty())
        ui::MsgBox(QStringLiteral("Proceso concluido"), ui::vbInformation, QStringLiteral("Aviso"),
                   anfitrion_.Ventana());
    else
        ui::MsgBox(QStringLiteral("Las facturas se han grabado, pero no se pudieron escribir estos ficheros:\r")
                       + fallos.join(u'\r')
                       + (r.quedanPendientes ? QStringLiteral("\rSe intentará de nuevo al abrir el programa o en la "
                                                              "próxima facturación.")
                                             : QString()),
                   ui::vbExclamation, kFacturacion, anfitrion_.Ventana());
}

bool ProcesarFacturacion::Grabar()
{
    Estado &e = *estado_;
    anfitrion_.Punto(PuntoFacturacion::AntesDeGrabar);
    try {
        e.transaccion->commit();
    } catch (...) {
        Deshacer();
        fin_ = Fin::Error;
        MostrarError(std::current_exception());
        return false;
    }
    e.transaccion.reset();
    fin_ = Fin::Grabado;
    anfitrion_.Punto(PuntoFacturacion::Grabado);
    return true;
}

void ProcesarFacturacion::Deshacer()
{
    estado_->transaccion.reset();
    estado_->ficheros.Descartar();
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
