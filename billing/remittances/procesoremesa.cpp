/*
 * Turns the fields of the remittance window into a bank file of receipts and then offers a report
 * and the marking of the invoices. Ejecutar passes one Seleccion through the stages: Preparar
 * fills in the range, series and output name, Seleccionar adds the invoices and their receipts,
 * and the later stages only read it. The stages that can refuse a run come before Escribir, which
 * refills FACTURAS and writes the file within one transaction. The report and the marking follow
 * because they depend on a file that exists. A database error is caught in the stage where it
 * arises and shown to the user.
 */
#include "billing/remittances/procesoremesa.h"

#include "billing/data/conversiones.h"
#include "billing/data/dbaccess.h"
#include "billing/data/esquema.h"
#include "billing/data/ficheroini.h"
#include "billing/data/programvalues.h"
#include "billing/data/shellservices.h"
#include "common/peticioninforme.h"
#include "common/settingsfile.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace billing {

namespace {

const QString kMarcado = QStringLiteral("Marcado de facturas");
const QString kResumen = QStringLiteral("Resumen de proceso");
const QString kAviso = QStringLiteral("Aviso");

// Table names cannot be bound as parameters, so they are checked and quoted here before being
// joined into a statement. A rejected name throws db::Error, so callers must build their statement
// inside the try block that reports it.
QString q(const QString &nombre)
{
    if (!EsNombreSql(nombre))
        throw db::Error(3125, QStringLiteral("'%1' no es un nombre válido").arg(nombre));
    return u'"' + nombre + u'"';
}

// The series condition on column `columna`, and its parameter when there is one: an empty
// series matches an empty, blank or missing one.
QString condicionSerie(const QString &columna, const QString &serie, db::Params &params)
{
    if (serie.isEmpty())
        return QStringLiteral("TRIM(COALESCE(%1, '')) = ''").arg(columna);
    // The value is appended at the moment its "?" is produced. Callers must already have pushed
    // the parameters of earlier placeholders and must push later ones afterwards. Only the column
    // is trimmed in SQL, so `serie` has to arrive trimmed.
    params.push_back(serie);
    return QStringLiteral("TRIM(%1) = ? COLLATE NOCASE").arg(columna);
}

void errorBaseDatos(const db::Error &e)
{
    ui::MsgBox(QStringLiteral("Error en la base de datos ") + RutaBaseDatos + QStringLiteral(": ")
                   + e.message(),
               ui::vbCritical, kAviso);
}

// The fields of an invoice copied into the work table, in this order.
const QStringList &camposCopiados()
{
    // Escribir builds both the column list and the values of its INSERT from this list, which
    // keeps them aligned. A name added here must exist in the invoice query as well as in
    // FACTURAS.
    static const QStringList campos{
        QStringLiteral("IdFactura"), QStringLiteral("Fecha"), QStringLiteral("IdCliente"),
        QStringLiteral("Base"), QStringLiteral("Suplido"), QStringLiteral("TipoIVA"),
        QStringLiteral("IVA"), QStringLiteral("TipoIRPF"), QStringLiteral("IRPF"),
        esquema::Liquido, QStringLiteral("Albaranes"), QStringLiteral("Devuelta"),
        QStringLiteral("Remesa"), QStringLiteral("Cobrada"), QStringLiteral("ACuenta")};
    return campos;
}

// Capitals make types that differ only in case fall into one group.
QString tipoAgrupado(const db::Row &fila)
{
    return text::upper(fila.text("Tipo"));
}

} // namespace

