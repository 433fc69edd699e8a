/*
 * Runs the database check on real SQLite files in a temporary folder and looks at what it leaves
 * behind: tables, columns, indexes, default rows, users and messages. The expected schema is a
 * text that esquemaEsperado expands into tables for a working year; volcadoEsquema, indices and
 * versionEsquema take pictures of a file to compare before and after a run. The fixture writes
 * both initial passwords into the settings first, because a new users table would otherwise ask
 * for them. Connections opened by a test are closed before the next check wherever its index pass
 * matters, since that pass waits while the file is open.
 */
#include "billing/data/comprobacionbbdd.h"
#include "common/credentials.h"
#include "common/settingsfile.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "tests/support/avisos.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/dbclient.h"
#include "tests/support/dbtables.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

using billing::ModuloComprobacionBBDD::ComprobarBaseDatos;
using billing::ModuloComprobacionBBDD::ComprobarBaseTemporal;
using db::Database;
using db::Money;

namespace {

// The tables of a new file for working year 2024, as the schema gives them: "Table: column
// TYPE, ...", the per-year families written once with "<yyyy>". "(ID)" is the counter the
// creation puts before a first column that is no counter.
const char *const kEsquema = R"(
CLAVES: ID COUNTER, CLAVE TEXT(10), DESCRIPCION TEXT(255)
UNIDADES: ID COUNTER, CLAVE TEXT(10), PERIODOYYYYMM TEXT(6), EMPRESAZVK TEXT(100), UNIDADES SINGLE
CLIENTES: IdCliente COUNTER, nombre TEXT(50), Dirección TEXT(60), Ciudad TEXT(50), Provincia TEXT(20), CódPostal TEXT(5), CIF TEXT(10), NúmMovil TEXT(30), Banco TEXT(4), AGENCIA TEXT(4), CCC TEXT(2), Cuenta TEXT(10), Girar LOGICAL, Remesa TEXT(4), Grupo TEXT(255), SinIVA LOGICAL, SinIRPF LOGICAL, Notas MEMO, Cese DATE, Papel LOGICAL, chkFacturaPorEmail LOGICAL, CodZVK TEXT(150)
PROVEEDORES: IdProveedor COUNTER, Nombre TEXT(50), Dirección TEXT(60), Ciudad TEXT(50), Provincia TEXT(20), CódPostal TEXT(5), CIF TEXT(10), Telefono TEXT(12), Fax TEXT(12), EMail TEXT(35), Movil TEXT(12), Remesa TEXT(4), Grupo TEXT(10), Notas MEMO, Cese DATE
HONORARIOS: (ID) COUNTER, IdCliente LONG, IdConcepto INTEGER, Devengo TEXT(2), Importe CURRENCY, Suplido LOGICAL, CLAVE TEXT(10)
CONCEPTOS: (ID) COUNTER, IdConcepto INTEGER, Texto MEMO, TextoCorto TEXT(255)
EXPEDIENTES: Id COUNTER, IdCliente LONG, Codigo TEXT(15), Descripcion TEXT(50), FechaInicio DATE, FechaFinPrevista DATE, FechaFin DATE, SwAcabado LOGICAL, SwFacturado LOGICAL, FechaTope DATE, Numero INTEGER, Serie TEXT(4)
TAREAS: Id COUNTER, IdTarea LONG, IdExpediente LONG, IdCliente LONG, Descripcion TEXT(50), FechaInicio DATE, FechaFinPrevista DATE, FechaFin DATE, SwAcabado LOGICAL, Importe CURRENCY, Ingresos CURRENCY, Gastos CURRENCY, Tiempo CURRENCY, Memo MEMO, Encargado TEXT(60)
CLIDOCUMENTOS: Id COUNTER, IdCliente LONG, Documento MEMO
RECIBOS: Id COUNTER, IdRecibo LONG, CAMPO1..30 TEXT(150), MEMO1 MEMO, MEMO2 MEMO
FACTURAS: Id COUNTER, IdFactura LONG, Fecha DATE, IdCliente LONG, Base CURRENCY, Suplido CURRENCY, TipoIVA CURRENCY, IVA CURRENCY, TipoIRPF CURRENCY, IRPF CURRENCY, Líquido CURRENCY, Albaranes INTEGER, Devuelta INTEGER, Remesa INTEGER, FacturaProveedor TEXT(50), Cobrada LOGICAL, ACuenta CURRENCY, Serie TEXT(3)
FACTURAS<yyyy>: (ID) COUNTER, IdFactura LONG, Fecha DATE, IdCliente LONG, Base CURRENCY, Suplido CURRENCY, TipoIVA CURRENCY, IVA CURRENCY, TipoIRPF CURRENCY, IRPF CURRENCY, Líquido CURRENCY, Albaranes INTEGER, Devuelta INTEGER, Remesa INTEGER, FacturaProveedor TEXT(50), Cobrada LOGICAL, ACuenta CURRENCY, Serie TEXT(3)
FACTURACIÓN: IdAlbaran COUNTER, IdCliente LONG, Fecha DATE, Texto MEMO, Importe CURRENCY, Suplido LOGICAL, Facturado LOGICAL, IdFactura LONG, Tipo TEXT(1), ORDEN TEXT(50)
ALBARANES<yyyy>: IdAlbaran COUNTER, IdCliente LONG, Fecha DATE, Texto MEMO, Importe CURRENCY, Suplido LOGICAL, Facturado LOGICAL, IdFactura LONG, Tipo TEXT(1), ORDEN TEXT(50)
OBLIGACIONES: IdObligacion COUNTER, Descripcion TEXT(60)
CLITELEFONOS: IdTelefono COUNTER, IdEmpresa LONG, Tipo TEXT(1), Descripcion TEXT(50), Numero TEXT(50), Extension INTEGER, Prioridad INTEGER
ESTADOFACTURAS<yyyy>: IdEstado COUNTER, IdFactura LONG, Estado TEXT(50)
DEVENGOS: IdDevengo COUNTER, Clave TEXT(2), Texto TEXT(20)
ENTREGASACUENTA: IdEntrega COUNTER, idCliente LONG, Descripcion TEXT(255), Fecha DATE, Importe CURRENCY, Facturado LOGICAL
DATOSADICIONALESCLIENTE: IdDatoAdicional COUNTER, idCliente LONG, Dato TEXT(255)
ESTADOFACTURAS: IdEstado COUNTER, IdFactura LONG, Estado TEXT(50)
ESTADOS: Id COUNTER, Estado TEXT(50)
EMPLEADOS: IdEmpleado COUNTER, Empleado TEXT(100), Email TEXT(255)
APORTACIONES: Idaportacion COUNTER, idCliente LONG, Fecha DATE, Motivo TEXT(20), Importe CURRENCY, idExpediente LONG
USUARIOS: IdUsuario COUNTER, Nombre TEXT(30), Pass TEXT(255), Permiso INTEGER, PalabraPaso TEXT(50)
CLIOBLIGACIONES: IdCliObligacion COUNTER, IdCliente LONG, IdObligacion INTEGER, Devengo TEXT(2), Nota TEXT(60)
NOTASFACTURA: Id COUNTER, IdCliente LONG, Nota MEMO
INFORMETMP: (ID) COUNTER, Codigo LONG, Texto1..9 TEXT(100), Valor1..10 CURRENCY, Fecha1..10 DATE, Memo1 MEMO
MESESDEVENGADOS: Id COUNTER, Ejercicio INTEGER, IdAlbaran LONG, Mes TEXT(20)
FICHEROSPENDIENTES: Id COUNTER, Proceso LONG, Clase TEXT(10), Fichero MEMO, TablaFacturas TEXT(20), IdFactura LONG, Serie TEXT(3), IdCliente LONG, Plantilla TEXT(255), Despacho TEXT(255)
INFORMESPENDIENTES: IdInforme COUNTER, NumeroFactura SINGLE, Fecha TEXT(10), Periodo TEXT(50), IdCliente TEXT(255), NombreCliente TEXT(255), DomicilioCliente TEXT(255), CiudadCliente TEXT(255), CPCliente TEXT(5), ProvinciaCliente TEXT(255), CuentaCliente TEXT(23), CifCliente TEXT(9), MiNombre TEXT(255), MiCif TEXT(9), EntregasACuenta CURRENCY, TotalSuplidos CURRENCY, Base CURRENCY, TipoIVA SINGLE, IVA CURRENCY, TipoIRPF SINGLE, IRPF CURRENCY, Liquido CURRENCY, FechaOrdenAlbaran TEXT(8), FechaAlbaran TEXT(10), ImporteAlbaran CURRENCY, SuplidoAlbaran CURRENCY, TextoAlbaran MEMO, TIPOREGISTRO TEXT(50), FORMAPAGO TEXT(50), CONTROL1 TEXT(50), SERIE TEXT(50), Proceso LONG
)";

