// The mode and sources read at start-up, and the document rows of both modes read from real
// folders and SQLite files.
#include "mailer/arranquecorvessa.h"
#include "mailer/filadocumento.h"
#include "mailer/valorescorvessa.h"
#include "tests/support/dbtables.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/scripted.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace mailer;

namespace {

const QString kCarpeta = QStringLiteral("Datos/facturasPorEmail/2024/");

// The columns of a row, in the list's order, with the icon and the file name of its tag.
QStringList columnas(const FilaDocumento &f)
{
    // The path is cut down to the file name, as the folder before it is temporary and differs
    // between runs.
    return {f.destinatario, f.email, f.periodo, f.documento, f.tamano, f.fecha, QString::number(f.icono),
            QFileInfo(f.ruta).fileName()};
}

class Documentos : public test::ScriptedTest {
protected:
    test::InstalacionCorreo inst;

    // The billing fixture: four clients, seven files of which four are listed.
    void facturas()
    {
        db::Database bd = inst.baseFacturacion();
        inst.cliente(bd, 123, QStringLiteral("Gestoría Norte"),
                     {{QStringLiteral("uno@norte.es"), 0}, {QStringLiteral(" dos@norte.es "), 1}, {QStringLiteral("tres@norte.es"), 1},
                      {QStringLiteral("612000000"), 1, QStringLiteral("T")}});
        inst.cliente(bd, 124, QStringLiteral("Álvarez y Cía"),
                     {{QStringLiteral("a@alvarez.es"), 0}, {QStringLiteral("b@alvarez.es"), 0}, {QStringLiteral("c@alvarez.es"), 0}});
        inst.cliente(bd, 126, QStringLiteral("Sin Correo SL"));
        // Sizes are shown in whole kilobytes, rounded down: 3000 / 1024 is 2.9 and gives "2 KB",
        // 1023 gives "0 KB" and 5000 gives "4 KB".
        inst.documento(kCarpeta + QStringLiteral("000123_20240131_000045_P.PDF"), 3000);
        inst.documento(kCarpeta + QStringLiteral("000123_20240215_000046_P.ENVIADO.PDF"), 1023);
        inst.documento(kCarpeta + QStringLiteral("000124_20240110_000047_p.pdf"), 5000);
        inst.documento(kCarpeta + QStringLiteral("000125_20240120_000048_P.PDF")); // client deleted
        // A client without addresses still gets its row, with an empty email, and so does an empty
        // file; a client that is not in the database gets none.
        inst.documento(kCarpeta + QStringLiteral("000126_20240105_000049_P.PDF"), 0);
        inst.documento(kCarpeta + QStringLiteral("000123_20230131_000040_P.PDF")); // another year
        inst.documento(kCarpeta + QStringLiteral("00123_20240131_000045_P.PDF"));  // five digits
        inst.documento(kCarpeta + QStringLiteral("000123_20240131_000045_P.txt"));
        // Comes after the files and settings are in place, because it fills Valores, from which
        // leer() takes the document type. A failed ASSERT leaves this helper only, not the test
        // that called it.
        ASSERT_TRUE(AbrirOrigen());
    }
    std::vector<QStringList> leer(int mes, const QString &busqueda = {}, int anio = 2024)
    {
        std::vector<QStringList> r;
        for (const FilaDocumento &f : LeerDocumentos({anio, mes, busqueda, Valores.tiposDocumento.value(0)}))
            r.push_back(columnas(f));
        return r;
    }
};

// Taken from the file name: 000123 loses one digit and is joined to the client's name in capitals,
// 20240131 gives the date in both of its forms, and 000045 is the document. The icon is 1, or 2
// once the name has ENVIADO in it.
const QStringList k123 = {QStringLiteral("00123 GESTORÍA NORTE"), QStringLiteral("dos@norte.es"), QStringLiteral("31/01/2024"),
                          QStringLiteral("000045"), QStringLiteral("2 KB"), QStringLiteral("20240131"), QStringLiteral("1"),
                          QStringLiteral("000123_20240131_000045_P.PDF")};
const QStringList k123Enviado = {QStringLiteral("00123 GESTORÍA NORTE"), QStringLiteral("dos@norte.es"), QStringLiteral("15/02/2024"),
                                 QStringLiteral("000046"), QStringLiteral("0 KB"), QStringLiteral("20240215"), QStringLiteral("2"),
                                 QStringLiteral("000123_20240215_000046_P.ENVIADO.PDF")};
const QStringList k124 = {QStringLiteral("00124 ÁLVAREZ Y CÍA"), QStringLiteral("c@alvarez.es"), QStringLiteral("10/01/2024"),
                          QStringLiteral("000047"), QStringLiteral("4 KB"), QStringLiteral("20240110"), QStringLiteral("1"),
                          QStringLiteral("000124_20240110_000047_p.pdf")};
const QStringList k126 = {QStringLiteral("00126 SIN CORREO SL"), QString(), QStringLiteral("05/01/2024"),
                          QStringLiteral("000049"), QStringLiteral("0 KB"), QStringLiteral("20240105"), QStringLiteral("1"),
                          QStringLiteral("000126_20240105_000049_P.PDF")};

TEST_F(Documentos, InvoiceRowsPerMonthTab)
{
    facturas();
    EXPECT_EQ(Valores.modo, Modo::Facturacion);
    EXPECT_EQ(Valores.tiposDocumento, QStringList{QStringLiteral("FACTURAS")});
    EXPECT_EQ(Valores.CarpetaDocumentos, inst.dir.file(QStringLiteral("Datos/facturasPorEmail/")))
        << "the folder is found whatever its case";
    EXPECT_EQ(leer(1), (std::vector<QStringList>{k123, k124, k126}));
    EXPECT_EQ(leer(2), (std::vector<QStringList>{k123Enviado}));
    EXPECT_EQ(leer(3), std::vector<QStringList>{});
    // The rows come by client and, within a client, by date: 000123 with January and then
    // February, then 000124 and 000126.
    EXPECT_EQ(leer(13), (std::vector<QStringList>{k123, k123Enviado, k124, k126})) << "TODOS: the whole year";
    // The file dated 2023 lies in the folder of 2024, so neither year lists it: there the date is
    // wrong, here the folder is missing.
    EXPECT_EQ(leer(1, {}, 2023), std::vector<QStringList>{}) << "no folder for 2023";
    const FilaDocumento f = LeerDocumentos({2024, 1, {}, kTipoFacturas}).front();
    EXPECT_EQ(f.ruta, inst.dir.file(kCarpeta + QStringLiteral("000123_20240131_000045_P.PDF")));
}

TEST_F(Documentos, SearchesFindDatesNumbersAndNamesInAnyCase)
{
    facturas();
    struct Caso {
        const char *busqueda;
        int mes;
        std::vector<QStringList> filas;
    };
    // The search covers more than the names: "31/01" hits the date as shown, "20240105" its other
    // form and "4 kb" the size. Spaces around the text are dropped, and case is ignored for
    // accented letters too, which plain ASCII folding would miss. The month still applies:
    // "DOS@NORTE" in January finds one row, while "norte" over the whole year finds two.
    const Caso casos[] = {
        {"31/01", 13, {k123}},
        {" 000047 ", 1, {k124}},
        {"norte", 13, {k123, k123Enviado}},
        {"ÁLVAREZ", 1, {k124}},
        {"álvarez", 1, {k124}},
        {"DOS@NORTE", 1, {k123}},
        {"20240105", 1, {k126}},
        {"4 kb", 1, {k124}},
        {"00126", 1, {k126}},
        {"nadie", 13, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.busqueda);
        EXPECT_EQ(leer(c.mes, QString::fromUtf8(c.busqueda)), c.filas);
    }
    // The search text is shown trimmed and in capitals; one made of spaces counts as no search, so
    // nothing is added.
    EXPECT_EQ(TextoDetalle(QStringLiteral("  norte ")), QStringLiteral("Documentos    Filtrado por: NORTE"));
    EXPECT_EQ(TextoDetalle(QStringLiteral("   ")), QStringLiteral("Documentos"));
    EXPECT_EQ(TextoCuenta(3), QStringLiteral("Nº de documentos:  3"));
}

TEST_F(Documentos, PayrollRowsTakeTheYearFromTheTabAndTheAddressByTaxId)
{
    db::Database bd = inst.baseNomina();
    inst.empleado(bd, 7, QStringLiteral("Ana Pérez"));
    inst.empleado(bd, 8, QStringLiteral("Luis Gómez"));
    inst.baseFacturacion(); // RutaFicheros wins
    db::Database alt = inst.baseAlternativa();
    // Two rows share this tax id, and the address of the first one inserted is the one expected.
    alt.execute(QStringLiteral("INSERT INTO DIRECCIONES VALUES ('12345678Z', 'ana@correo.es', 'Ana')"));
    alt.execute(QStringLiteral("INSERT INTO DIRECCIONES VALUES ('12345678Z', 'otra@correo.es', 'Ana')"));
    const QString c = QStringLiteral("Nomina/publicar/NOMINAS/");
    // The name holds the employee, the period, a letter after the X and the tax id. M becomes
    // Mensualidad, A Atrasos and P Pagas; a letter without a name of its own, like the second X
    // below, is shown as it is. The _ENE at the end changes nothing in the row.
    inst.documento(c + QStringLiteral("0000007_2401XM_12345678Z_ENE.PDF"), 4096);
    inst.documento(c + QStringLiteral("0000007_2401XA_12345678Z.ENVIADO.PDF"));
    inst.documento(c + QStringLiteral("0000008_2401XP_87654321X.pdf"));
    inst.documento(c + QStringLiteral("0000008_2401XX_87654321X.PDF"));
    inst.documento(c + QStringLiteral("0000009_2401XM_11111111H.PDF")); // no such employee
    inst.documento(c + QStringLiteral("0000007_2301XM_12345678Z.PDF")); // 2023
    ASSERT_TRUE(AbrirOrigen());
    EXPECT_EQ(Valores.modo, Modo::Nomina);
    EXPECT_EQ(Valores.tiposDocumento, TiposNomina());
    EXPECT_EQ(Valores.RutaOrigen, inst.dir.file(QStringLiteral("Nomina/zvkmerl.mdb")));

    auto fila = [](const char *nombre, const char *email, const char *doc, const char *kb, const char *icono, const char *fichero) {
        return QStringList{QString::fromUtf8(nombre), QString::fromUtf8(email), QStringLiteral("2401"), QString::fromUtf8(doc),
                           QString::fromUtf8(kb), QString(), QString::fromUtf8(icono), QString::fromUtf8(fichero)};
    };
    // Sorted by employee and then with A before M, although the M file was made first.
    const std::vector<QStringList> esperado{
        {fila("0000007 ANA PÉREZ", "ana@correo.es", "Atrasos", "2 KB", "2", "0000007_2401XA_12345678Z.ENVIADO.PDF")},
        {fila("0000007 ANA PÉREZ", "ana@correo.es", "Mensualidad", "4 KB", "1", "0000007_2401XM_12345678Z_ENE.PDF")},
        {fila("0000008 LUIS GÓMEZ", "", "Pagas", "2 KB", "1", "0000008_2401XP_87654321X.pdf")},
        {fila("0000008 LUIS GÓMEZ", "", "X", "2 KB", "1", "0000008_2401XX_87654321X.PDF")},
    };
    EXPECT_EQ(leer(1), esperado);
    EXPECT_EQ(leer(13, QStringLiteral("mensualidad")), std::vector<QStringList>{esperado[1]});
    // Finds just the row whose whole document column is X, which shows that a # parts the columns
    // in the text searched. It lets a user ask for a complete value instead of a fragment.
    EXPECT_EQ(leer(13, QStringLiteral("#x#")), std::vector<QStringList>{esperado[3]});
    EXPECT_EQ(leer(1, {}, 2023).size(), 1u) << "the tab of 2023 looks for periods starting with 23";
    EXPECT_TRUE(LeerDocumentos({2024, 1, {}, QStringLiteral("CONTRATOS")}).empty());
}

TEST_F(Documentos, PayrollWithoutAnAlternativeSourceHasNoAddresses)
{
    db::Database bd = inst.baseNomina();
    inst.empleado(bd, 7, QStringLiteral("Ana"));
    inst.documento(QStringLiteral("Nomina/publicar/NOMINAS/0000007_2401XM_12345678Z.PDF"));
    // The setting points at a file that is not there. The start still succeeds and the payroll row
    // is listed, only without an address.
    inst.grabar(QStringLiteral("EMAIL_ALTERNATIVO"), QStringLiteral("BASE_ORIGEN"), inst.dir.file(QStringLiteral("falta.mdb")));
    ASSERT_TRUE(AbrirOrigen());
    EXPECT_FALSE(Valores.BDAlternativa.isOpen());
    EXPECT_EQ(Valores.Alternativa.BASE_ORIGEN, inst.dir.file(QStringLiteral("falta.mdb")));
    EXPECT_TRUE(Valores.Alternativa.TABLA_ORIGEN.isEmpty());
    const std::vector<FilaDocumento> filas = LeerDocumentos({2024, 1, {}, QStringLiteral("NOMINAS")});
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].email, QString());
}