void ProcesoRemesa::ComprobarCampos(CamposRemesa &c)
{
    // Blank text, "abc" and "0" all read as 0 and become "1", while "12a" reads as 12 and stays as
    // typed.
    if (ValorNumerico(c.facturaInicial) < 1)
        c.facturaInicial = QStringLiteral("1");
    // UltimaFactura is copied without a check; Preparar supplies a limit if it holds no usable
    // number either.
    if (ValorNumerico(c.facturaFinal) < 1)
        c.facturaFinal = UltimaFactura;
    // The "!" fills the placeholders from the left, so the name is padded on its right; the tax
    // identifier, without it, is padded on its left.
    c.ordenante = text::formatText(c.ordenante, QString(u'!') + QString(40, u'@'));
    c.cif = text::formatText(c.cif, QString(9, u'@'));
    for (QString *campo : {&c.entidad, &c.oficina}) {
        // Only the leading digits survive: "12" becomes "0012" and "7x" becomes "0007". A number
        // longer than four digits is not cut.
        const std::int64_t n = ValorNumerico(*campo);
        *campo = n == 0 ? QStringLiteral("0000") : QString::number(n).rightJustified(4, u'0');
    }
    if (ValorNumerico(c.cuentaAbono) == 0)
        c.cuentaAbono = QString(20, u'0');
}

// Reads the invoiced delivery lines of one invoice, reduces them to one per type and date, sorts
// them and gives each a label. Errors are left to Seleccionar, which calls it inside its try
// block.
std::vector<LineaRecibo> ProcesoRemesa::lineasDetalle(std::int32_t factura, std::int32_t cliente) const
{
    // Lines of one type on one date are one detail line: the last of them, by its row.
    const db::RecordSet filas = BdPrincipal.query(
        QStringLiteral("SELECT Tipo, Fecha, Texto, ORDEN, Importe FROM ") + q(TablaAlbaranes)
            + QStringLiteral(" WHERE IdFactura = ? AND IdCliente = ? AND Facturado <> 0 ORDER BY ")
            + BdPrincipal.rowid(TablaAlbaranes),
        {factura, cliente});
    struct Grupo {
        QString tipo;
        QDate fecha;
        // Points into `filas`, which must therefore outlive the groups.
        const db::Row *ultima;
    };
    std::vector<Grupo> grupos;
    // Maps a key to a position in `grupos` rather than to an address, because the vector may move
    // its elements as it grows.
    QHash<QString, size_t> indice;
    for (const db::Row &fila : filas) {
        const QString clave = tipoAgrupado(fila) + u'|' + fila.text("Fecha");
        const auto it = indice.constFind(clave);
        if (it == indice.cend()) {
            indice.insert(clave, grupos.size());
            grupos.push_back({tipoAgrupado(fila), fila.date("Fecha"), &fila});
        } else {
            // Rows arrive in row order, so overwriting leaves the last one. With rows 3 and 7 of
            // the same type and date, the group is created by row 3 and ends up pointing at row 7.
            grupos[*it].ultima = &fila;
        }
    }
    // Type descending, lines without a type last; then by date.
    std::stable_sort(grupos.begin(), grupos.end(), [](const Grupo &a, const Grupo &b) {
        if (a.tipo != b.tipo) {
            // Exactly one of the two types may be empty here, and the one that has a type goes
            // first. Types "A", "" and "H" come out as "H", "A", "".
            if (a.tipo.isEmpty() || b.tipo.isEmpty())
                return b.tipo.isEmpty();
            return a.tipo > b.tipo;
        }
        return a.fecha < b.fecha;
    });

    std::vector<LineaRecibo> lineas;
    lineas.reserve(grupos.size());
    for (const Grupo &g : grupos) {
        const db::Row &f = *g.ultima;
        QString etiqueta;
        if (f.text("Tipo") == QLatin1String("H")) {
            const double orden = text::val(f.text("ORDEN"));
            // Only a whole number can be a concept key: 12 is looked up, 12.5 leaves the label
            // empty.
            if (orden == double(std::int64_t(orden))) {
                const db::RecordSet concepto = BdPrincipal.query(
                    QStringLiteral("SELECT Texto, TextoCorto FROM CONCEPTOS WHERE IdConcepto = ?"),
                    {std::int64_t(orden)});
                // An unknown concept also leaves the label empty, but the line is still added with
                // its amount.
                if (!concepto.isEmpty()) {
                    const db::Row &c = concepto.first();
                    etiqueta = text::trim(c.text("TextoCorto")).isEmpty() ? c.text("Texto")
                                                                          : c.text("TextoCorto");
                }
            }
        } else {
            etiqueta = f.text("Texto");
        }
        lineas.push_back({etiqueta, f.money("Importe")});
    }
    return lineas;
}