// One expected table after expansion. The two lists run in parallel: campos[i] has the type
// tipos[i], and a range in the schema text adds one entry to both for each number.
struct Esperada {
    QString tabla;
    QStringList campos; // as the file names them: a created counter in capitals
    std::vector<db::ColumnType> tipos;
};

// Expands the schema text into a flat list in the order of its lines. A family marked with the
// year becomes seven tables in a row, from six years before the working year up to it, so 2024
// gives 2018 to 2024. The order matters, because the list of table names is compared as it stands.
std::vector<Esperada> esquemaEsperado(int ejercicio)
{
    std::vector<Esperada> tablas;
    // The raw text starts and ends with a line break, so empty parts are skipped; otherwise a
    // table without a name would come out at both ends. Commas separate the columns, so a type in
    // the schema text must not contain one.
    for (const QString &linea : QString::fromUtf8(kEsquema).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString nombre = linea.section(QLatin1Char(':'), 0, 0);
        Esperada e{nombre, {}, {}};
        for (const QString &campo : linea.section(QLatin1Char(':'), 1).split(QLatin1Char(','))) {
            QString n = campo.trimmed().section(QLatin1Char(' '), 0, 0);
            const QString tipo = campo.trimmed().section(QLatin1Char(' '), 1);
            // Counters that the check creates are named in capitals, so IdCliente is expected as
            // IDCLIENTE and "(ID)" as ID once its brackets go. Other columns keep their spelling.
            if (tipo == QLatin1String("COUNTER"))
                n = n.remove(QLatin1Char('(')).remove(QLatin1Char(')')).toUpper();
            // A range such as CAMPO1..30 is cut at the two dots: they stand at 6, the single digit
            // before them gives the start 1, the text after them the end 30, and the base is
            // CAMPO. The start must therefore have one digit. A plain name gets 0 for both ends,
            // which makes the loop below run once and add the name without a number.
            const qsizetype rango = n.indexOf(QStringLiteral(".."));
            const int desde = rango < 0 ? 0 : n.mid(rango - 1, 1).toInt();
            const int hasta = rango < 0 ? 0 : n.mid(rango + 2).toInt();
            const QString base = rango < 0 ? n : n.left(rango - 1);
            for (int i = desde; i <= hasta; ++i) {
                e.campos << (rango < 0 ? base : base + QString::number(i));
                e.tipos.push_back(db::typeFromWord(tipo));
            }
        }
        // The marker has six characters, the ones cut off before the year is put on:
        // FACTURAS<yyyy> turns into FACTURAS2018, FACTURAS2019 and so on. The columns are the same
        // in each year, so the entry is copied and only its name changes.
        if (nombre.endsWith(QStringLiteral("<yyyy>"))) {
            for (int anio = ejercicio - 6; anio <= ejercicio; ++anio) {
                Esperada porAnio = e;
                porAnio.tabla = nombre.left(nombre.size() - 6) + QString::number(anio);
                tablas.push_back(porAnio);
            }
        } else {
            tablas.push_back(e);
        }
    }
    return tablas;
}

// Everything of the file's schema, to compare before and after a check.
QStringList volcadoEsquema(const QString &ruta)
{
    QStringList lineas;
    const Database db = Database::open(ruta, db::OpenMode::ReadOnly);
    // SQLite keeps no statement for the indexes it makes itself, and joining a NULL would blank
    // the whole line, hence the coalesce. Sorting by name keeps the order of creation out of the
    // comparison. Rows are not part of the dump, so tests that care about them count them
    // separately.
    for (const db::Row &r : db.query(QStringLiteral(
             "SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM sqlite_schema ORDER BY name")))
        lineas << r.text(0);
    return lineas;
}

// An installation whose settings give the two initial passwords.
class ComprobacionTest : public test::ScriptedTest {
protected:
    // Without these two settings a new users table would open password boxes, and tests that
    // expect no dialog would have to answer them. The test of the initial passwords overwrites
    // both.
    void SetUp() override
    {
        clave(QStringLiteral("PassAdministrador"), test::kClaveAdministrador);
        clave(QStringLiteral("PassUsuario"), test::kClaveUsuario);
    }
    void clave(const QString &clave, const QString &valor) const
    {
        // A failed ASSERT leaves this helper but not the test that called it; the test is marked
        // as failed and runs on.
        ASSERT_TRUE(GrabarIni(dir.file(QStringLiteral("ZVK.INI")), QStringLiteral("ModuloComprobacionBBDD"), clave, valor));
    }
    // Must stay declared before ruta, whose initial value is built from it; members are
    // initialised in the order of their declaration.
    test::TempProgramDir dir;
    // Just a path at this point: nothing creates the file until a test or the check does, so a
    // test can start from no file or build an older one here.
    QString ruta = dir.file(QStringLiteral("Tarvelo.mdb"));
};