TEST_F(Documentos, NamesOfTheAlternativeSourceMustBeInItsTables)
{
    db::Database bd = inst.baseNomina();
    inst.empleado(bd, 7, QStringLiteral("Ana"));
    inst.documento(QStringLiteral("Nomina/publicar/NOMINAS/0000007_2401XM_12345678Z.PDF"));
    db::Database alt = inst.baseAlternativa();
    alt.execute(QStringLiteral("INSERT INTO DIRECCIONES VALUES ('12345678Z', 'ana@correo.es', 'Ana')"));
    test::createTable(alt, QStringLiteral("Mal \"Nombre\""), QStringLiteral("NIF TEXT(9), CORREO TEXT(50)"));
    // In SQL a quote inside a quoted name is doubled, so this is the same table that the settings
    // below call Mal "Nombre".
    alt.execute(QStringLiteral("INSERT INTO \"Mal \"\"Nombre\"\"\" VALUES ('12345678Z', 'rara@correo.es')"));
    alt.close();
    struct Caso {
        const char *tabla, *nif, *email, *esperado;
    };
    // A name is used only if the database has a table or column so called, so SQL put in its place
    // is not run. Inserted as it stands, "NIF = NIF OR 1" would match every row and "(SELECT 'x')"
    // would give x as the address; both have to end with no address. An empty name leaves the
    // source closed in the same way.
    const Caso casos[] = {
        {"direcciones", "nif", "correo", "ana@correo.es"}, // names as SQL folds them
        {"Mal \"Nombre\"", "NIF", "CORREO", "rara@correo.es"},
        {"x; DROP TABLE DIRECCIONES", "NIF", "CORREO", ""},
        {"DIRECCIONES", "NIF = NIF OR 1", "CORREO", ""},
        {"DIRECCIONES", "NIF", "(SELECT 'x')", ""},
        {"DIRECCIONES", "NIF", "", ""},
        {"", "NIF", "CORREO", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabla);
        // Clears what the last turn left in Valores, since AbrirOrigen() is called again on
        // changed settings.
        Valores.reset();
        inst.grabar(QStringLiteral("EMAIL_ALTERNATIVO"), QStringLiteral("TABLA_ORIGEN"), QString::fromUtf8(c.tabla));
        inst.grabar(QStringLiteral("EMAIL_ALTERNATIVO"), QStringLiteral("NIF_CAMPO"), QString::fromUtf8(c.nif));
        inst.grabar(QStringLiteral("EMAIL_ALTERNATIVO"), QStringLiteral("EMAIL_CAMPO"), QString::fromUtf8(c.email));
        ASSERT_TRUE(AbrirOrigen());
        EXPECT_EQ(Valores.BDAlternativa.isOpen(), *c.esperado != 0);
        const std::vector<FilaDocumento> filas = LeerDocumentos({2024, 1, {}, QStringLiteral("NOMINAS")});
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(filas[0].email, QString::fromUtf8(c.esperado));
    }
    const db::Database intacta = db::Database::open(inst.dir.file(QStringLiteral("Otros/direcciones.mdb")), db::OpenMode::ReadOnly);
    // The row is still there, so the DROP TABLE in the settings was not carried out.
    EXPECT_EQ(intacta.scalar(QStringLiteral("SELECT COUNT(*) FROM DIRECCIONES")).toInteger(), 1);
}

