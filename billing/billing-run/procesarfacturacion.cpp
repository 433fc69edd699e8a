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
#include <map>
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

// What a run writes to the main database once confirmed, computed before.
struct EscrituraFactura {
    std::vector<qint64> entregas; // the payments on account it deducts
    int cuentaAlbaranes = 0;
    QString remesa;
};

struct ProcesarFacturacion::Estado {
    // The write phase's transaction: from the confirmation to the commit.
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
    qint32 primerNumero = 0;
    QString serie; // the stored form
    QString miNombre;
    int contador = 0;
    bool copiaPorFactura = false; // a PDF copy of each invoice, made from its rows
    QString plantilla; // the invoice template's file name
    std::optional<ClsXML> xml; // the electronic invoices' document, kept for the whole run
    // The files written before the commit, and what failed of the output.
    FicherosProceso ficheros{CarpetaDeDatos()};
    QStringList fallosSalida;
    // A run that can be saved: its number among those whose files the database keeps owed
    // (given when it writes), and the files it cannot name.
    bool guardable = false;
    std::optional<qint64> proceso;
    QStringList fallosArchivo;
    int ejercicio = 0;
    qint64 ultimoAlbaran = 0; // the highest key of the delivery notes before the fee accrual
    // The statements written once for every invoice of the run.
    QString sqlFactura, sqlMarcaTrabajo, sqlMarcaAlbaran;
    std::unordered_map<qint64, Entregas> entregas;
    // What the run read and computed, to be written once confirmed: the stored notes it took
    // (kColumnasAlbaran, by key) and the payments on account it saw pending (key, client,
    // amount), to be found as they were; the fee lines, which take the keys from
    // `primeraProvisional` on until they are written; each invoice's rows; the report rows
    // and the files the saved run owes.
    std::unordered_map<qint64, db::Row> tomados;
    std::unordered_map<qint64, db::Row> pendientes;
    std::unique_ptr<DevengoHonorarios> devengo;
    DevengoHonorarios::Calculo honorarios;
    qint64 primeraProvisional = 0;
    std::vector<EscrituraFactura> escrituras;
    std::vector<db::Params> filasInforme;
    std::vector<FicheroPendiente> anotados;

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
    // Line order: fee lines first when the setting is 1; what is no number counts as 0.
    honorariosPrimero_ =
        text::toDouble(Ini(QStringLiteral("PRIMERAIMPRESION"), QStringLiteral("HONORARIOS"),
                           QStringLiteral("0")))
            .value_or(0)
        == 1;

    // Nothing is written to the main database until the run is confirmed: no other
    // workstation waits for it meanwhile.
    e.unoPorFactura = entrada_.Option5;
    anfitrion_.EnfocarCerrar();
    e.cifOrdenante = Ini(kFacturacion, QStringLiteral("CIFOrdenante"));

    // The electronic-invoice and archive folders of the invoice date's year.
    bool valida = false;
    const QString anio = ValidarFecha(entrada_.Text[5], false, valida).right(4);
    e.carpetaEFacturas = rutaEn(CarpetaDeDatos(), QStringLiteral("E-Facturas") + anio);
    crearCarpeta(e.carpetaEFacturas);
    if (entrada_.salida == SalidaFacturacion::EFactura
        && !QFileInfo(fs::programFile(QStringLiteral("efactura.xsd"))).isFile()) {
        fin_ = Fin::SinEsquema;
        ui::MsgBox(QStringLiteral("No se pueden crear e-facturas, no existe el esquema"),
                   ui::vbInformation, QStringLiteral("Aviso"), anfitrion_.Ventana());
        return;
    }
    if (entrada_.chkFichero) {
        e.carpetaCopias = rutaEn(CarpetaDeDatos(), QStringLiteral("Facturas") + anio);
        crearCarpeta(e.carpetaCopias);
    }

    // Files a killed run left before it placed them, with the write lock held for a moment;
    // when another workstation has it now, the run's own writing does it.
    try {
        db::Transaction momento(BdPrincipal);
        BorrarRestos();
        momento.commit();
    } catch (const db::Error &) {
    }