// What one run reads and selects.
struct ProcesoRemesa::Seleccion {
    std::int64_t primera = 0; // the range of invoice numbers
    std::int64_t ultima = 0;
    QString serie;            // trimmed
    std::int64_t remesa = 0;  // the remittance number of the field, 0 for none
    QString salida;           // the output file as typed, trimmed
    db::RecordSet facturas;   // the invoices to remit, with their clients' bank data
    // One receipt per row of `facturas`, in the same order.
    std::vector<ReciboRemesa> recibos;
};

bool AnfitrionRemesa::ProcederConCobradas()
{
    // Anything but an explicit No goes on, whereas the two later questions need an explicit Yes.
    return ui::MsgBox(QStringLiteral("En el intervalo de facturas indicado existe alguna que ya "
                                     "figura como cobrada\r\n¿Desea proceder de todas formas?"),
                      ui::vbYesNo | ui::vbQuestion, kMarcado)
        != ui::vbNo;
}

void AnfitrionRemesa::AvisarDemasiadosDetalles(std::int32_t factura)
{
    ui::MsgBox(QStringLiteral("El recibo de la factura ")
                   + QString::number(factura).rightJustified(5, u'0')
                   + QStringLiteral(" contiene mas de 11 detalles. No es compatible con "
                                    "el recibo en formato factura"),
               ui::vbInformation, kAviso);
}

bool AnfitrionRemesa::QuiereRelacion(const QString &fichero, db::Money total, std::int64_t recibos)
{
    const QString veinte(20, u' ');
    return ui::MsgBox(QStringLiteral("El proceso ha generado el fichero ") + fichero
                          + QStringLiteral(" con la información que necesita su Entidad Bancaria\r")
                          + veinte + QStringLiteral("Importe total de la remesa:   ")
                          + total.format(u"#,##0.00 ") + QStringLiteral("euros\r") + veinte
                          + QStringLiteral("Número de recibos procesados:  ")
                          + QString::number(recibos)
                          + QStringLiteral("\r\r¿Quiere obtener relación detallada de la remesa para "
                                           "adjuntar al archivo?"),
                      ui::vbYesNo | ui::vbExclamation, kResumen)
        == ui::vbYes;
}

bool AnfitrionRemesa::MarcarCobradas()
{
    return ui::MsgBox(QStringLiteral("¿Desea marcar las facturas contempladas en la remesa como cobradas?"),
                      ui::vbYesNo | ui::vbQuestion, kMarcado)
        == ui::vbYes;
}

bool ProcesoRemesa::Ejecutar(CamposRemesa &c)
{
    // Cleared before any stage can stop the run, so after a refused run there is no path or file
    // left over from an earlier one.
    ruta_.clear();
    fichero_.reset();
    Seleccion s;
    if (!Preparar(c, s) || !AdmitirCobradas(s))
        return false;
    ui::WaitCursor espera;
    if (!ComprobarDestino(s) || !Seleccionar(c, s))
        return false;
    std::optional<FicheroNorma19> fichero = ComprobarRecibos(c, s);
    if (!fichero || !Escribir(*fichero, s))
        return false;
    // Kept only once Escribir has composed and written the file, and before OfrecerRelacion, which
    // dereferences fichero_ for the total and the count.
    fichero_ = std::move(fichero);
    OfrecerRelacion(c, s);
    // The result stays true whatever happens here, since the file has already been written.
    MarcarRemitidas(s);
    return true;
}