// The first run has to create the file, its schema, the default rows and the indexes, and let go
// of the file afterwards. The second run on the same file and year must find nothing to do.
TEST_F(ComprobacionTest, ANewFileReceivesTheWholeSchemaAndASecondCheckChangesNothing)
{
    ComprobarBaseDatos(ruta, 2024);
    ASSERT_TRUE(QFileInfo::exists(ruta));
    EXPECT_FALSE(billing::ModuloComprobacionBBDD::ConexionAbierta());
    EXPECT_FALSE(db::isInUse(ruta));
    Database db = Database::open(ruta);

    const std::vector<Esperada> esperado = esquemaEsperado(2024);
    QStringList tablas;
    for (const Esperada &e : esperado)
        tablas << e.tabla;
    // Compares order as well as names, so a table created at another place in the sequence fails
    // here even if the set is right.
    EXPECT_EQ(db.tables(), tablas);
    for (const Esperada &e : esperado) {
        const std::vector<db::ColumnInfo> cols = db.columns(e.tabla);
        EXPECT_EQ(test::columnNames(db, e.tabla), e.campos) << e.tabla.toStdString();
        // The shorter length limits the loop, so a missing column does not read past the end; the
        // comparison of names just above already reports the difference.
        for (size_t i = 0; i < std::min(cols.size(), e.tipos.size()); ++i)
            EXPECT_EQ(cols[i].type, e.tipos[i]) << e.tabla.toStdString() << "." << cols[i].name.toStdString();
    }

    // Default rows, in their order.
    QStringList claves;
    for (const db::Row &r : db.query(QStringLiteral("SELECT CLAVE, DESCRIPCION FROM CLAVES ORDER BY ID")))
        claves << r.text(0) + QLatin1Char('=') + r.text(1);
    EXPECT_EQ(claves, (QStringList{"ACTAUT=Autónomos activos", "ACTEMP=Empleados activos",
                                   "ACT=Total activos", "ALT=Altas en el mes", "BAJ=Bajas en el mes"}));
    const db::RecordSet devengos = db.query(QStringLiteral("SELECT Clave, Texto FROM DEVENGOS ORDER BY IdDevengo"));
    // The months fill the rows from index 6 to 17, so month m stands at m + 5. Both ends are
    // checked, January as key 1 and December as key 12, along with one of the six rows before
    // them. The size is asserted first because the indexes that follow depend on it.
    ASSERT_EQ(devengos.size(), 18);
    EXPECT_EQ(devengos[2].text(1), QStringLiteral("Trimestral"));
    EXPECT_EQ(devengos[6].text(0) + devengos[6].text(1), QStringLiteral("1En enero"));
    EXPECT_EQ(devengos[17].text(0) + devengos[17].text(1), QStringLiteral("12En diciembre"));
    // The order of creation counts: the administrator comes first, with permission 1, and the
    // ordinary user second.
    const db::RecordSet usuarios = db.query(QStringLiteral("SELECT Nombre, Pass, Permiso FROM USUARIOS ORDER BY IdUsuario"));
    ASSERT_EQ(usuarios.size(), 2);
    EXPECT_EQ(usuarios[0].text(0), QStringLiteral("Administrador"));
    EXPECT_EQ(usuarios[1].text(0), QStringLiteral("USUARIO"));
    EXPECT_EQ(usuarios[0].integer(2), 1);
    // The passwords are stored as hashes, of the settings' values.
    EXPECT_EQ(credentials::checkPassword(usuarios[0].text(1), test::kClaveAdministrador),
              credentials::PasswordCheck::Right);
    EXPECT_EQ(credentials::checkPassword(usuarios[1].text(1), test::kClaveUsuario), credentials::PasswordCheck::Right);

    // The indexes of the rebuild.
    for (const char *t : {"FACTURAS", "FACTURAS2018", "FACTURAS2024", "CLIENTES", "TAREAS",
                          "FACTURACIÓN", "ALBARANES2021", "NOTASFACTURA"}) {
        // One of the names has an accent, so the conversion has to be from UTF-8 and not from
        // Latin-1.
        const QString tabla = QString::fromUtf8(t);
        const auto idx = db.indexes(tabla);
        ASSERT_EQ(idx.size(), 1u) << t;
        EXPECT_EQ(idx[0].name, QStringLiteral("PrimaryKey_") + tabla);
        EXPECT_FALSE(idx[0].unique);
    }
    // Needed before the second run: the index pass is left out while a connection is open, even
    // one of our own, and the comparison would then say nothing about the indexes.
    db.close();

    // The dump contains the text of each statement, so a table or index made again with other
    // wording would show up here, as would an added column. The count of DEVENGOS shows that the
    // default rows were not put in twice.
    const QStringList antes = volcadoEsquema(ruta);
    ComprobarBaseDatos(ruta, 2024);
    EXPECT_EQ(volcadoEsquema(ruta), antes);
    EXPECT_EQ(Database::open(ruta).scalar(QStringLiteral("SELECT COUNT(*) FROM DEVENGOS")).toInteger(), 18);
}

// Going from 2024 to 2025 moves the span of seven years to 2019 to 2025. The 2018 tables fall out
// of it but must stay, with their rows.
TEST_F(ComprobacionTest, ANewWorkingYearAddsItsTablesAndKeepsTheOldOnes)
{
    ComprobarBaseDatos(ruta, 2024);
    {
        // The inner block ends the connection before the next check, which needs the file free to
        // build the index of the new invoice table.
        Database db = Database::open(ruta);
        db.execute(QStringLiteral("INSERT INTO FACTURAS2018 (IdFactura) VALUES (7)"));
    }
    ComprobarBaseDatos(ruta, 2025);
    Database db = Database::open(ruta);
    for (const char *t : {"FACTURAS2025", "ALBARANES2025", "ESTADOFACTURAS2025", "FACTURAS2018",
                          "ALBARANES2018", "ESTADOFACTURAS2018"})
        EXPECT_TRUE(db.hasTable(QString::fromUtf8(t))) << t;
    // The row with invoice 7 was put in before the change of year, so finding it proves that the
    // table was kept and not made again empty.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT IdFactura FROM FACTURAS2018")).toInteger(), 7);
    EXPECT_EQ(db.indexes(QStringLiteral("FACTURAS2025")).size(), 1u);
    // The catalogues keep their rows: a table with rows receives none.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CLAVES")).toInteger(), 5);
}