    // The report rows of the last run go, outside the transaction. The file is rebuilt at
    // every settings load, so it need not survive a crash of the system.
    e.temporal = db::Database::open(fs::programFile(QStringLiteral("TEMPORAL.MDB")));
    e.temporal.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    e.temporal.query(QStringLiteral("PRAGMA journal_mode = PERSIST"));
    e.temporal.execute(QStringLiteral("DELETE FROM INFORMES"));
    anfitrion_.Punto(PuntoFacturacion::Iniciado);

    e.espera.emplace();

    // Rates and the first number, read as the number their text starts with.
    // A missing VAT setting is the rate the settings window shows for it.
    const auto tipo = [&](const char *clave, const QString &defecto) {
        return db::Money::fromDouble(text::val(Ini(kFacturacion, QString::fromLatin1(clave), defecto)));
    };
    tipoIva_ = tipo("TipoIVA", kTipoIVAPorDefecto);
    tipoIrpf_ = tipo("TipoIRPF", QStringLiteral("0"));

    // The first and last client code of the run (all clients, or the block typed).
    std::tie(e.desde, e.hasta) = limitesClientes(entrada_);

    // The working year's delivery notes, the fees of the month (the work tables are
    // emptied when the run writes).
    const int ejercicio = Ejercicio();
    if (ejercicio == 0)
        throw ErrorProceso(13, QStringLiteral("El ejercicio de trabajo no es un año de cuatro cifras"));
    e.ejercicio = ejercicio;
    e.tablaAlbaranesAnterior = TablaAlbaranes;
    TablaAlbaranes = QStringLiteral("Albaranes") + QString::number(ejercicio);
    e.hoy = ui::today();
    e.ultimoAlbaran = BdPrincipal.scalar(QStringLiteral("SELECT MAX(IdAlbaran) FROM ") + db::quoteName(TablaAlbaranes))
                          .toInteger();
    e.primeraProvisional = e.ultimoAlbaran + 1;
    if (entrada_.Combo1 != QLatin1String("Ninguno")) {
        e.devengo = std::make_unique<DevengoHonorarios>(BdPrincipal, TablaAlbaranes, entrada_.Combo1,
                                                        Ini(kFacturacion, QStringLiteral("Trimestral")),
                                                        Ini(kFacturacion, QStringLiteral("Semestral")), e.hoy);
        e.honorarios = e.devengo->Calcular(e.desde, e.hasta);
    }

    // The range of delivery-note dates, when the run takes the notes between two dates.
    if (!entrada_.Option3) {
        e.fechaDesde = fechaDeCampo(entrada_.Text[2], kPrimerDia);
        e.fechaHasta = fechaDeCampo(entrada_.Text[3], kUltimoDia);
    }

    // One row per client, in client order: the stored notes the selection takes, summed
    // by the database, with the fee lines of the month.
    const QString albaranes = db::quoteName(TablaAlbaranes);
    const db::RecordSet resumen = BdPrincipal.query(
        QStringLiteral("SELECT A.IdCliente, SUM(CAST(round(A.Importe * 10000) AS BIGINT)), COUNT(*), "
                       "C.Remesa, C.SinIVA, C.SinIRPF, "
                       "SUM(CASE WHEN A.Suplido <> 0 THEN -CAST(round(A.Importe * 10000) AS BIGINT) "
                       "ELSE 0 END) "
                       "FROM ")
            + albaranes
            + QStringLiteral(" AS A INNER JOIN CLIENTES AS C ON C.IdCliente = A.IdCliente WHERE ")
            + kSeleccion + QStringLiteral(" GROUP BY A.IdCliente, C.Remesa, C.SinIVA, C.SinIRPF ORDER BY A.IdCliente"),
        e.seleccion());
    std::map<qint64, FilaResumen> porCliente;
    std::set<qint64> sinImporte;
    for (const db::Row &f : resumen) {
        FilaResumen r;
        r.IdCliente = f.integer(0);
        if (f.isNull(1))
            sinImporte.insert(r.IdCliente);
        else
            r.SumaDeImporte = db::Money::fromUnits(f.integer(1));
        r.CuentaAlbaranes = int(f.integer(2));
        r.Remesa = f.text(3);
        r.sinRetencion = f.logical(4);
        r.sinIva = f.logical(5);
        r.SumaSuplidos = db::Money::fromUnits(f.integer(6));
        porCliente.emplace(r.IdCliente, r);
    }
    for (const DevengoHonorarios::Linea &l : e.honorarios.lineas) {
        auto [it, nuevo] = porCliente.try_emplace(l.idCliente);
        FilaResumen &r = it->second;
        if (nuevo) {
            const db::RecordSet c = BdPrincipal.query(
                QStringLiteral("SELECT Remesa, SinIVA, SinIRPF FROM CLIENTES WHERE IdCliente = ?"), {l.idCliente});
            r.IdCliente = l.idCliente;
            if (!c.isEmpty()) {
                r.Remesa = c.first().text(0);
                r.sinRetencion = c.first().logical(1);
                r.sinIva = c.first().logical(2);
            }
        }
        sinImporte.erase(l.idCliente);
        r.SumaDeImporte += l.importe;
        ++r.CuentaAlbaranes;
        if (l.suplido)
            r.SumaSuplidos -= l.importe;
    }
    if (!sinImporte.empty())
        throw ErrorProceso(94, QStringLiteral("Uso no válido de Null"));
    resumen_.clear();
    for (const auto &[cliente, r] : porCliente)
        resumen_.push_back(r);

