/*
 * Builds an invented office for the manual and runs the program's real billing on it. Preparar
 * fills a temporary program folder in three steps: report templates copied from the suite, the
 * settings file, and a database with clients, fees, delivery notes and tasks. Facturar and
 * DespuesDeFacturar work later through billing::BdPrincipal, so the program must have opened its
 * database by then. Many rows refer to each other by literal numbers, and the year 2026 is
 * repeated in settings, table names and dates, so these have to change together. The methods that
 * return false leave the reason in fallo_.
 */
#include "docs/manual/capturas/demostracion.h"

#include "billing/billing-run/procesarfacturacion.h"
#include "billing/data/comprobacionbbdd.h"
#include "billing/data/conversiones.h"
#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "common/preparacioninforme.h"
#include "common/peticioninforme.h"
#include "common/settingsfile.h"
#include "platform/db/database.h"
#include "platform/db/lockfile.h"
#include "platform/fs/paths.h"
#include "platform/report/render.h"

#include <QDir>
#include <QFile>

namespace {

// The office's clients: valid tax identifiers and bank account codes.
struct Cliente {
    // Written as IdCliente, and repeated as a literal number in the fees, delivery notes, contacts
    // and tasks below.
    int id;
    // cuenta is the twenty-digit account in one piece, cut up when it is inserted. enlace goes to
    // CodZVK and is the company code under which unidadesDelMes records units; empty means no such
    // link.
    const char *nombre, *direccion, *cp, *ciudad, *provincia, *cif, *cuenta, *grupo, *enlace;
    bool girar, sinIrpf, email;
};
// Clients 1, 3 and 6 have an enlace, and they are the same three that carry a fee with the key
// NOM. Adding such a fee to another client also calls for a code here and a row in unidadesDelMes.
const Cliente kClientes[] = {
    {1, "TALLERES HERMANOS GIL S.L.", "C/ Mayor, 14", "46001", "Valencia", "Valencia", "B12345674",
     "21000418450200051332", "SOCIEDADES", "101", true, false, true},
    {2, "MARTA LÓPEZ SERRANO", "Avda. del Puerto, 221", "46023", "Valencia", "Valencia", "12345678Z",
     "00491500010512345678", "AUTONOMOS", "", true, false, false},
    {3, "CONSTRUCCIONES LEVANTE S.A.", "Pol. Ind. Fuente del Jarro, 8", "46988", "Paterna", "Valencia",
     "A28173649", "01822370440201234567", "SOCIEDADES", "103", true, false, true},
    {4, "JAVIER RUIZ MORA", "C/ San Vicente, 56", "46002", "Valencia", "Valencia", "45871236J",
     "20381012566000123456", "AUTONOMOS", "", false, false, false},
    {5, "COMUNIDAD DE PROPIETARIOS EL PILAR", "C/ Pilar, 3", "46001", "Valencia", "Valencia", "B87654323",
     "00810216780001234567", "COMUNIDADES", "", true, true, false},
    {6, "FARMACIA ORTIZ C.B.", "Plaza de la Reina, 2", "46003", "Valencia", "Valencia", "B44556678",
     "30580990262712345678", "SOCIEDADES", "106", true, false, false},
};

} // namespace

Demostracion::Demostracion(QString carpetaSuite) : suite_(std::move(carpetaSuite))
{
    // The setting holds for the whole process until the destructor removes it, so this object has
    // to outlive the use of the program. encodeName gives the path in the bytes the file system
    // expects.
    qputenv("ZVK_PROGRAM_DIR", QFile::encodeName(carpeta_.path()));
}

Demostracion::~Demostracion() { qunsetenv("ZVK_PROGRAM_DIR"); }

bool Demostracion::Preparar()
{
    if (!carpeta_.isValid()) {
        fallo_ = QStringLiteral("no se puede crear la carpeta temporal del programa");
        return false;
    }
    // The steps stop at the first one that fails, so fallo_ describes that step and the later ones
    // are not tried.
    return copiarPlantillas() && escribirAjustes() && llenarBaseDatos();
}