// Builds three tables with fewer columns, narrower texts and single-precision tax rates, then lets
// the check complete them. What counts is that types and widths change while the rows stay as they
// were.
TEST_F(ComprobacionTest, AnOlderFileIsBroughtUpToDateKeepingItsValues)
{
    {
        Database db = Database::create(ruta);
        db.createTable(QStringLiteral("FACTURAS"), {{"Id", "COUNTER"}, {"IdFactura", "LONG"},
                                                    {"TipoIVA", "SINGLE"}, {"TipoIRPF", "SINGLE"}});
        db.execute(QStringLiteral("INSERT INTO FACTURAS (IdFactura, TipoIVA, TipoIRPF) VALUES (1, ?, ?)"),
                   {21.0f, 15.0f});
        // Neither rate has an exact single-precision form: 7.35 is held as about 7.3499999 and
        // 0.19 as about 0.1899999976. A conversion that cut digits off would give 7.3499; the
        // amounts read back further down must be 7.35 and 0.19 exactly.
        db.execute(QStringLiteral("INSERT INTO FACTURAS (IdFactura, TipoIVA, TipoIRPF) VALUES (2, ?, ?)"),
                   {7.35f, 0.19f});
        db.createTable(QStringLiteral("CLIENTES"), {{"IdCliente", "COUNTER"}, {"nombre", "TEXT(50)"},
                                                    {"Grupo", "TEXT(50)"}});
        db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre, Grupo) VALUES ('Muñoz', 'Asesoría laboral')"));
        db.createTable(QStringLiteral("USUARIOS"), {{"IdUsuario", "COUNTER"}, {"Nombre", "TEXT(30)"},
                                                    {"Pass", "TEXT(16)"}});
        db.execute(QStringLiteral("INSERT INTO USUARIOS (Nombre, Pass) VALUES ('Ana', 'xyz')"));
    }
    ComprobarBaseDatos(ruta, 2024);

    Database db = Database::open(ruta);
    EXPECT_EQ(db.column(QStringLiteral("FACTURAS"), u"TipoIVA")->type.kind, db::ColumnKind::Currency);
    EXPECT_EQ(db.column(QStringLiteral("FACTURAS"), u"TipoIRPF")->type.kind, db::ColumnKind::Currency);
    const db::RecordSet f = db.query(QStringLiteral("SELECT TipoIVA, TipoIRPF, Base FROM FACTURAS ORDER BY IdFactura"));
    EXPECT_EQ(f[0].money(0), Money(21));
    EXPECT_EQ(f[0].money(1), Money(15));
    EXPECT_EQ(f[1].money(0), *Money::fromText(u"7.35"));
    EXPECT_EQ(f[1].money(1), *Money::fromText(u"0.19"));
    // Four columns were there and fourteen are added, which makes the eighteen of the FACTURAS
    // line in the schema text.
    EXPECT_EQ(test::columnNames(db, QStringLiteral("FACTURAS")).size(), 18);
    EXPECT_EQ(db.column(QStringLiteral("CLIENTES"), u"Grupo")->type, (db::ColumnType{db::ColumnKind::Text, 255}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Grupo FROM CLIENTES")).toText(), QStringLiteral("Asesoría laboral"));
    // A counter that already exists keeps its own spelling, IdCliente. One that the check creates
    // is in capitals, as IDPROVEEDOR shows a few lines below.
    EXPECT_EQ(test::columnNames(db, QStringLiteral("CLIENTES")).first(), QStringLiteral("IdCliente"));
    EXPECT_EQ(db.column(QStringLiteral("USUARIOS"), u"Pass")->type.length, 255);
    // A users table that already has a row receives no initial users, so Ana stays the sole one.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInteger(), 1);
    // Tables the older file lacked: ID first where the first column is no counter.
    EXPECT_EQ(test::columnNames(db, QStringLiteral("HONORARIOS")),
              (QStringList{"ID", "IdCliente", "IdConcepto", "Devengo", "Importe", "Suplido", "CLAVE"}));
    EXPECT_EQ(test::columnNames(db, QStringLiteral("PROVEEDORES")).first(), QStringLiteral("IDPROVEEDOR"));
    EXPECT_TRUE(db.columns(QStringLiteral("PROVEEDORES")).front().counter);
}

// A dropped index serves as the sign: it comes back if the index pass ran. The check is run with
// another client on the file, then with a connection of this program on it, and last with the file
// free, and just the last run may restore it.
TEST_F(ComprobacionTest, TheIndexPassWaitsUntilNoOneHasTheFileOpen)
{
    ComprobarBaseDatos(ruta, 2024);
    // The connection is a temporary that ends with this statement, so it does not itself hold back
    // the pass that follows.
    Database(Database::open(ruta)).dropIndex(QStringLiteral("PrimaryKey_CLIENTES"));
    {
        test::DbClient otro(ruta);
        ASSERT_TRUE(otro.isOpen()) << otro.error().toStdString();
        ComprobarBaseDatos(ruta, 2024);
        EXPECT_TRUE(Database::open(ruta).indexes(QStringLiteral("CLIENTES")).empty());
        // Our own open connection (a settings load while the main connection is open) too.
        otro.close();
        // The other client has been closed by now, so this connection alone is what keeps the
        // index from being made. It is also the one used to look for the index, and it ends with
        // the block.
        Database principal = Database::open(ruta);
        ComprobarBaseDatos(ruta, 2024);
        EXPECT_TRUE(principal.indexes(QStringLiteral("CLIENTES")).empty());
    }
    ComprobarBaseDatos(ruta, 2024);
    EXPECT_EQ(Database::open(ruta).indexes(QStringLiteral("CLIENTES")).size(), 1u);
}

// SQLite raises this number with each change of the schema and leaves it alone when rows are
// written. Equal numbers before and after a run therefore mean that nothing was created, dropped
// or altered in between.
std::int64_t versionEsquema(const QString &ruta)
{
    return Database::open(ruta, db::OpenMode::ReadOnly).scalar(QStringLiteral("PRAGMA schema_version")).toInteger();
}

// The created indexes (not those of constraints): name → "table(column, ...)[ UNIQUE]".
std::map<QString, QString> indices(const Database &db)
{
    std::map<QString, QString> r;
    // Indexes that SQLite makes for constraints are left out, because they cannot be dropped by
    // name and are not the check's work. The resulting text, such as TAREAS(IdTarea), is also
    // taken apart again by the test that rewrites the indexes.
    for (const QString &t : db.tables())
        for (const db::IndexInfo &i : db.indexes(t))
            if (!i.automatic)
                r[i.name] = t + QLatin1Char('(') + i.columns.join(QStringLiteral(", ")) + QLatin1Char(')')
                            + (i.unique ? QStringLiteral(" UNIQUE") : QString());
    return r;
}

QString sqlDe(const Database &db, const QString &indice)
{
    // Returns the text SQLite stored when the index was created, which tells apart two indexes
    // that do the same but were written differently. An index that SQLite made itself has no text.
    return db.scalar(QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = ?"), {indice}).toText();
}

// Rewrites the defined indexes in a recognisable spelling, spoils eight of them, and runs the
// check. The untouched ones must keep that spelling, the spoiled ones must match their definition
// again, and a foreign index may stay unless it is on an invoice table.
TEST_F(ComprobacionTest, OnlyIndexesThatAreMissingOrDifferFromTheirDefinitionAreMadeAnew)
{
    // A null statement leaves the index missing. The others differ from the definition in one
    // respect: another column, one column more, uniqueness, descending order, a WHERE condition, a
    // collation, or the right name on the wrong table.
    struct Caso {
        const char *indice, *sql; // the index dropped, then made as the statement says
    } distintos[] = {
        {"PrimaryKey_CLIENTES", nullptr},
        {"PrimaryKey_FACTURAS2020", "CREATE INDEX PrimaryKey_FACTURAS2020 ON FACTURAS2020 (Fecha)"},
        {"PrimaryKey_FACTURAS2021", "CREATE INDEX PrimaryKey_FACTURAS2021 ON FACTURAS2021 (IdFactura, Fecha)"},
        {"PrimaryKey_TAREAS", "CREATE UNIQUE INDEX PrimaryKey_TAREAS ON TAREAS (IdTarea)"},
        {"PrimaryKey_USUARIOS", "CREATE INDEX PrimaryKey_USUARIOS ON USUARIOS (IdUsuario DESC)"},
        {"PrimaryKey_NOTASFACTURA", "CREATE INDEX PrimaryKey_NOTASFACTURA ON NOTASFACTURA (Id) WHERE Id > 0"},
        {"PrimaryKey_CLIOBLIGACIONES",
         "CREATE INDEX PrimaryKey_CLIOBLIGACIONES ON CLIOBLIGACIONES (IdCliObligacion COLLATE NOCASE)"},
        {"PrimaryKey_HONORARIOS", "CREATE INDEX PrimaryKey_HONORARIOS ON CLIDOCUMENTOS (IdCliente)"},
    };
    ComprobarBaseDatos(ruta, 2024);
    std::map<QString, QString> definidos;
    {
        Database db = Database::open(ruta);
        // Copied before anything is altered: the loop below walks this copy while it drops the
        // indexes themselves, and the end of the test uses it as the expected state.
        definidos = indices(db);
        ASSERT_EQ(definidos.size(), 29u);
        EXPECT_EQ(definidos[QStringLiteral("PrimaryKey_TAREAS")], QStringLiteral("TAREAS(IdTarea)"));
        // Every index as the file defines it, written in another hand: the check must leave
        // these alone, so their text stays.
        for (const auto &[nombre, definicion] : definidos) {
            db.dropIndex(nombre);
            // For TAREAS(IdTarea) this runs: create index "PrimaryKey_TAREAS" on "TAREAS"
            // (idtarea). SQLite takes the column in lower case as the same one, so the meaning is
            // unchanged and just the text differs. The last character cut off is the closing
            // bracket, so the method fits definitions without the UNIQUE ending.
            db.execute(QStringLiteral("create index \"%1\" on \"%2\" (%3)")
                           .arg(nombre, definicion.section(QLatin1Char('('), 0, 0),
                                definicion.section(QLatin1Char('('), 1).chopped(1).toLower()));
        }
        // Has to come after the rewriting loop, which would otherwise put the sound definitions
        // back over the spoiled ones.
        for (const Caso &c : distintos) {
            db.dropIndex(QString::fromUtf8(c.indice));
            if (c.sql)
                db.execute(QString::fromUtf8(c.sql));
        }
        // The invoice tables keep no index but their own; other tables keep theirs.
        db.createIndex(QStringLiteral("Otro_FACTURAS2022"), QStringLiteral("FACTURAS2022"), {"Fecha"});
        // This index is on CLIENTES and must survive, so it is added to the expected map below.
        // The one on FACTURAS2022 is not added, and its disappearance is thereby checked too.
        db.createIndex(QStringLiteral("PorNombre"), QStringLiteral("CLIENTES"), {"nombre"});
    }

    ComprobarBaseDatos(ruta, 2024);

    Database db = Database::open(ruta);
    std::map<QString, QString> esperados = definidos;
    esperados[QStringLiteral("PorNombre")] = QStringLiteral("CLIENTES(nombre)");
    // Compares names, tables, columns and uniqueness in one go: a missing index, one left over or
    // one on the wrong table makes the maps differ.
    EXPECT_EQ(indices(db), esperados);
    for (const auto &[nombre, definicion] : definidos) {
        const QString sql = sqlDe(db, nombre);
        // SQLite puts the opening CREATE INDEX in capitals when it stores the statement but keeps
        // the rest as typed. The lower-case "on" is thus the mark of the text written above, and
        // an index that still has it was left alone.
        const bool rehecho = !sql.contains(QStringLiteral(" on "));
        const bool distinto = std::any_of(std::begin(distintos), std::end(distintos),
                                          [&](const Caso &c) { return nombre == QLatin1String(c.indice); });
        EXPECT_EQ(rehecho, distinto) << nombre.toStdString() << ": " << sql.toStdString();
    }
    // The map of indexes has no place for a condition, so the partial index needs this look at its
    // stored text.
    EXPECT_FALSE(sqlDe(db, QStringLiteral("PrimaryKey_NOTASFACTURA")).contains(QStringLiteral("WHERE")));
}

// Takes the schema number and the root page of each index, runs the start-up check again, and
// expects both unchanged. Creating or dropping an index would raise the number; the pages show
// where each index begins in the file.
TEST_F(ComprobacionTest, TheStartOnACurrentDatabaseChangesNoSchemaAndRebuildsNoIndex)
{
    billing::ComprobarBasesDeDatos(ruta, 2024);
    std::map<QString, std::int64_t> raices;
    {
        Database db = Database::open(ruta);
        db::Transaction t(db);
        // Fills the invoice table so that its index has entries when the second start comes.
        // Client codes repeat from 0 to 6 and the bases run from 101 to 400; the single
        // transaction spares a commit per row.
        for (int i = 1; i <= 300; ++i)
            db.execute(QStringLiteral("INSERT INTO FACTURAS2024 (IdFactura, IdCliente, Base) VALUES (?, ?, ?)"),
                       {i, i % 7, Money(100 + i)});
        t.commit();
        for (const db::Row &r : db.query(QStringLiteral("SELECT name, rootpage FROM sqlite_schema WHERE type = 'index'")))
            raices[r.text(0)] = r.integer(1);
    }
    // Read after the rows are in and the connection is closed, so that nothing but the second
    // start lies between the two readings.
    const std::int64_t version = versionEsquema(ruta);

    billing::ComprobarBasesDeDatos(ruta, 2024);

    EXPECT_EQ(versionEsquema(ruta), version);
    Database db = Database::open(ruta);
    std::map<QString, std::int64_t> despues;
    for (const db::Row &r : db.query(QStringLiteral("SELECT name, rootpage FROM sqlite_schema WHERE type = 'index'")))
        despues[r.text(0)] = r.integer(1);
    EXPECT_EQ(despues, raices);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM FACTURAS2024")).toInteger(), 300);
}

TEST_F(ComprobacionTest, AFailedColumnAdditionAsksAbortRetryIgnore)
{
    {
        // An older CLIENTES without its counter: SQLite cannot add a key column.
        Database db = Database::create(ruta);
        // Made with plain SQL because the table must lack the counter that the schema text puts
        // first. Adding it is bound to fail, since SQLite refuses a primary key in ADD COLUMN.
        db.execute(QStringLiteral("CREATE TABLE CLIENTES (nombre TEXT(50))"));
    }
    const QString texto = QStringLiteral(
        "1 Cannot add a PRIMARY KEY column\n"
        "[ALTER TABLE \"CLIENTES\" ADD COLUMN \"IdCliente\" INTEGER PRIMARY KEY AUTOINCREMENT]");
    // Retry asks again; Abort gives the column up and the check goes on.
    test::messageBoxes().expect(texto, ui::vbRetry);
    // Retry repeats the same statement and fails in the same way, so the identical text is
    // expected a second time; Abort then ends the loop for this column.
    test::messageBoxes().expect(texto, ui::vbAbort);
    ComprobarBaseDatos(ruta, 2024);
    ASSERT_EQ(test::messageBoxes().shown().size(), 2u);
    const ui::MessageBoxRequest &box = test::messageBoxes().shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("Aviso"));
    EXPECT_EQ(box.buttons, ui::vbAbortRetryIgnore);
    EXPECT_EQ(box.icon, ui::vbInformation);
    {
        Database db = Database::open(ruta);
        // CodZVK is the last column of the table and INFORMETMP comes much later in the schema, so
        // their presence shows that giving up one column stopped neither the table nor the rest of
        // the check.
        const QStringList cols = test::columnNames(db, QStringLiteral("CLIENTES"));
        EXPECT_FALSE(cols.contains(QStringLiteral("IdCliente")));
        EXPECT_TRUE(cols.contains(QStringLiteral("CodZVK")));
        EXPECT_TRUE(db.hasTable(u"INFORMETMP"));
    }
    // The next check asks again; Ignore goes on as if the column were there.
    test::messageBoxes().expect(texto, ui::vbIgnore);
    ComprobarBaseDatos(ruta, 2024);
    // The list of boxes goes on growing through the test: two from the first check and one from
    // this one.
    EXPECT_EQ(test::messageBoxes().shown().size(), 3u);
    EXPECT_EQ(Database::open(ruta).scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInteger(), 2);
}

TEST_F(ComprobacionTest, AFileThatCannotBeOpenedIsLeftUncheckedAndTheReasonLogged)
{
    // Has to exist before the check runs, because it collects the lines logged while it is there.
    test::AvisosDeCategoria avisos("zvk.data.schemacheck");
    // SQLite creates a file but not the folders above it, so a path through folders that do not
    // exist cannot be opened. The check must return without a message box, without making the
    // file, and with one line in the log.
    const QString perdida = dir.file(QStringLiteral("no/existe/Tarvelo.mdb"));
    ComprobarBaseDatos(perdida, 2024);
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    EXPECT_FALSE(QFileInfo::exists(perdida));
    ASSERT_EQ(avisos.lineas.size(), 1);
    EXPECT_TRUE(avisos.lineas[0].startsWith(QStringLiteral("warning: opening the file to check failed: ")))
        << avisos.lineas[0].toStdString();
}

// The temporary database has its own pair of tables, no indexes, and no rows at the start. As with
// the main file, a second run must leave the schema as it is.
TEST_F(ComprobacionTest, TheTemporaryDatabaseHasItsTwoTables)
{
    const QString temporal = dir.file(QStringLiteral("TEMPORAL.MDB"));
    ComprobarBaseTemporal(temporal);
    Database db = Database::open(temporal);
    EXPECT_EQ(db.tables(), (QStringList{"INFORMETMP2008", "INFORMES"}));
    const QStringList generico = test::columnNames(db, QStringLiteral("INFORMETMP2008"));
    // One counter and the columns CAMPO1 to CAMPO40 make 41, so checking the size and both ends
    // settles the numbering.
    ASSERT_EQ(generico.size(), 41);
    EXPECT_EQ(generico.first(), QStringLiteral("ID"));
    EXPECT_EQ(generico.last(), QStringLiteral("CAMPO40"));
    const auto informes = db.columns(QStringLiteral("INFORMES"));
    ASSERT_EQ(informes.size(), 31u);
    EXPECT_EQ(informes[0].name, QStringLiteral("IDINFORME"));
    EXPECT_EQ(informes[1].type.kind, db::ColumnKind::Single);
    EXPECT_EQ(informes[10].type, (db::ColumnType{db::ColumnKind::Text, 23}));
    EXPECT_EQ(informes[26].type.kind, db::ColumnKind::Memo);
    EXPECT_EQ(informes[30].name, QStringLiteral("SERIE"));
    EXPECT_TRUE(db.query(QStringLiteral("SELECT * FROM INFORMES")).isEmpty());
    EXPECT_TRUE(db.indexes(QStringLiteral("INFORMES")).empty());
    db.close();
    const QStringList antes = volcadoEsquema(temporal);
    ComprobarBaseTemporal(temporal);
    EXPECT_EQ(volcadoEsquema(temporal), antes);
}

// A table made column by column would raise the schema number with each ALTER TABLE, about forty
// times for the generic table. Two whole creations in a reference file give the number to match.
TEST_F(ComprobacionTest, EachTemporaryTableIsMadeInOneStatement)
{
    const QString temporal = dir.file(QStringLiteral("TEMPORAL.MDB"));
    ComprobarBaseTemporal(temporal);
    // As many schema changes as two table creations make.
    const QString referencia = dir.file(QStringLiteral("Referencia.mdb"));
    {
        Database db = Database::create(referencia);
        // The reference tables have a counter too, so whatever a counter adds to the schema is
        // counted on that side as well.
        db.createTable(QStringLiteral("A"), {{"Id", "COUNTER"}, {"Texto", "TEXT(100)"}});
        db.createTable(QStringLiteral("B"), {{"Id", "COUNTER"}, {"Texto", "TEXT(100)"}});
    }
    EXPECT_EQ(versionEsquema(temporal), versionEsquema(referencia));
}

// Covers both outcomes of a rebuild. While another client has the file open, the file stays, its
// rows stay, and the missing columns and table are added to it; once it is free, an empty one
// takes its place.
TEST_F(ComprobacionTest, ARebuildKeepsTheTemporaryDatabaseOfAProgramThatHasItOpen)
{
    const QString temporal = dir.file(QStringLiteral("TEMPORAL.MDB"));
    {
        // The file as the e-mail sender creates it, with its results.
        Database db = Database::create(temporal);
        // Made with just two of the 41 columns, so that the rebuild has something to complete in a
        // file that it may not replace.
        db.createTable(QStringLiteral("INFORMETMP2008"), {{"Id", "COUNTER"}, {"CAMPO1", "TEXT(100)"}});
        db.execute(QStringLiteral("INSERT INTO INFORMETMP2008 (CAMPO1) VALUES ('enviado')"));
    }
    test::DbClient remitente(temporal);
    ASSERT_TRUE(remitente.isOpen()) << remitente.error().toStdString();
    // The name is given here in lower case although the file was created in capitals. The results
    // are read back through the first spelling, so both must lead to the same file.
    billing::ReconstruirBaseTemporal(dir.file(QStringLiteral("temporal.mdb")));
    // The sender goes on writing into the same file, and nothing of it is lost.
    EXPECT_EQ(remitente.run(QStringLiteral("INSERT INTO INFORMETMP2008 (CAMPO1) VALUES ('después')")),
              QStringLiteral("ok"));
    // The sender's connection was opened before INFORMES existed; that it can count its rows shows
    // the table was added to the very file it holds.
    EXPECT_EQ(remitente.run(QStringLiteral("SELECT COUNT(*) FROM INFORMES")), QStringLiteral("= 0"));
    {
        Database db = Database::open(temporal);
        // Both rows have to be there: the one from before the rebuild and the one the sender wrote
        // after it through its old connection.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(CAMPO1) FROM INFORMETMP2008")).toText(),
                  QStringLiteral("enviado,después"));
        EXPECT_EQ(test::columnNames(db, QStringLiteral("INFORMETMP2008")).size(), 41);
        EXPECT_EQ(test::columnNames(db, QStringLiteral("INFORMES")).size(), 31);
    }
    // From here on nothing holds the file, which is the condition for the replacement that
    // follows.
    remitente.close();

    // With no one on it, the old file is replaced by an empty one.
    billing::ReconstruirBaseTemporal(temporal);
    EXPECT_EQ(Database::open(temporal).scalar(QStringLiteral("SELECT COUNT(*) FROM INFORMETMP2008")).toInteger(), 0);
}