bool ProcesoRemesa::Preparar(CamposRemesa &c, Seleccion &s) const
{
    // Must come first, because the range below is read from the normalised fields.
    ComprobarCampos(c);
    // A date that is no date stops the run before anything is read or written.
    for (QString *fecha : {&c.fechaConfeccion, &c.fechaCargo}) {
        bool valida = false;
        const QString normal = ValidarFecha(*fecha, true, valida);
        if (!valida)
            return false;
        *fecha = normal;
    }
    // A first number above the last is not refused here; BETWEEN then matches nothing and
    // Seleccionar ends the run with its message.
    s.primera = ValorNumerico(c.facturaInicial);
    s.ultima = ValorNumerico(c.facturaFinal);
    if (s.ultima < 1)
        s.ultima = kUltimaPorDefecto;
    s.serie = text::trim(c.serie);
    s.remesa = ValorNumerico(c.numeroRemesa);
    s.salida = text::trim(c.fichero);
    return true;
}

bool ProcesoRemesa::AdmitirCobradas(const Seleccion &s)
{
    // Counts over the whole range and series, without the client or remittance conditions of
    // Seleccionar, so the question may concern invoices that are not remitted. Seleccionar does
    // not filter on Cobrada, so going on also includes the collected invoices that meet its
    // conditions.
    std::int64_t cobradas = 0;
    try {
        db::Params params{s.primera, s.ultima};
        const QString serieFactura = condicionSerie(QStringLiteral("Serie"), s.serie, params);
        cobradas = BdPrincipal
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + q(TablaFacturas)
                        + QStringLiteral(" WHERE IdFactura BETWEEN ? AND ? AND Cobrada <> 0 AND ")
                        + serieFactura,
                    params)
            .toInteger();
    } catch (const db::Error &e) {
        errorBaseDatos(e);
        return false;
    }
    return cobradas == 0 || anfitrion_.ProcederConCobradas();
}

bool ProcesoRemesa::ComprobarDestino(const Seleccion &s) const
{
    const QString &salida = s.salida;
    // Only drives A and B, in either case, are checked: "a:recibos.dat" tests drive "a". For other
    // destinations a problem shows up when Escribir writes the file.
    if (salida.size() >= 2 && salida.at(1) == u':'
        && QStringView(u"aAbB").contains(salida.at(0))) {
        if (!ComprobarDisco(salida.left(1), QString())) {
            ui::MsgBox(QStringLiteral("Error en unidad destino. Operación cancelada. "),
                       ui::vbExclamation);
            return false;
        }
    }
    return true;
}