bool Demostracion::copiarPlantillas()
{
    const QStringList nombres = QDir(suite_).entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT"),
                                                        QStringLiteral("*.xsd"), QStringLiteral("asiento.cfg")},
                                                       QDir::Files);
    // A suite folder that does not exist also gives an empty list, so both cases end here.
    if (nombres.isEmpty()) {
        fallo_ = QStringLiteral("la carpeta ") + suite_ + QStringLiteral(" no tiene las plantillas del programa");
        return false;
    }
    for (const QString &n : nombres)
        if (!QFile::copy(QDir(suite_).filePath(n), Fichero(n))) {
            fallo_ = QStringLiteral("no se puede copiar ") + n;
            return false;
        }
    return true;
}

bool Demostracion::escribirAjustes()
{
    // The path in BaseDatos must be the file that llenarBaseDatos fills, and Ejercicio must agree
    // with the tables named after 2026.
    const QString ini = Fichero(QStringLiteral("ZVK.INI"));
    const QString f = QStringLiteral("Facturación");
    const std::pair<QString, QString> facturacion[] = {
        {QStringLiteral("Ejercicio"), QStringLiteral("2026")},
        {QStringLiteral("EjercicioInfo"), QStringLiteral("2025")},
        {QStringLiteral("BaseDatos"), Fichero(QStringLiteral("Tarvelo.mdb"))},
        {QStringLiteral("TipoIVA"), QStringLiteral("21")},
        {QStringLiteral("TipoIRPF"), QStringLiteral("15")},
        {QStringLiteral("Ordenante"), QStringLiteral("ASESORÍA MARTÍNEZ Y ASOCIADOS S.L.")},
        {QStringLiteral("CIFOrdenante"), QStringLiteral("B99887762")},
        {QStringLiteral("EntidadAbono"), QStringLiteral("2100")},
        {QStringLiteral("AgenciaAbono"), QStringLiteral("0418")},
        {QStringLiteral("DígitosAbono"), QStringLiteral("45")},
        {QStringLiteral("CuentaAbono"), QStringLiteral("0200051332")},
        {QStringLiteral("SoloClientesEnAlta"), QStringLiteral("N")},
    };
    bool bien = true;
    // Once one write fails, the && skips GrabarIni for the remaining entries, though the loop
    // itself runs to its end.
    for (const auto &[clave, valor] : facturacion)
        bien = bien && GrabarIni(ini, f, clave, valor);
    // Both passwords are set to Clave(), the same text that the capture types into the login
    // window.
    bien = bien && GrabarIni(ini, QStringLiteral("EXPEDIENTES"), QStringLiteral("AVISOFECHATOPE"), QStringLiteral("1"))
           && GrabarIni(ini, QStringLiteral("EXPEDIENTES"), QStringLiteral("DIASAVISO"), QStringLiteral("15"))
           && GrabarIni(ini, QStringLiteral("ModuloComprobacionBBDD"), QStringLiteral("PassAdministrador"), Clave())
           && GrabarIni(ini, QStringLiteral("ModuloComprobacionBBDD"), QStringLiteral("PassUsuario"), Clave());
    if (!bien)
        fallo_ = QStringLiteral("no se puede escribir ") + ini;
    return bien;
}