    e.miNombre = Ini(kFacturacion, QStringLiteral("Ordenante"));

    // The stored notes the selection takes, as they are now.
    if (!resumen_.empty()) {
        for (const db::Row &f : BdPrincipal.query(QStringLiteral("SELECT ") + kColumnasAlbaran + QStringLiteral(" FROM ")
                                                      + albaranes + QStringLiteral(" AS A WHERE ") + kSeleccion,
                                                  e.seleccion()))
            e.tomados.emplace(f.integer(0), f);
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
    e.primerNumero = *primero;
    e.serie = SerieGrabada(entrada_.Text[7]);
    if (const QString ocupado = NumeroOcupado(); !ocupado.isEmpty())
        return rechazar(ocupado + QStringLiteral(". Cambie el número de la primera factura."));
    bool valida = false;
    const auto fecha = text::toDate(ValidarFecha(entrada_.Text[5], false, valida));
    if (!valida || !fecha)
        throw ErrorProceso(13, QStringLiteral("No coinciden los tipos: la fecha de factura no es válida"));
    e.fechaFactura = *fecha;
    return true;
}

QString ProcesarFacturacion::NumeroOcupado() const
{
    const Estado &e = *estado_;
    if (resumen_.empty())
        return {};
    const qint64 primero = e.primerNumero;
    const qint64 ultimo = primero + qint64(resumen_.size()) - 1;
    // Numbers of the run taken already in its series (trailing blanks disregarded).
    const db::Value ocupado = BdPrincipal.scalar(
        QStringLiteral("SELECT MIN(IdFactura) FROM ") + db::quoteName(TablaFacturas)
            + QStringLiteral(" WHERE IdFactura >= ? AND IdFactura <= ? "
                             "AND COALESCE(RTRIM(Serie), '') = ? COLLATE NOCASE"),
        {primero, ultimo, text::trimRight(e.serie)});
    if (ocupado.isNull())
        return {};
    const QString serie = text::trim(e.serie);
    return QStringLiteral("La factura %1 %2 ya existe")
        .arg(ocupado.toInteger())
        .arg(serie.isEmpty() ? QStringLiteral("sin serie") : QStringLiteral("de la serie ") + serie);
}

void ProcesarFacturacion::Facturar()
{
    Estado &e = *estado_;
    if (resumen_.empty())
        return;
    // The payments on account pending, read once: the table is not indexed by client, so the
    // rows are then marked by their keys.
    for (const db::Row &f : BdPrincipal.query(
             QStringLiteral("SELECT IdEntrega, idCliente, Importe FROM ENTREGASACUENTA WHERE Facturado = 0"))) {
        Entregas &entregas = e.entregas[f.integer(1)];
        const db::Value &importe = f.value(2);
        if (importe.type() == db::Value::Type::Integer || importe.type() == db::Value::Type::Real)
            entregas.total += importe.toMoney();
        entregas.claves.push_back(f.integer(0));
        e.pendientes.emplace(f.integer(0), f);
    }
    // The lines of each client by key: the stored notes, then the fee lines of the month,
    // newer than any of them.
    std::unordered_map<qint64, std::vector<LineaFactura>> lineas;
    std::vector<qint64> claves;
    claves.reserve(e.tomados.size());
    for (const auto &[clave, fila] : e.tomados)
        claves.push_back(clave);
    std::sort(claves.begin(), claves.end());
    for (qint64 clave : claves) {
        const db::Row &f = e.tomados.at(clave);
        LineaFactura l;
        l.IdAlbaran = clave;
        l.Fecha = f.date(2);
        l.Texto = f.text(3);
        if (!f.isNull(4))
            l.Importe = f.money(4);
        l.Suplido = f.logical(5);
        if (!f.isNull(8))
            l.Tipo = f.text(8);
        if (!f.isNull(9))
            l.ORDEN = f.text(9);
        lineas[f.integer(1)].push_back(std::move(l));
    }
    for (size_t i = 0; i < e.honorarios.lineas.size(); ++i) {
        const DevengoHonorarios::Linea &h = e.honorarios.lineas[i];
        LineaFactura l;
        l.IdAlbaran = e.primeraProvisional + qint64(i);
        l.Fecha = e.hoy;
        l.Texto = h.texto;
        l.Importe = h.importe;
        l.Suplido = h.suplido;
        l.Tipo = QStringLiteral("H");
        l.ORDEN = h.orden;
        lineas[h.idCliente].push_back(std::move(l));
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
    e.guardable = !entrada_.EsPrefacturacion && entrada_.salida != SalidaFacturacion::Pantalla;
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
            if (e.guardable)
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
    e.anotados.push_back(std::move(f));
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

    // Amounts; the client's pending payments on account are deducted (and marked when the
    // run writes).
    const Entregas &entregas = e.entregas[fila.IdCliente];
    // "Sin IVA" is kept in SinIRPF and "Sin retención" in SinIVA.
    factura.importes = CalcularImportes(fila.SumaDeImporte, fila.SumaSuplidos, entregas.total,
                                        fila.sinIva ? db::Money() : tipoIva_,
                                        fila.sinRetencion ? db::Money() : tipoIrpf_, e.fechaFactura.year());

    // The invoice row and its marks are written once the run is confirmed; hand-written lines
    // get their date as their order.
    e.escrituras.push_back({entregas.claves, fila.CuentaAlbaranes, fila.Remesa});
    for (LineaFactura &l : lineas)
        if (text::trim(l.Tipo.value_or(QString())).isEmpty())
            l.ORDEN = text::formatDate(l.Fecha, u"yyyymmdd");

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
        if (e.guardable)
            e.filasInforme.push_back(valores);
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
    if (e.guardable)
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
    if (e.guardable)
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
        // The write lock from here to the commit: the seconds the writing takes.
        e.transaccion.emplace(BdPrincipal);
        std::set<qint64> ajenos;
        if (const QString cambio = Cambio(ajenos); !cambio.isEmpty()) {
            Deshacer();
            fin_ = Fin::Rechazado;
            ui::MsgBox(QStringLiteral("Mientras se confirmaba la facturación, otro puesto de trabajo ha cambiado lo "
                                      "que factura: %1.\rNo se ha grabado nada y las facturas impresas o mostradas "
                                      "no valen. Vuelva a lanzar la facturación.")
                           .arg(cambio),
                       ui::vbExclamation, kFacturacion, anfitrion_.Ventana());
            return false;
        }
        Escribir(ajenos);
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

QString ProcesarFacturacion::Cambio(std::set<qint64> &ajenos) const
{
    const Estado &e = *estado_;
    if (const QString ocupado = NumeroOcupado(); !ocupado.isEmpty())
        return text::lower(ocupado.left(1)) + ocupado.mid(1);
    // The stored notes taken, still pending and as they were read; others pending now are
    // not the run's.
    std::set<qint64> vistos;
    for (const db::Row &f : BdPrincipal.query(QStringLiteral("SELECT ") + kColumnasAlbaran + QStringLiteral(" FROM ")
                                                  + db::quoteName(TablaAlbaranes) + QStringLiteral(" AS A WHERE ")
                                                  + kSeleccion,
                                              e.seleccion())) {
        const auto t = e.tomados.find(f.integer(0));
        if (t == e.tomados.end()) {
            ajenos.insert(f.integer(0));
            continue;
        }
        for (int c = 0; c < f.size(); ++c)
            if (!(f.value(c) == t->second.value(c)))
                return QStringLiteral("el albarán %1 ha cambiado").arg(t->first);
        vistos.insert(t->first);
    }
    if (vistos.size() != e.tomados.size())
        for (const auto &[clave, fila] : e.tomados)
            if (!vistos.count(clave))
                return QStringLiteral("el albarán %1 ya no está pendiente de facturar").arg(clave);
    // The payments on account deducted, still pending and as they were read.
    std::set<qint64> deducidas;
    for (const EscrituraFactura &w : e.escrituras)
        deducidas.insert(w.entregas.begin(), w.entregas.end());
    if (!deducidas.empty()) {
        std::set<qint64> siguen;
        for (const db::Row &f : BdPrincipal.query(
                 QStringLiteral("SELECT IdEntrega, idCliente, Importe FROM ENTREGASACUENTA WHERE Facturado = 0"))) {
            const auto p = e.pendientes.find(f.integer(0));
            if (p == e.pendientes.end() || !deducidas.count(p->first))
                continue;
            if (!(f.value(1) == p->second.value(1)) || !(f.value(2) == p->second.value(2)))
                return QStringLiteral("la entrega a cuenta %1 ha cambiado").arg(p->first);
            siguen.insert(p->first);
        }
        if (siguen.size() != deducidas.size())
            return QStringLiteral("una entrega a cuenta ya no está pendiente de facturar");
    }
    // The unit counts the fees of the month consume, as they were read.
    for (const db::Row &u : e.honorarios.unidades) {
        const db::RecordSet ahora = BdPrincipal.query(
            QStringLiteral("SELECT ID, CLAVE, EMPRESAZVK, UNIDADES FROM UNIDADES WHERE ID = ?"), {u.value(0)});
        bool igual = !ahora.isEmpty();
        for (int c = 0; igual && c < u.size(); ++c)
            igual = ahora.first().value(c) == u.value(c);
        if (!igual)
            return QStringLiteral("las unidades de facturación %1 han cambiado").arg(u.integer(0));
    }
    // The fees of the month, billed meanwhile by another run to clients of this one.
    if (!e.honorarios.lineas.empty()
        && !BdPrincipal
                .scalar(QStringLiteral("SELECT 1 FROM MESESDEVENGADOS AS M INNER JOIN ") + db::quoteName(TablaAlbaranes)
                            + QStringLiteral(" AS A ON A.IdAlbaran = M.IdAlbaran WHERE M.Ejercicio = ? AND M.Mes = ? "
                                             "AND M.IdAlbaran > ? AND A.IdCliente >= ? AND A.IdCliente <= ? LIMIT 1"),
                        {e.ejercicio, entrada_.Combo1, e.ultimoAlbaran, e.desde, e.hasta})
                .isNull())
        return QStringLiteral("los honorarios de %1 se han facturado en otra facturación").arg(entrada_.Combo1);
    return {};
}

void ProcesarFacturacion::BorrarRestos()
{
    // With the write lock held no other run readies its files for a commit or places them.
    const Estado &e = *estado_;
    const QStringList debidos = FicherosPendientes(BdPrincipal, CarpetaDeDatos()).TemporalesPendientes();
    bool valida = false;
    const QString anio = ValidarFecha(entrada_.Text[5], false, valida).right(4);
    for (const QString &carpeta : {e.carpetaEFacturas, e.carpetaCopias, rutaEn(CarpetaDeDatos(), TablaFacturas),
                                   rutaEn(rutaEn(CarpetaDeDatos(), QStringLiteral("FacturasPorEmail")), anio)})
        if (!carpeta.isEmpty())
            BorrarTemporalesDeProceso(carpeta, debidos, CarpetaDeDatos());
    BorrarMarcasMuertas(CarpetaDeDatos());
}

void ProcesarFacturacion::Escribir(const std::set<qint64> &ajenos)
{
    Estado &e = *estado_;
    // The work tables, the fee lines of the month with their keys now, the notes taken.
    BdPrincipal.execute(QStringLiteral("DELETE FROM FACTURAS"));
    BdPrincipal.execute(QStringLiteral("DELETE FROM ") + db::quoteName(esquema::Facturacion));
    std::vector<qint64> claves;
    if (e.devengo)
        claves = e.devengo->Escribir(e.honorarios);
    const auto clave = [&](qint64 k) {
        return k >= e.primeraProvisional && size_t(k - e.primeraProvisional) < claves.size()
                   ? claves[size_t(k - e.primeraProvisional)]
                   : k;
    };
    if (!resumen_.empty()) {
        BdPrincipal.execute(QStringLiteral("INSERT INTO ") + db::quoteName(esquema::Facturacion)
                                + QStringLiteral(" (") + kColumnasAlbaran + QStringLiteral(") SELECT ")
                                + kColumnasAlbaran + QStringLiteral(" FROM ") + db::quoteName(TablaAlbaranes)
                                + QStringLiteral(" AS A WHERE ") + kSeleccion,
                            e.seleccion());
        for (qint64 k : ajenos)
            BdPrincipal.execute(QStringLiteral("DELETE FROM ") + db::quoteName(esquema::Facturacion)
                                    + QStringLiteral(" WHERE IdAlbaran = ?"),
                                {k});
    }
    BorrarRestos();
    FicherosPendientes pendientes(BdPrincipal, CarpetaDeDatos());
    if (e.guardable)
        e.proceso = pendientes.NuevoProceso();
    // The invoices, in their order, with their marks.
    for (size_t n = 0; n < facturas_.size(); ++n) {
        const FacturaProceso &f = facturas_[n];
        const EscrituraFactura &w = e.escrituras[n];
        const ImportesFactura &i = f.importes;
        for (qint64 entrega : w.entregas)
            BdPrincipal.execute(QStringLiteral("UPDATE ENTREGASACUENTA SET Facturado = -1 WHERE IdEntrega = ?"),
                                {entrega});
        BdPrincipal.execute(e.sqlFactura, {f.numero, e.fechaFactura, f.IdCliente, i.Base, i.SumaSuplidos, i.TipoIVA, i.IVA,
                                           i.TipoIRPF, i.IRPF, i.Liquido, w.cuentaAlbaranes,
                                           text::toInt16(text::val(w.remesa)).value_or(0), i.EntregasACuenta, e.serie});
        for (const LineaFactura &l : f.lineas) {
            const qint64 k = clave(l.IdAlbaran);
            BdPrincipal.execute(e.sqlMarcaTrabajo, {f.numero, l.ORDEN ? db::Value(*l.ORDEN) : db::Value(), k});
            BdPrincipal.execute(e.sqlMarcaAlbaran, {f.numero, k});
        }
        anfitrion_.Punto(PuntoFacturacion::FacturaGrabada);
    }
    // What its files are made of, and the month whose fees it billed on each fee line.
    if (e.proceso) {
        for (const db::Params &fila : e.filasInforme)
            pendientes.AnotarFilaInforme(*e.proceso, fila);
        for (const FicheroPendiente &f : e.anotados)
            pendientes.Anotar(*e.proceso, f);
        if (entrada_.Combo1 != QLatin1String("Ninguno"))
            BdPrincipal.execute(QStringLiteral("INSERT INTO MESESDEVENGADOS (Ejercicio, IdAlbaran, Mes) SELECT ?, "
                                               "IdAlbaran, ? FROM ")
                                    + db::quoteName(esquema::Facturacion)
                                    + QStringLiteral(" WHERE Tipo = 'H' AND Facturado <> 0 AND IdAlbaran > ?"),
                                {e.ejercicio, entrada_.Combo1, e.ultimoAlbaran});
    }
    // The files written before, under the names the saved run's record knows.
    e.ficheros.Preparar();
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