// A new users table takes each initial password from the settings, or asks for it: masked,
// twice, from 1 to 8 characters (the login takes no more), and only a hash is stored.
TEST_F(ComprobacionTest, TheInitialPasswordsComeFromTheSettingsOrAreAskedFor)
{
    const QString kTitulo = QStringLiteral("Contraseñas iniciales");
    const auto pregunta = [](const char *usuario) {
        return QStringLiteral("La base de datos no tiene usuarios.\nEscriba la contraseña inicial del usuario %1 (de 1 a 8 "
                              "caracteres):")
            .arg(QLatin1String(usuario));
    };
    const auto repita = [](const char *usuario) {
        return QStringLiteral("Repita la contraseña del usuario %1:").arg(QLatin1String(usuario));
    };
    const QString kLargo = QStringLiteral("La contraseña debe tener de 1 a 8 caracteres");
    // One round of the test: what the settings hold, what is typed, and what must come of it. An
    // entry of tecleado without a value stands for a cancelled box, which differs from an empty
    // text that was confirmed. The entries are used in order, one for each box in preguntas.
    struct Caso {
        const char *nombre;
        QString administrador, usuario; // in the settings
        std::vector<std::optional<QString>> tecleado;
        QStringList preguntas; // the password boxes, in order
        QStringList avisos;
        QString claveAdministrador, claveUsuario; // "" when no users are made
    };
    // Nine characters, one over the limit, so it is refused when typed and passed over when found
    // in the settings.
    const QString kNueve = QStringLiteral("123456789");
    // In the second round the empty text and the nine characters each bring the length notice and
    // the first question again. Clave1 and Clave2 differ, so the entry starts over from the first
    // question and not from the repetition. Clave1 twice is taken, then Otra.9 twice for the other
    // user: eight entries, eight boxes, three notices.
    const Caso casos[] = {
        {"both in the settings", QStringLiteral("Adm1"), QStringLiteral("Usu1"), {}, {}, {}, QStringLiteral("Adm1"),
         QStringLiteral("Usu1")},
        {"none: asked, refused when empty, too long or different",
         {},
         {},
         {QString(), kNueve, QStringLiteral("Clave1"), QStringLiteral("Clave2"), QStringLiteral("Clave1"),
          QStringLiteral("Clave1"), QStringLiteral("Otra.9"), QStringLiteral("Otra.9")},
         {pregunta("Administrador"), pregunta("Administrador"), pregunta("Administrador"), repita("Administrador"),
          pregunta("Administrador"), repita("Administrador"), pregunta("USUARIO"), repita("USUARIO")},
         {kLargo, kLargo, QStringLiteral("Las contraseñas no coinciden")},
         QStringLiteral("Clave1"),
         QStringLiteral("Otra.9")},
        {"only the administrator's in the settings", QStringLiteral("Adm1"), {},
         {QStringLiteral("Usu2"), QStringLiteral("Usu2")}, {pregunta("USUARIO"), repita("USUARIO")}, {},
         QStringLiteral("Adm1"), QStringLiteral("Usu2")},
        {"one too long for the login is asked for", kNueve, QStringLiteral("Usu1"),
         {QStringLiteral("Adm3"), QStringLiteral("Adm3")}, {pregunta("Administrador"), repita("Administrador")}, {},
         QStringLiteral("Adm3"), QStringLiteral("Usu1")},
        {"cancelled", {}, {}, {QStringLiteral("Adm4"), std::nullopt}, {pregunta("Administrador"), repita("Administrador")},
         {QStringLiteral("La base de datos queda sin usuarios: las contraseñas iniciales se pedirán la próxima vez que se "
                         "abra el programa.")},
         {},
         {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The first twelve characters differ from round to round, so each starts with no file and
        // thus with a new users table. The last name is shorter and stays whole, which is how
        // cancelled.mdb can be opened again below.
        const QString base = dir.file(QString::fromUtf8(c.nombre).left(12) + QStringLiteral(".mdb"));
        // Both keys are written even when empty, because the fixture or the round before has left
        // values in them.
        clave(QStringLiteral("PassAdministrador"), c.administrador);
        clave(QStringLiteral("PassUsuario"), c.usuario);
        test::dialogs().asked.clear();
        // The boxes of earlier rounds stay in the list, so this count marks where the present
        // round begins. The dialogs, in contrast, are cleared just above.
        const size_t cajas = test::messageBoxes().shown().size();
        for (const std::optional<QString> &t : c.tecleado)
            test::dialogs().inputs.push_back(t);
        for (const QString &a : c.avisos)
            test::messageBoxes().expect(a);
        ComprobarBaseDatos(base, 2024);
        QStringList preguntas;
        for (const auto &a : test::dialogs().asked) {
            // The kind shows that the box hides what is typed. The fixed heading arrives in detail
            // and the question itself in title.
            EXPECT_EQ(a.kind, QStringLiteral("password"));
            EXPECT_EQ(a.detail, kTitulo);
            preguntas << a.title;
        }
        EXPECT_EQ(preguntas, c.preguntas);
        QStringList avisos;
        for (size_t i = cajas; i < test::messageBoxes().shown().size(); ++i)
            avisos << test::messageBoxes().shown()[i].text;
        EXPECT_EQ(avisos, c.avisos);
        // An entry left over would mean that fewer boxes were opened than the round expects, and
        // it would be taken for an answer in the next one.
        EXPECT_EQ(test::dialogs().pending(), 0u);
        const Database db = Database::open(base, db::OpenMode::ReadOnly);
        const db::RecordSet u = db.query(QStringLiteral("SELECT Nombre, Pass FROM USUARIOS ORDER BY IdUsuario"));
        // Cancelling at the administrator's repetition leaves the table empty: the second user is
        // not asked about, and no single user is stored. The rest of the round needs two rows, so
        // it is skipped.
        if (c.claveAdministrador.isEmpty()) {
            EXPECT_TRUE(u.isEmpty());
            continue;
        }
        ASSERT_EQ(u.size(), 2);
        EXPECT_EQ(credentials::checkPassword(u[0].text(1), c.claveAdministrador), credentials::PasswordCheck::Right);
        EXPECT_EQ(credentials::checkPassword(u[1].text(1), c.claveUsuario), credentials::PasswordCheck::Right);
        EXPECT_TRUE(credentials::isPasswordHash(u[0].text(1)));
        // Looks for the typed password inside the stored text, which must not contain it in the
        // clear.
        EXPECT_FALSE(u[1].text(1).contains(c.claveUsuario));
    }

    // The cancelled file asks again at the next check, and then has its users.
    clave(QStringLiteral("PassAdministrador"), QStringLiteral("Adm5"));
    // With both passwords now in the settings the check needs no answers, and the table that was
    // left empty is filled as if it were new.
    clave(QStringLiteral("PassUsuario"), QStringLiteral("Usu5"));
    const QString cancelada = dir.file(QStringLiteral("cancelled.mdb"));
    ComprobarBaseDatos(cancelada, 2024);
    EXPECT_EQ(Database::open(cancelada, db::OpenMode::ReadOnly).scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInteger(),
              2);
}

// Follows the values from the settings file to the finished databases: written as text, read back,
// converted, and handed to the start-up check.
TEST_F(ComprobacionTest, TheSettingsLoadCreatesTheDatabaseItsSettingsName)
{
    // What the start-up does with the settings: the path (written the Windows way) and the
    // working year, then the check of both databases.
    const QString nueva = dir.file(QStringLiteral("Datos/Despacho.mdb"));
    // The folder has to be there first, since opening a database does not create the folders in
    // its path.
    QDir().mkpath(dir.file(QStringLiteral("Datos")));
    const QString ini = dir.file(QStringLiteral("ZVK.INI"));
    // The path is stored with backslashes and turned back by fromWindowsPath further down; the
    // file must then appear at the original path.
    ASSERT_TRUE(GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("BaseDatos"),
                          QString(nueva).replace(QLatin1Char('/'), QLatin1Char('\\'))));
    ASSERT_TRUE(GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), QStringLiteral("2026")));
    // Replaces the administrator's password alone; the other user's still comes from the fixture,
    // so no box opens. The value has eight characters, the longest that is accepted.
    ASSERT_TRUE(GrabarIni(ini, QStringLiteral("ModuloComprobacionBBDD"), QStringLiteral("PassAdministrador"),
                          QStringLiteral("Cl4ve-pr")));
    // Hides the fixture's path of the same name for the rest of the test, so the check works on
    // the path from the settings.
    const QString ruta = fs::fromWindowsPath(LeerIni(ini, QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), {}));
    const auto ejercicio = std::int16_t(LeerIni(ini, QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), {}).toInt());

    billing::ComprobarBasesDeDatos(ruta, ejercicio);

    ASSERT_TRUE(QFileInfo::exists(nueva));
    Database db = Database::open(nueva);
    // The schema text has 28 single tables and three yearly families; seven years of each, 2020 to
    // 2026, give 21 more, which makes 49. The two tables looked for below lie at the ends of that
    // span.
    EXPECT_EQ(db.tables().size(), 49);
    EXPECT_TRUE(db.hasTable(u"FACTURAS2020"));
    EXPECT_TRUE(db.hasTable(u"ALBARANES2026"));
    // The row is stored as Administrador but looked up in lower case, so the query finds it just
    // because the column compares without regard to case.
    EXPECT_EQ(credentials::checkPassword(
                  db.scalar(QStringLiteral("SELECT Pass FROM USUARIOS WHERE Nombre = 'administrador'")).toText(),
                  QStringLiteral("Cl4ve-pr")),
              credentials::PasswordCheck::Right);
    // The temporary database lies in the program's folder and not beside the main one in Datos.
    EXPECT_EQ(Database::open(dir.file(QStringLiteral("TEMPORAL.MDB"))).tables().size(), 2);
}

} // namespace