bool Demostracion::llenarBaseDatos()
{
    const QString ruta = Fichero(QStringLiteral("Tarvelo.mdb"));
    // No table is created below, so this call has to leave them ready, those of 2026 included,
    // before the file is opened and filled.
    billing::ModuloComprobacionBBDD::ComprobarBaseDatos(ruta, 2026);
    try {
        db::Database bd = db::Database::open(ruta);
        // Statements are read as UTF-8 because column names and texts contain accents; the values
        // travel separately as parameters.
        const auto sql = [&](const char *texto, const db::Params &valores = {}) {
            bd.execute(QString::fromUtf8(texto), valores);
        };
        for (const Cliente &c : kClientes) {
            // Cut by position into bank, branch, check digits and account: 21000418450200051332
            // gives 2100, 0418, 45 and 0200051332. The parts stay text, which keeps leading zeros
            // such as those of 0049.
            const QString cuenta = QString::fromLatin1(c.cuenta);
            sql("INSERT INTO CLIENTES (IdCliente, nombre, \"Dirección\", \"CódPostal\", Ciudad, Provincia, CIF, "
                "Banco, AGENCIA, CCC, Cuenta, Girar, Remesa, Grupo, SinIVA, SinIRPF, Notas, chkFacturaPorEmail, "
                "CodZVK) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {c.id, QString::fromUtf8(c.nombre), QString::fromUtf8(c.direccion), QString::fromLatin1(c.cp),
                 QString::fromUtf8(c.ciudad), QString::fromUtf8(c.provincia), QString::fromLatin1(c.cif),
                 cuenta.mid(0, 4), cuenta.mid(4, 4), cuenta.mid(8, 2), cuenta.mid(10), c.girar,
                 QStringLiteral("1"), QString::fromLatin1(c.grupo), false, c.sinIrpf,
                 c.id == 1 ? QStringLiteral("Cierre contable en marzo. Llamar a la gerente antes de las 14:00.")
                           : QStringLiteral(" "),
                 c.email, QString::fromLatin1(c.enlace)});
        }
        // Client 4 is the one with an end date; no fee is inserted for it below.
        sql("UPDATE CLIENTES SET Cese = ? WHERE IdCliente = 4", {QDate(2026, 3, 31)});
        // The numbers are the IdConcepto values that the fees below refer to.
        const std::pair<int, const char *> conceptos[] = {
            {1, "Asesoría fiscal y contable"}, {2, "Asesoría laboral"},
            {3, "Confección de nóminas y seguros sociales"}, {4, "Declaración trimestral de IVA"},
            {5, "Tasas y gastos de registro"}, {6, "Administración de la comunidad"}};
        // The short text is cut to 30 characters after decoding, so an accented letter counts as
        // one: concept 3 becomes "Confección de nóminas y seguro".
        for (const auto &[id, texto] : conceptos)
            sql("INSERT INTO CONCEPTOS (IdConcepto, Texto, TextoCorto) VALUES (?,?,?)",
                {id, QString::fromUtf8(texto), QString::fromUtf8(texto).left(30)});
        // clave ties a fee to the units counted each month: NOM here is the CLAVE that
        // unidadesDelMes writes. An empty one is stored as a default db::Value, not as empty text.
        struct Honorario {
            int cliente, concepto;
            const char *devengo;
            double importe;
            const char *clave;
        };
        const Honorario honorarios[] = {
            {1, 1, "M", 180, ""}, {1, 3, "M", 12.5, "NOM"}, {2, 1, "M", 60, ""}, {2, 4, "T", 45, ""},
            {3, 1, "M", 320, ""}, {3, 2, "M", 150, ""},    {3, 3, "M", 11, "NOM"}, {5, 6, "M", 95, ""},
            {6, 1, "M", 140, ""}, {6, 3, "M", 12.5, "NOM"}};
        for (const Honorario &h : honorarios)
            sql("INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe, Suplido, CLAVE) VALUES (?,?,?,?,?,?)",
                {h.cliente, h.concepto, QString::fromLatin1(h.devengo), db::Money::fromDouble(h.importe), false,
                 *h.clave ? db::Value(QString::fromLatin1(h.clave)) : db::Value()});
        // Yes is written as -1 and no as 0. Two notes are dated before the last billing date, 29
        // May, and the three of June come after it.
        sql("INSERT INTO ALBARANES2026 (IdCliente, Fecha, Texto, Importe, Suplido, Facturado) VALUES "
            "(1, '2026-02-12', 'Tasas de inscripción en el Registro Mercantil', 48.6, -1, 0),"
            "(3, '2026-04-20', 'Recurso ante la Agencia Tributaria', 250, 0, 0),"
            "(2, '2026-06-10', 'Alta en el censo de empresarios (modelo 036)', 35, 0, 0),"
            "(1, '2026-06-18', 'Certificado del Registro Mercantil', 22.4, -1, 0),"
            "(6, '2026-06-25', 'Consulta sobre la plantilla', 40, 0, 0)");
        // IdEmpresa takes the client's number here, not the code kept in enlace.
        sql("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Descripcion, Numero, Extension, Prioridad) VALUES "
            "(1, 'T', 'Oficina', '963 512 244', 0, 0), (1, 'E', 'Administración', 'administracion@talleresgil.es', 0, 1),"
            "(1, 'T', 'Gerente (móvil)', '619 224 871', 0, 0), (3, 'E', 'Contabilidad', 'conta@levante-sa.es', 0, 1),"
            "(2, 'T', 'Móvil', '654 118 902', 0, 0)");
        sql("INSERT INTO NOTASFACTURA (IdCliente, Nota) VALUES (1, 'Pago por domiciliación bancaria.')");
        const char *obligaciones[] = {"Modelo 303: IVA trimestral", "Modelo 111: retenciones trimestrales",
                                      "Modelo 200: impuesto sobre sociedades", "Depósito de cuentas anuales",
                                      "Modelo 130: pago fraccionado del IRPF"};
        // Inserted without a number of their own. The next statement refers to them as 1 to 5, so
        // it relies on the table being empty and numbering them in this order.
        for (const char *o : obligaciones)
            sql("INSERT INTO OBLIGACIONES (Descripcion) VALUES (?)", {QString::fromUtf8(o)});
        sql("INSERT INTO CLIOBLIGACIONES (IdCliente, IdObligacion, Devengo, Nota) VALUES "
            "(1, 1, 'T', 'Presentar antes del día 20'), (1, 2, 'T', ' '), (1, 3, '7', 'Con cuentas de 2025'),"
            "(1, 4, '7', ' '), (2, 1, 'T', ' '), (2, 5, 'T', ' ')");
        // Numero and Serie repeat what Codigo says: EXP-2026-014 goes with 14 and EXP.
        sql("INSERT INTO EXPEDIENTES (Id, IdCliente, Codigo, Descripcion, FechaInicio, FechaFinPrevista, SwAcabado, "
            "SwFacturado, Numero, Serie) VALUES "
            "(1, 1, 'EXP-2026-014', 'Ampliación de capital', '2026-05-04', '2026-07-31', 0, 0, 14, 'EXP'),"
            "(2, 3, 'EXP-2026-009', 'Recurso de reposición IVA 2024', '2026-04-20', '2026-07-15', 0, 0, 9, 'EXP')");
        // IdTarea starts again at 1 in each expediente, so a task is told apart by both numbers.
        // IdCliente must match the owner of the expediente: 1 for the first, 3 for the second.
        // Finished tasks have both a FechaFin and SwAcabado at -1; open ones have NULL and 0.
        sql("INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion, FechaInicio, FechaFinPrevista, "
            "FechaFin, SwAcabado, Importe, Ingresos, Gastos, Tiempo, Encargado) VALUES "
            "(1, 1, 1, 'Junta general y acta', '2026-05-04', '2026-05-29', '2026-05-28', -1, 150, 0, 0, 2, 'Ana'),"
            "(2, 1, 1, 'Escritura ante notario', '2026-06-01', '2026-07-08', NULL, 0, 200, 0, 60, 0, 'Ana'),"
            "(3, 1, 1, 'Inscripción en el Registro Mercantil', '2026-07-09', '2026-07-31', NULL, 0, 90, 0, 48.6, 0, 'Luis'),"
            "(1, 2, 3, 'Preparar el recurso', '2026-04-20', '2026-05-10', '2026-05-08', -1, 250, 100, 0, 3, 'Luis'),"
            "(2, 2, 3, 'Presentación telemática', '2026-05-11', '2026-07-10', NULL, 0, 0, 0, 0, 0, 'Luis')");
        // Closed before the lock file is removed further down, so the file is not deleted under an
        // open connection.
        bd.close();
    } catch (const db::Error &e) {
        fallo_ = QStringLiteral("no se puede llenar la base de datos de demostración: ") + e.message();
        return false;
    }
    // Leaves no lock file behind for the program, which opens this same database later.
    QFile::remove(db::lockFilePath(ruta));
    return true;
}