bool ProcesoRemesa::Seleccionar(const CamposRemesa &c, Seleccion &s) const
{
    QString filtro;
    std::optional<std::int64_t> numeroFiltro;
    // With number 12, a normal run takes Remesa = 12 and a run by returns takes Devuelta = 12.
    // Without a number, a run by returns takes every invoice with Devuelta above 0, and a normal
    // run adds no condition.
    if (!c.porDevoluciones && s.remesa > 0) {
        filtro = QStringLiteral(" AND F.Remesa = ?");
        numeroFiltro = s.remesa;
    } else if (c.porDevoluciones && s.remesa > 0) {
        filtro = QStringLiteral(" AND F.Devuelta = ?");
        numeroFiltro = s.remesa;
    } else if (c.porDevoluciones) {
        filtro = QStringLiteral(" AND F.Devuelta > 0");
    }
    try {
        db::Params params{s.primera, s.ultima};
        // The inner join leaves out invoices whose client does not exist, and Girar those whose
        // client is not charged this way.
        QString sql = QStringLiteral("SELECT F.*, C.nombre AS NombreCliente, C.CIF, C.Banco, "
                                     "C.AGENCIA, C.CCC, C.Cuenta FROM ")
            + q(TablaFacturas)
            + QStringLiteral(" F INNER JOIN CLIENTES C ON C.IdCliente = F.IdCliente "
                             "WHERE C.Girar <> 0 AND F.IdFactura BETWEEN ? AND ? AND ")
            + condicionSerie(QStringLiteral("F.Serie"), s.serie, params) + filtro
            + QStringLiteral(" ORDER BY C.Banco NULLS FIRST, F.Serie NULLS FIRST, F.IdFactura");
        // The filter holds the last "?" of the statement, so its value goes in after the range and
        // the series.
        if (numeroFiltro)
            params.push_back(*numeroFiltro);
        s.facturas = BdPrincipal.query(sql, params);
        if (s.facturas.isEmpty()) {
            ui::MsgBox(QStringLiteral("No existen recibos que cumplan los criterios introducidos"),
                       ui::vbCritical, kResumen);
            return false;
        }
        s.recibos.reserve(size_t(s.facturas.size()));
        for (const db::Row &f : s.facturas) {
            ReciboRemesa r;
            r.numeroFactura = std::int32_t(f.integer("IdFactura"));
            r.serie = f.text("Serie");
            r.codigoCliente = std::int32_t(f.integer("IdCliente"));
            r.nombre = f.text("NombreCliente");
            r.cifCliente = f.text("CIF");
            r.fechaFactura = f.date("Fecha");
            r.base = f.money("Base");
            // A NULL rate leaves the receipt's field at its initial value instead of being read as
            // an amount; the same goes for TipoIRPF.
            if (!f.isNull("TipoIVA"))
                r.tipoIva = f.money("TipoIVA");
            r.cuotaIva = f.money("IVA");
            if (!f.isNull("TipoIRPF"))
                r.tipoIrpf = f.money("TipoIRPF");
            r.cuotaIrpf = f.money("IRPF");
            r.liquido = f.money(esquema::Liquido);
            r.banco = f.text("Banco");
            r.agencia = f.text("AGENCIA");
            r.digitos = f.text("CCC");
            r.cuenta = f.text("Cuenta");
            // Costs at least one more query per invoice, so it is done only for detailed receipts.
            if (c.detallado)
                r.lineas = lineasDetalle(r.numeroFactura, r.codigoCliente);
            s.recibos.push_back(std::move(r));
        }
    } catch (const db::Error &e) {
        errorBaseDatos(e);
        return false;
    }
    return true;
}

std::optional<FicheroNorma19> ProcesoRemesa::ComprobarRecibos(const CamposRemesa &c,
                                                             const Seleccion &s) const
{
    DatosRemesa datos;
    datos.cif = c.cif;
    datos.sufijo = c.sufijo;
    datos.fechaConfeccion = text::toDate(c.fechaConfeccion).value_or(QDate());
    datos.fechaCargo = text::toDate(c.fechaCargo).value_or(QDate());
    datos.ordenante = c.ordenante;
    datos.entidad = c.entidad;
    datos.oficina = c.oficina;
    datos.cuentaAbono = c.cuentaAbono;
    datos.detallado = c.detallado;
    datos.conceptoRecibos = LeerIni(ArchivoIni(),
                                    QStringLiteral("Remesas"), QStringLiteral("Texto"),
                                    QStringLiteral("?"));
    FicheroNorma19 fichero(datos);
    // All the objections are shown in one box, and a single one is enough to refuse the run while
    // FACTURAS is still untouched.
    if (const QStringList faltas = fichero.Comprobar(s.recibos); !faltas.isEmpty()) {
        ui::MsgBox(QStringLiteral("No se ha generado el fichero de la remesa:\r")
                       + faltas.join(u'\r'),
                   ui::vbCritical, kAviso);
        return std::nullopt;
    }
    return fichero;
}

