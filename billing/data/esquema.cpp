/*
 * Describes the databases as plain data: each function builds its list afresh and touches no
 * database. Column lists used by several tables come from small helpers, so a working table and
 * its yearly counterparts cannot drift apart. The working year passed in sets the range of the
 * yearly tables, and the table list and the index list must be asked for with the same year, or an
 * index would name a table that the other list lacks. Default rows are kept apart and looked up by
 * table name.
 */
#include "billing/data/esquema.h"

namespace billing::esquema {

namespace {

using Campos = std::vector<db::ColumnDef>;

// "<prefijo>1" ... "<prefijo><n>", all of one type.
void numerados(Campos &campos, const QString &prefijo, int n, const QString &tipo)
{
    // Counts from 1 and includes n: "CAMPO" with 3 appends CAMPO1, CAMPO2 and CAMPO3. The columns
    // go at the end of the list, so the place of the call decides their position.
    for (int i = 1; i <= n; ++i)
        campos.push_back({prefijo + QString::number(i), tipo});
}

// Shared by FACTURAS and the yearly invoice tables. IdFactura is a plain LONG and not a counter
// because numbers run per series: SiguienteNumeroFactura takes the highest of one series plus 1,
// so two series can both hold a number 1.
Campos facturas()
{
    return {{"IdFactura", "LONG"},     {"Fecha", "DATE"},          {"IdCliente", "LONG"},
            {"Base", "CURRENCY"},      {"Suplido", "CURRENCY"},    {"TipoIVA", "CURRENCY"},
            {"IVA", "CURRENCY"},       {"TipoIRPF", "CURRENCY"},   {"IRPF", "CURRENCY"},
            {Liquido, "CURRENCY"},     {"Albaranes", "INTEGER"},   {"Devuelta", "INTEGER"},
            {"Remesa", "INTEGER"},     {"FacturaProveedor", "TEXT(50)"}, {"Cobrada", "LOGICAL"},
            {"ACuenta", "CURRENCY"},   {"Serie", "TEXT(3)"}};
}

// Shared by FACTURACIÓN and the seven yearly ALBARANES tables, so a change here reaches eight
// tables. Each table counts its own IdAlbaran, and the same value can occur in several years; a
// reference from outside needs the year too, as MESESDEVENGADOS keeps it.
Campos albaranes()
{
    return {{"IdAlbaran", "COUNTER"}, {"IdCliente", "LONG"},  {"Fecha", "DATE"},
            {"Texto", "MEMO"},        {"Importe", "CURRENCY"}, {"Suplido", "LOGICAL"},
            {"Facturado", "LOGICAL"}, {"IdFactura", "LONG"},  {"Tipo", "TEXT(1)"},
            {"ORDEN", "TEXT(50)"}};
}

// IdEstado is the row's own counter, which leaves one IdFactura free to appear in several state
// rows.
Campos estadosFactura()
{
    return {{"IdEstado", "COUNTER"}, {"IdFactura", "LONG"}, {"Estado", "TEXT(50)"}};
}

// The invoice report rows: INFORMES of the temporary database, and the copies a saved run
// keeps of them in the main database until its files are written.
Campos camposInformes()
{
    // Dates are text here: ten characters hold one as printed, "15/03/2011". INFORMES and
    // INFORMESPENDIENTES both start from this list, so a column added here appears in both and
    // rows can still be copied from one to the other.
    return {{"IdInforme", "COUNTER"},      {"NumeroFactura", "SINGLE"},
            {"Fecha", "TEXT(10)"},         {"Periodo", "TEXT(50)"},
            {"IdCliente", "TEXT(255)"},    {"NombreCliente", "TEXT(255)"},
            {"DomicilioCliente", "TEXT(255)"}, {"CiudadCliente", "TEXT(255)"},
            {"CPCliente", "TEXT(5)"},      {"ProvinciaCliente", "TEXT(255)"},
            {"CuentaCliente", "TEXT(23)"}, {"CifCliente", "TEXT(9)"},
            {"MiNombre", "TEXT(255)"},     {"MiCif", "TEXT(9)"},
            {"EntregasACuenta", "CURRENCY"}, {"TotalSuplidos", "CURRENCY"},
            {"Base", "CURRENCY"},          {"TipoIVA", "SINGLE"},
            {"IVA", "CURRENCY"},           {"TipoIRPF", "SINGLE"},
            {"IRPF", "CURRENCY"},          {"Liquido", "CURRENCY"},
            {"FechaOrdenAlbaran", "TEXT(8)"}, {"FechaAlbaran", "TEXT(10)"},
            {"ImporteAlbaran", "CURRENCY"}, {"SuplidoAlbaran", "CURRENCY"},
            {"TextoAlbaran", "MEMO"},      {"TIPOREGISTRO", "TEXT(50)"},
            {"FORMAPAGO", "TEXT(50)"},     {"CONTROL1", "TEXT(50)"},
            {"SERIE", "TEXT(50)"}};
}

// A per-year family for every year of the range, one whole table after the other.
void porAnio(std::vector<Tabla> &tablas, const QString &prefijo, int ejercicio, const Campos &campos)
{
    // Both ends are included: for 2024 this gives 2018 to 2024, seven tables, oldest first. Each
    // entry takes its own copy of the column list.
    for (int anio = ejercicio - AniosAnteriores; anio <= ejercicio; ++anio)
        tablas.push_back({prefijo + QString::number(anio), campos});
}

} // namespace

// The order of the push_back calls is the order of the result. A table that needs numbered
// columns, or a changed copy of another list, is assembled in a local list first and then added.
std::vector<Tabla> TablasPrincipales(int ejercicio)
{
    std::vector<Tabla> t;
    t.push_back({"CLAVES", {{"ID", "COUNTER"}, {"CLAVE", "TEXT(10)"}, {"DESCRIPCION", "TEXT(255)"}}});
    // Six characters hold a year and month written together, such as "202403"; as text, such
    // periods also sort by date.
    t.push_back({"UNIDADES",
                 {{"ID", "COUNTER"}, {"CLAVE", "TEXT(10)"}, {"PERIODOYYYYMM", "TEXT(6)"},
                  {"EMPRESAZVK", "TEXT(100)"}, {"UNIDADES", "SINGLE"}}});
    // Banco, AGENCIA, CCC and Cuenta are text so that leading zeros survive ("0012"). Their widths
    // add up to 4 + 4 + 2 + 10 = 20, the length of a Spanish account number; with three separators
    // that makes 23, the width of CuentaCliente in the report rows.
    t.push_back({"CLIENTES",
                 {{"IdCliente", "COUNTER"}, {"nombre", "TEXT(50)"},   {Direccion, "TEXT(60)"},
                  {"Ciudad", "TEXT(50)"},   {"Provincia", "TEXT(20)"}, {CodPostal, "TEXT(5)"},
                  {"CIF", "TEXT(10)"},      {NumMovil, "TEXT(30)"},    {"Banco", "TEXT(4)"},
                  {"AGENCIA", "TEXT(4)"},   {"CCC", "TEXT(2)"},        {"Cuenta", "TEXT(10)"},
                  {"Girar", "LOGICAL"},     {"Remesa", "TEXT(4)"},     {"Grupo", "TEXT(255)"},
                  {"SinIVA", "LOGICAL"},    {"SinIRPF", "LOGICAL"},    {"Notas", "MEMO"},
                  {"Cese", "DATE"},         {"Papel", "LOGICAL"},      {"chkFacturaPorEmail", "LOGICAL"},
                  {"CodZVK", "TEXT(150)"}}});
    t.push_back({"PROVEEDORES",
                 {{"IdProveedor", "COUNTER"}, {"Nombre", "TEXT(50)"}, {Direccion, "TEXT(60)"},
                  {"Ciudad", "TEXT(50)"},     {"Provincia", "TEXT(20)"}, {CodPostal, "TEXT(5)"},
                  {"CIF", "TEXT(10)"},        {"Telefono", "TEXT(12)"}, {"Fax", "TEXT(12)"},
                  {"EMail", "TEXT(35)"},      {"Movil", "TEXT(12)"},  {"Remesa", "TEXT(4)"},
                  {"Grupo", "TEXT(10)"},      {"Notas", "MEMO"},      {"Cese", "DATE"}}});
    // There is no counter, so a fee line has no key of its own; a client may have several, told
    // apart only by their contents.
    t.push_back({"HONORARIOS",
                 {{"IdCliente", "LONG"}, {"IdConcepto", "INTEGER"}, {"Devengo", "TEXT(2)"},
                  {"Importe", "CURRENCY"}, {"Suplido", "LOGICAL"}, {"CLAVE", "TEXT(10)"}}});
    t.push_back({"CONCEPTOS", {{"IdConcepto", "INTEGER"}, {"Texto", "MEMO"}, {"TextoCorto", "text(255)"}}});
    t.push_back({"EXPEDIENTES",
                 {{"Id", "COUNTER"}, {"IdCliente", "LONG"}, {"Codigo", "TEXT(15)"},
                  {"Descripcion", "TEXT(50)"}, {"FechaInicio", "DATE"}, {"FechaFinPrevista", "DATE"},
                  {"FechaFin", "DATE"}, {"SwAcabado", "LOGICAL"}, {"SwFacturado", "LOGICAL"},
                  {"FechaTope", "DATE"}, {"Numero", "INTEGER"}, {"Serie", "TEXT(4)"}}});
    t.push_back({"TAREAS",
                 {{"Id", "COUNTER"}, {"IdTarea", "LONG"}, {"IdExpediente", "LONG"},
                  {"IdCliente", "LONG"}, {"Descripcion", "TEXT(50)"}, {"FechaInicio", "DATE"},
                  {"FechaFinPrevista", "DATE"}, {"FechaFin", "DATE"}, {"SwAcabado", "LOGICAL"},
                  {"Importe", "CURRENCY"}, {"Ingresos", "CURRENCY"}, {"Gastos", "CURRENCY"},
                  {"Tiempo", "CURRENCY"}, {"Memo", "MEMO"}, {"Encargado", "TEXT(60)"}}});
    t.push_back({"CLIDOCUMENTOS", {{"Id", "COUNTER"}, {"IdCliente", "LONG"}, {"Documento", "MEMO"}}});
    // Ends up with 34 columns: the two identifiers, CAMPO1 to CAMPO30 and the two memos.
    Campos recibos{{"Id", "COUNTER"}, {"IdRecibo", "LONG"}};
    numerados(recibos, QStringLiteral("CAMPO"), 30, QStringLiteral("TEXT(150)"));
    recibos.push_back({"MEMO1", "MEMO"});
    recibos.push_back({"MEMO2", "MEMO"});
    t.push_back({"RECIBOS", recibos});
    // The working table carries a counter Id ahead of the 17 invoice columns, 18 in all, while the
    // yearly tables start at IdFactura. Rows moved between them must therefore name their columns;
    // copying by position would shift every value by one.
    Campos trabajo{{"Id", "COUNTER"}};
    for (const db::ColumnDef &c : facturas())
        trabajo.push_back(c);
    t.push_back({"FACTURAS", trabajo});
    porAnio(t, QStringLiteral("FACTURAS"), ejercicio, facturas());
    t.push_back({Facturacion, albaranes()});
    porAnio(t, QStringLiteral("ALBARANES"), ejercicio, albaranes());
    t.push_back({"OBLIGACIONES", {{"IdObligacion", "COUNTER"}, {"Descripcion", "TEXT(60)"}}});
    t.push_back({"CLITELEFONOS",
                 {{"IdTelefono", "COUNTER"}, {"IdEmpresa", "LONG"}, {"Tipo", "TEXT(1)"},
                  {"Descripcion", "TEXT(50)"}, {"Numero", "TEXT(50)"}, {"Extension", "INTEGER"},
                  {"Prioridad", "INTEGER"}}});
    porAnio(t, QStringLiteral("ESTADOFACTURAS"), ejercicio, estadosFactura());
    // Two characters fit every default code, from "M" to "12". The Devengo columns of HONORARIOS
    // and CLIOBLIGACIONES have the same width, so a longer code would not fit there either.
    t.push_back({"DEVENGOS", {{"IdDevengo", "COUNTER"}, {"Clave", "TEXT(2)"}, {"Texto", "TEXT(20)"}}});
    t.push_back({"ENTREGASACUENTA",
                 {{"IdEntrega", "COUNTER"}, {"idCliente", "LONG"}, {"Descripcion", "TEXT(255)"},
                  {"Fecha", "DATE"}, {"Importe", "CURRENCY"}, {"Facturado", "LOGICAL"}}});
    t.push_back({"DATOSADICIONALESCLIENTE",
                 {{"IdDatoAdicional", "COUNTER"}, {"idCliente", "LONG"}, {"Dato", "TEXT(255)"}}});
    t.push_back({"ESTADOFACTURAS", estadosFactura()});
    t.push_back({"ESTADOS", {{"Id", "COUNTER"}, {"Estado", "TEXT(50)"}}});
    t.push_back({"EMPLEADOS", {{"IdEmpleado", "COUNTER"}, {"Empleado", "TEXT(100)"}, {"Email", "TEXT(255)"}}});
    t.push_back({"APORTACIONES",
                 {{"Idaportacion", "COUNTER"}, {"idCliente", "LONG"}, {"Fecha", "DATE"},
                  {"Motivo", "TEXT(20)"}, {"Importe", "CURRENCY"}, {"idExpediente", "LONG"}}});
    // Pass holds a password hash, so it is wider than the scrambled form needed.
    t.push_back({"USUARIOS",
                 {{"IdUsuario", "COUNTER"}, {"Nombre", "TEXT(30)"}, {"Pass", "TEXT(255)"},
                  {"Permiso", "INTEGER"}, {"PalabraPaso", "TEXT(50)"}}});
    t.push_back({"CLIOBLIGACIONES",
                 {{"IdCliObligacion", "COUNTER"}, {"IdCliente", "LONG"}, {"IdObligacion", "INTEGER"},
                  {"Devengo", "TEXT(2)"}, {"Nota", "TEXT(60)"}}});
    t.push_back({"NOTASFACTURA", {{"Id", "COUNTER"}, {"IdCliente", "LONG"}, {"Nota", "MEMO"}}});
    // The text group stops at 9 while values and dates run to 10, so a loop over all three groups
    // cannot share one upper bound. With Codigo and Memo1 there are 31 columns.
    Campos informe{{"Codigo", "LONG"}};
    numerados(informe, QStringLiteral("Texto"), 9, QStringLiteral("TEXT(100)"));
    numerados(informe, QStringLiteral("Valor"), 10, QStringLiteral("CURRENCY"));
    numerados(informe, QStringLiteral("Fecha"), 10, QStringLiteral("DATE"));
    informe.push_back({"Memo1", "MEMO"});
    t.push_back({"INFORMETMP", informe});
    // The months whose fees a saved billing run billed: each fee line it invoiced (by its key
    // in the delivery-note table of the working year) with that year and the month's name.
    t.push_back({"MESESDEVENGADOS", {{"Id", "COUNTER"}, {"Ejercicio", "INTEGER"}, {"IdAlbaran", "LONG"},
                                     {"Mes", "TEXT(20)"}}});
    // The files a saved billing run still owes to the disk, recorded in its transaction and
    // struck off as they are written: its e-mail copies and archive images (made from its
    // report rows, kept below), and the copies and electronic invoices it wrote before the
    // commit under a temporary name, to be put in place. The path of a file is relative to
    // the data folder.
    t.push_back({"FICHEROSPENDIENTES",
                 {{"Id", "COUNTER"}, {"Proceso", "LONG"}, {"Clase", "TEXT(10)"}, {"Fichero", "MEMO"},
                  {"TablaFacturas", "TEXT(20)"}, {"IdFactura", "LONG"}, {"Serie", "TEXT(3)"},
                  {"IdCliente", "LONG"}, {"Plantilla", "TEXT(255)"}, {"Despacho", "TEXT(255)"}}});
    // A separate copy, so the widening below leaves INFORMES with its TEXT(9) columns. The loop
    // must take each column by reference, or the new width would be lost.
    Campos informesPendientes = camposInformes();
    // The tax identifiers are kept whole, however long the run printed them: a server refuses
    // a text longer than its column where a file stores it.
    for (db::ColumnDef &c : informesPendientes)
        if (c.name == QLatin1String("CifCliente") || c.name == QLatin1String("MiCif"))
            c.typeWord = QStringLiteral("TEXT(255)");
    // FICHEROSPENDIENTES has a column of the same name and type, by which the kept rows of a run
    // can be matched with the files it still owes.
    informesPendientes.push_back({"Proceso", "LONG"});
    t.push_back({"INFORMESPENDIENTES", informesPendientes});
    return t;
}

// Must name the same tables as the branches of FilasIniciales: one listed only here would get an
// empty set of rows. The comparison is exact, so "claves" in lower case gives false.
bool TieneFilasPorDefecto(const QString &tabla)
{
    return tabla == QLatin1String("CLAVES") || tabla == QLatin1String("DEVENGOS")
           || tabla == QLatin1String("USUARIOS");
}

// The two passwords are used for USUARIOS alone and are placed in the rows exactly as given; for
// any other table they are ignored.
FilasPorDefecto FilasIniciales(const QString &tabla, const QString &passAdministrador,
                               const QString &passUsuario)
{
    // The counter ID is not among the columns, so its value is left to the database.
    if (tabla == QLatin1String("CLAVES"))
        return {{"clave", "Descripcion"},
                {{"ACTAUT", "Autónomos activos"},
                 {"ACTEMP", "Empleados activos"},
                 {"ACT", "Total activos"},
                 {"ALT", "Altas en el mes"},
                 {"BAJ", "Bajas en el mes"}}};
    if (tabla == QLatin1String("DEVENGOS")) {
        // Six letter codes for the periods come first; the loop below adds the twelve months, 18
        // rows in total.
        FilasPorDefecto f{{"Clave", "Texto"},
                          {{"M", "Mensual"},
                           {"B", "Bimensual"},
                           {"T", "Trimestral"},
                           {"C", "Cuatrimestral"},
                           {"S", "Semestral"},
                           {"A", "Anual"}}};
        const char *meses[] = {"enero", "febrero", "marzo",     "abril",   "mayo",      "junio",
                               "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
        // The month number is the code and also picks the name, one place lower because the array
        // starts at 0: m = 3 gives "3" and "En marzo".
        for (int m = 1; m <= 12; ++m)
            f.filas.push_back({QString::number(m), QStringLiteral("En ") + QString::fromUtf8(meses[m - 1])});
        return f;
    }
    // Permiso is an INTEGER column but travels as the text "1", since filas holds only strings.
    // Columns left out here, such as PalabraPaso, get no value from these rows.
    if (tabla == QLatin1String("USUARIOS"))
        return {{"Nombre", "Pass", "Permiso"},
                {{"Administrador", passAdministrador, "1"}, {"USUARIO", passUsuario, "1"}}};
    // Any other name yields empty lists and no error, so a mistyped table name goes unnoticed
    // unless TieneFilasPorDefecto is asked first.
    return {};
}

// For 2024: FACTURAS, then FACTURAS2018 to FACTURAS2024, eight names. The bounds repeat those of
// porAnio and have to change together with them.
QStringList TablasConIndicesRehechos(int ejercicio)
{
    QStringList tablas{QStringLiteral("FACTURAS")};
    for (int anio = ejercicio - AniosAnteriores; anio <= ejercicio; ++anio)
        tablas.append(QStringLiteral("FACTURAS") + QString::number(anio));
    return tablas;
}

// An index takes its name from its table alone, so a table may appear only once here: a second
// entry for CLIENTES would ask for "PrimaryKey_CLIENTES" again.
std::vector<Indice> IndicesPrincipales(int ejercicio)
{
    std::vector<Indice> i;
    // Built from the very list of tables whose indexes are deleted first, so each of those gets
    // its index back.
    for (const QString &t : TablasConIndicesRehechos(ejercicio))
        i.push_back({t, "IdFactura"});
    i.push_back({"CLIENTES", "IdCliente"});
    i.push_back({"PROVEEDORES", "IdProveedor"});
    // Indexed by client, the table having no counter; several fee lines can share the value.
    i.push_back({"HONORARIOS", "IdCliente"});
    i.push_back({"CONCEPTOS", "IdConcepto"});
    i.push_back({"EXPEDIENTES", "Id"});
    i.push_back({"TAREAS", "idTarea"});
    i.push_back({"RECIBOS", "IdRecibo"});
    i.push_back({Facturacion, "IdAlbaran"});
    // Same range as the yearly tables of porAnio; for 2024 the last name is
    // "PrimaryKey_ALBARANES2024".
    for (int anio = ejercicio - AniosAnteriores; anio <= ejercicio; ++anio)
        i.push_back({QStringLiteral("ALBARANES") + QString::number(anio), "IdAlbaran"});
    i.push_back({"DATOSADICIONALESCLIENTE", "IdDatoAdicional"});
    i.push_back({"ESTADOFACTURAS", "IdEstado"});
    i.push_back({"APORTACIONES", "Idaportacion"});
    i.push_back({"USUARIOS", "IdUsuario"});
    i.push_back({"CLIOBLIGACIONES", "IdCliObligacion"});
    i.push_back({"NOTASFACTURA", "Id"});
    return i;
}

// INFORMETMP2008 is a fixed name that does not follow the working year. It holds a counter and 40
// general text columns, whose meaning is left to the code that fills them; INFORMES keeps the
// report columns at their original widths.
std::vector<Tabla> TablasTemporales()
{
    Campos generico{{"Id", "COUNTER"}};
    numerados(generico, QStringLiteral("CAMPO"), 40, QStringLiteral("TEXT(100)"));
    return {{"INFORMETMP2008", generico}, {"INFORMES", camposInformes()}};
}

} // namespace billing::esquema