namespace {

// The billing run's reports: the PDF archive is written, printing and the viewer do nothing.
class SalidaArchivo final : public billing::SalidaInformes {
public:
    // The request arrives through shared Informe variables rather than arguments. Only ModoPdf
    // renders the report, to the path in InformeFicheroExportacion converted from its Windows
    // form; InformeCarpeta is emptied in every mode.
    void Solicitar() override
    {
        if (InformeModo == ModoPdf)
            report::writePdf(PrepararInformePeticion(RutaPlantillaPeticion(), billing::NombreDespacho, true).run(),
                             fs::fromWindowsPath(InformeFicheroExportacion));
        InformeCarpeta.clear();
    }
};

} // namespace

namespace {

// The payroll counts of a month, under the unit key of the payroll fees.
void unidadesDelMes(int mes)
{
    // Year and two-digit month, padded with zero: month 3 gives 202603.
    const QString periodo = QStringLiteral("2026%1").arg(mes, 2, 10, QLatin1Char('0'));
    // Odd months get one unit more, so the counts vary: company 101 has 9 in January and 8 in
    // February. These are plain inserts, so each month should be passed once; facturas covers 1 to
    // 5 and DespuesDeFacturar adds 6.
    for (const auto &[empresa, n] : {std::pair{"101", 8}, std::pair{"103", 23}, std::pair{"106", 4}})
        billing::BdPrincipal.execute(
            QStringLiteral("INSERT INTO UNIDADES (CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES) VALUES ('NOM', ?, ?, ?)"),
            {periodo, QString::fromLatin1(empresa), n + mes % 2});
}

} // namespace