bool ProcesoRemesa::Escribir(FicheroNorma19 &fichero, const Seleccion &s)
{
    // A relative name is taken from the current directory, so the default name ends up there.
    const QString ruta = fs::resolvePath(
        QDir::current().absoluteFilePath(fs::fromWindowsPath(NombreFichero(s))));
    try {
        // Leaving the block without reaching commit, by return or by exception, undoes the
        // emptying and refilling of FACTURAS.
        db::Transaction trabajo(BdPrincipal);
        BdPrincipal.execute(QStringLiteral("DELETE FROM FACTURAS"));
        QStringList columnas, marcas;
        for (const QString &campo : camposCopiados()) {
            columnas << u'"' + campo + u'"';
            marcas << QStringLiteral("?");
        }
        const QString insertar = QStringLiteral("INSERT INTO FACTURAS (")
            + columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
            + marcas.join(QStringLiteral(", ")) + u')';
        for (const db::Row &f : s.facturas) {
            db::Params valores;
            for (const QString &campo : camposCopiados())
                valores.push_back(f.value(campo));
            BdPrincipal.execute(insertar, valores);
        }
        const QByteArray bytes = fichero.Componer(s.recibos, [this](const ReciboRemesa &r) {
            anfitrion_.AvisarDemasiadosDetalles(r.numeroFactura);
        });
        QString error;
        // The file is written before the commit so that a failed write can still give FACTURAS its
        // former rows back.
        if (!fs::writeFileAtomically(ruta, bytes, &error)) {
            ui::MsgBox(QStringLiteral("No se pudo escribir el fichero ") + ruta + QStringLiteral(": ")
                           + error + QStringLiteral(". Operación cancelada."),
                       ui::vbCritical, kAviso);
            return false;
        }
        trabajo.commit();
    } catch (const db::Error &e) {
        errorBaseDatos(e);
        return false;
    }
    // Set only after the commit, so a path here means that both the file and the work table are
    // complete.
    ruta_ = ruta;
    return true;
}

void ProcesoRemesa::OfrecerRelacion(const CamposRemesa &c, const Seleccion &s)
{
    // The file's total is scaled by 100 into Money units: 125050 becomes 12505000.
    const db::Money total = db::Money::fromUnits(fichero_->ImporteRemesa() * 100);
    if (!anfitrion_.QuiereRelacion(NombreFichero(s), total, fichero_->ContadorRecibos()))
        return;
    // The report takes its settings from these shared variables, so they must all be set before
    // MostrarInforme.
    InformeTitulo = QStringLiteral("Remesas");
    // Trimmed because ComprobarCampos padded the name to 40 characters.
    InformeSubtitulo = QStringLiteral("Relación de recibos del ordenante ")
        + text::trim(c.ordenante) + QStringLiteral(" para su abono en la cuenta ")
        + c.cuentaVisible;
    InformeBaseDatos = RutaBaseDatos;
    InformeSQL.clear();
    InformeFichero = QStringLiteral("9Fac0009.rpt");
    InformeCarpeta.clear();
    InformeModo = ModoPantalla;
    anfitrion_.MostrarInforme();
}

void ProcesoRemesa::MarcarRemitidas(const Seleccion &s)
{
    if (!anfitrion_.MarcarCobradas())
        return;
    try {
        for (const ReciboRemesa &r : s.recibos) {
            db::Params p{r.numeroFactura};
            // The number alone does not identify an invoice, as each series may use it, so the
            // series is matched too. It is trimmed because condicionSerie compares it with a
            // trimmed column.
            const QString cond = condicionSerie(QStringLiteral("Serie"), text::trim(r.serie), p);
            BdPrincipal.execute(QStringLiteral("UPDATE ") + q(TablaFacturas)
                                    + QStringLiteral(" SET Cobrada = -1 WHERE IdFactura = ? AND ")
                                    + cond,
                                p);
        }
    } catch (const db::Error &e) {
        // Reported only: the file is already written, so Ejecutar still counts the run as done.
        errorBaseDatos(e);
    }
}

QString ProcesoRemesa::NombreFichero(const Seleccion &s)
{
    // Used for both the path and the message, so the user is shown the same name that was written.
    return s.salida.isEmpty() ? QStringLiteral("Recibos.dat") : s.salida;
}

} // namespace billing