TEST_F(Documentos, SourcesThatAreMissingEndTheStartWithTheirMessages)
{
    struct Caso {
        const char *nombre;
        std::function<void(test::InstalacionCorreo &)> preparar;
        QStringList mensajes;
    };
    const QString sinOrigen = QStringLiteral("No se ha podido localizar la aplicación de origen");
    const QString sinRuta = QStringLiteral("Ruta de la BBDD no configurada");
    // sinOrigen appears just when neither the payroll folder nor the billing database is
    // configured, and blanks count as not configured. Once one of them has a value, a database
    // that cannot be found or opened gives sinRuta alone, even for the question mark and for a
    // file that is no database.
    const Caso casos[] = {
        {"nothing configured", [](test::InstalacionCorreo &) {}, {sinOrigen, sinRuta}},
        {"blank payroll folder and blank database",
         [](test::InstalacionCorreo &i) {
             i.grabar(QStringLiteral("clsEmpleado"), QStringLiteral("RutaFicheros"), QStringLiteral("   "));
             i.grabar(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), QStringLiteral("  "));
         },
         {sinOrigen, sinRuta}},
        {"billing database moved",
         [](test::InstalacionCorreo &i) { i.grabar(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), QStringLiteral("C:\\Datos\\Tarvelo.mdb")); },
         {sinRuta}},
        {"question mark", [](test::InstalacionCorreo &i) { i.grabar(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), QStringLiteral("?")); },
         {sinRuta}},
        {"no payroll database",
         [](test::InstalacionCorreo &i) { i.grabar(QStringLiteral("clsEmpleado"), QStringLiteral("RutaFicheros"), i.dir.path()); },
         {sinRuta}},
        {"not a database",
         [](test::InstalacionCorreo &i) {
             i.dir.write(QStringLiteral("Tarvelo.mdb"), "esto no es una base de datos");
             i.grabar(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), QStringLiteral("Tarvelo.mdb"));
         },
         {sinRuta}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new installation for each case, made after the one of the fixture, so the settings of
        // one case do not reach the next.
        test::InstalacionCorreo i;
        Valores.reset();
        c.preparar(i);
        // Queued before the start, because the boxes come up while AbrirOrigen() runs. A pending()
        // of 0 afterwards shows that none of them was left out.
        for (const QString &m : c.mensajes)
            test::messageBoxes().expect(m);
        EXPECT_FALSE(AbrirOrigen());
        EXPECT_EQ(test::messageBoxes().pending(), 0u);
        for (const ui::MessageBoxRequest &b : test::messageBoxes().shown()) {
            EXPECT_EQ(b.title, QStringLiteral("Aviso"));
            EXPECT_EQ(b.icon, ui::vbInformation);
        }
        EXPECT_FALSE(Valores.BDOrigen.isOpen());
        // Installed again so that shown() in the next case does not include the boxes of this one.
        test::installScriptedServices();
    }
}

TEST_F(Documentos, ADatabaseNamedWithoutAFolderLiesInTheProgramFolder)
{
    inst.baseFacturacion(QStringLiteral("Tarvelo.mdb"));
    // Differs in case from the file on disk; the path found has to come back in the spelling of
    // the disk, not of the setting.
    inst.grabar(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), QStringLiteral("TARVELO.MDB"));
    ASSERT_TRUE(AbrirOrigen());
    EXPECT_EQ(Valores.RutaOrigen, inst.dir.file(QStringLiteral("Tarvelo.mdb")));
    // The documents folder is looked for beside the database, so it moves with it: under Datos/ in
    // the invoice test, directly in the program folder here.
    EXPECT_EQ(Valores.CarpetaDocumentos, inst.dir.file(QStringLiteral("FacturasPorEmail/")));
    EXPECT_TRUE(Valores.BDOrigen.isReadOnly());
}

} // namespace