// Bills one month the way the billing window would, by filling its entry fields as text and
// running the process without showing it. The month's units go in first, so that they are there
// when the run starts.
bool Demostracion::Facturar(int mes, QDate fecha)
{
    unidadesDelMes(mes);
    billing::EntradaFacturacion e;
    // The start date stays at 1 January for each month while the end date moves, so February's run
    // goes from 01/01/2026 to 28/02/2026.
    e.Text[2] = QStringLiteral("01/01/2026");
    e.Text[3] = fecha.toString(QStringLiteral("dd/MM/yyyy"));
    e.Option3 = false;
    // Asked again on each call, because the run of the month before has used up numbers.
    e.Text[4] = QString::number(billing::SiguienteNumeroFactura(QString()));
    e.Text[5] = fecha.toString(QStringLiteral("dd/MM/yyyy"));
    e.Text[6] = QStringLiteral("1");
    // The printer is chosen, but reports go to SalidaArchivo, which writes only the PDF requests,
    // so nothing reaches a real printer.
    e.salida = billing::SalidaFacturacion::Impresora;
    e.Combo1 = NombreMes(mes);
    SalidaArchivo salida;
    billing::AnfitrionFacturacion ventana;
    billing::ProcesarFacturacion proceso(e, salida, ventana);
    proceso.Ejecutar();
    // The outcome is read from fin() after the run; an ending other than Grabado counts as a
    // failure and names the month.
    if (proceso.fin() != billing::ProcesarFacturacion::Fin::Grabado) {
        fallo_ = QStringLiteral("la facturación de ") + e.Combo1 + QStringLiteral(" no se ha grabado");
        return false;
    }
    return true;
}

void Demostracion::DespuesDeFacturar()
{
    // June's units are added after the last run, so they remain as work for a billing still to
    // come.
    unidadesDelMes(6);
    // A payment on account still to be deducted: the next invoice of the client takes it.
    billing::BdPrincipal.execute(QStringLiteral("INSERT INTO ENTREGASACUENTA (idCliente, Descripcion, Fecha, Importe, "
                                                "Facturado) VALUES (3, 'Provisión de fondos para el recurso', ?, 100, 0)"),
                                 {QDate(2026, 6, 15)});
    // The limit is exclusive, so the invoices of 31 January, 28 February and 31 March become paid,
    // while those of 30 April and 29 May stay as they were.
    billing::BdPrincipal.execute(QStringLiteral("UPDATE FACTURAS2026 SET Cobrada = -1 WHERE Fecha < ?"),
                                 {QDate(2026, 4, 1)});
}
