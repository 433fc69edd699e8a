// The journal window's commands on an entry, without the window: the export with its checks
// and both formats (the import file against issue's golden file, the workbook read back with
// openpyxl), the listing's rows and report, and the last file opened.
#include "billing/remittances/exportacionasiento.h"

#include "billing/data/programvalues.h"
#include "common/preparacioninforme.h"
#include "common/peticioninforme.h"
#include "platform/report/report.h"
#include "tests/billing/remittances/apuntes.h"
#include "tests/billing/remittances/golden.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/lecturabase.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/support/libro.h"
#include "tests/support/tool.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using billing::Apunte;
using billing::ExportacionAsiento;
using billing::ModeloAsiento;
using remtest::apunte;

// Passed to every export, so what is written does not depend on the day the tests run.
const QDate kFecha(2026, 12, 21);
// Closes a successful export. The failed-write test also checks that this text is absent.
const QString kConcluido = QStringLiteral("Proceso concluido");

// One balanced entry: debit 118 against credits 100 + 18. The side a line does not use holds a
// single blank, not an empty text or "0". Tests that need an unbalanced or refused entry change
// one field of a copy, so changing these amounts changes which boxes they must expect.
std::vector<Apunte> ejemplo()
{
    return {apunte("001", "430", "000123", "N/Fra. 57", "118", " "), apunte("001", "700", "0", "N/Fra. 57", " ", "100"),
            apunte("001", "477", "0", "N/Fra. 57", " ", "18")};
}

// Each test gets a new fixture and with it a new program folder, so the file counts below start
// from an empty one. The boxes a test expects are queued before the call that shows them.
class Exportacion : public test::ScriptedTest {
protected:
    QString fichero(const char *nombre) const { return dir.file(QString::fromLatin1(nombre)); }
    // Earlier export files, in other letter cases.
    void anteriores() const
    {
        // The four extensions differ, so these are four separate files whatever the file system
        // does with letter case. The tests count on that 4 to tell that nothing was deleted, and
        // one reads "anterior" back to see that the content was not touched either.
        dir.write(QStringLiteral("Asientos.txt"), "anterior");
        dir.write(QStringLiteral("asientos.LOT"), "lote");
        dir.write(QStringLiteral("ASIENTOS.xlsx"), "libro");
        dir.write(QStringLiteral("asientos.XLS"), "libro de antes");
    }
    // Hidden files are listed too, so a leftover with a leading dot would show up in the
    // comparisons. Folders are left out, and the order is by name.
    QStringList ficheros() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    bool exportar(ModeloAsiento &m, const char *formato = "CONTAPLUS")
    {
        // The sums are worked out afresh on each call, because the export takes the imbalance as
        // an argument and asks its question by it. A test that alters amounts therefore has no
        // need to recalculate first.
        return ExportacionAsiento::GenerarFicheroIntercambio(m, m.RecalcularSumas().descuadre,
                                                             QString::fromLatin1(formato), kFecha);
    }
    void esperaTexto() const
    {
        // Expected for the import file; the workbook exports run without this box. The name is in
        // capitals even when an earlier "Asientos.txt" is in the folder.
        test::messageBoxes().expect(QStringLiteral("El proceso generará el fichero ") + fichero("ASIENTOS.TXT") + u'.');
    }
    test::TempProgramDir dir;
};

TEST_F(Exportacion, AnEmptyEntryIsRefused)
{
    ModeloAsiento m;
    anteriores();
    test::messageBoxes().expect(QStringLiteral("Primero genere el asiento"));
    EXPECT_FALSE(exportar(m));
    // The refusal comes before the earlier files are cleared away.
    EXPECT_EQ(ficheros().size(), 4);
}

TEST_F(Exportacion, TheImportFileIsTheGoldenFileAndTheEarlierFilesGoInAnyCase)
{
    ModeloAsiento m;
    m.Cargar(ejemplo());
    anteriores();
    esperaTexto();
    test::messageBoxes().expect(kConcluido);
    EXPECT_TRUE(exportar(m));
    // One file is left of five names: the export removes the earlier text, the .LOT and both
    // workbooks, whichever format it writes.
    EXPECT_EQ(ficheros(), QStringList{"ASIENTOS.TXT"});
    EXPECT_TRUE(golden::sameBytes(fichero("ASIENTOS.TXT"), QStringLiteral("asiento_tipo18.txt")));
}

TEST_F(Exportacion, AnUnbalancedEntryAsksNoKeepsTheFilesYesWritesIt)
{
    std::vector<Apunte> a = ejemplo();
    // Debit 119 against credits 100 + 18 = 118, a difference of 1, is enough to bring up the
    // question.
    a[0][Apunte::Debe] = QStringLiteral("119");
    ModeloAsiento m;
    m.Cargar(a);
    anteriores();
    const QString pregunta = QStringLiteral("El asiento está descuadrado, ¿Desea continuar?");
    test::messageBoxes().expect(pregunta, ui::vbNo);
    EXPECT_FALSE(exportar(m));
    // These read the last box shown, so they must stay ahead of the second export, which shows
    // more boxes.
    EXPECT_EQ(test::messageBoxes().shown().back().buttons, ui::vbYesNo);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
    EXPECT_EQ(ficheros().size(), 4) << "the earlier files are kept";
    // The same model is exported again after the "no", which shows that the refusal left it
    // usable. The boxes now come as question, announcement of the file, conclusion.
    test::messageBoxes().expect(pregunta, ui::vbYes);
    esperaTexto();
    test::messageBoxes().expect(kConcluido);
    EXPECT_TRUE(exportar(m));
}

TEST_F(Exportacion, AFilteredEntryAsksAndYesExportsOnlyTheShownLines)
{
    std::vector<Apunte> a = ejemplo();
    // Each line is taken by value so it can be renumbered. Entry number and "orden" change
    // together, since "orden" is the entry number followed by "01".
    for (Apunte x : ejemplo()) {
        x[Apunte::Asiento] = QStringLiteral("002");
        x[Apunte::Orden] = QStringLiteral("00201");
        a.push_back(x);
    }
    ModeloAsiento m;
    m.Cargar(a);
    // Rows count from 0: rows 0 to 2 are entry 001, so row 3 is the first line of entry 002.
    // Filtering by its entry number leaves the three lines of 002 out of six.
    m.FiltrarPorSeleccion(3, Apunte::Asiento);
    ASSERT_EQ(m.Mostrado().size(), 3u);
    anteriores();
    const QString pregunta = QStringLiteral("El asiento tiene aplicado un filtro, ¿Desea continuar?");
    test::messageBoxes().expect(pregunta, ui::vbNo);
    // The format is given in small letters here and as "EXCEL" elsewhere; both choose the
    // workbook.
    EXPECT_FALSE(exportar(m, "excel"));
    EXPECT_EQ(ficheros().size(), 4);
    test::messageBoxes().expect(pregunta, ui::vbYes);
    test::messageBoxes().expect(kConcluido);
    EXPECT_TRUE(exportar(m, "excel"));
    EXPECT_EQ(ficheros(), QStringList{"asientos.xlsx"});
    // Three rows of ten columns: entry, account, subaccount, four free columns, description, debit
    // and credit. Single blanks read back as empty cells, "000123" keeps its zeros because it is
    // text, and the amounts are numbers with a format. "Saldo" and "orden" are not written.
    EXPECT_EQ(test::leerLibro(fichero("asientos.xlsx")), QStringLiteral("3 10 False\n"
                                                              "002|430|000123|||||N/Fra. 57|118[#,##0.00]|\n"
                                                              "002|700|0|||||N/Fra. 57||100[#,##0.00]\n"
                                                              "002|477|0|||||N/Fra. 57||18[#,##0.00]\n"));
}

TEST_F(Exportacion, TheWorkbookHasTenColumnsWithTheBalanceFilledAndNoHeader)
{
    ModeloAsiento m;
    m.Cargar(ejemplo());
    m.RecalcularSumas();
    // Recalculating writes the running balance into the lines themselves. It must not turn up as
    // an eleventh column, hence the "3 10" below.
    ASSERT_EQ(m.Mostrado()[0].apunte[Apunte::Saldo], QStringLiteral("118,00"));
    test::messageBoxes().expect(kConcluido);
    EXPECT_TRUE(exportar(m, "EXCEL"));
    EXPECT_TRUE(test::leerLibro(fichero("asientos.xlsx")).startsWith(QStringLiteral("3 10 False\n001|430|000123|")));
}

TEST_F(Exportacion, TheWorkbookIsNamedAfterItsFormatItsAmountsSumAndItHasTheModeOfTheImportFile)
{
    ModeloAsiento m;
    // The line break inside the description must not reach the cell: carriage return and line feed
    // each become a blank, giving "N/Fra.  57" with two. The amounts use a decimal comma and
    // balance: 85,5 + 17,96 = 103,46.
    m.Cargar({apunte("001", "430", "000123", "N/Fra.\r\n57", "103,46", " "),
              apunte("001", "700", "0", "N/Fra. 57", " ", "85,5"), apunte("001", "477", "0", "N/Fra. 57", " ", "17,96")});
    const billing::SumasAsiento sumas = m.RecalcularSumas();
    // The mask belongs to the whole process, so it is set to a known value and put back before any
    // assertion can leave the test. That is why both results are kept in variables and checked
    // afterwards.
    const mode_t antes = ::umask(022);
    esperaTexto();
    test::messageBoxes().expect(kConcluido);
    const bool texto = exportar(m);
    test::messageBoxes().expect(kConcluido);
    const bool libro = exportar(m, "EXCEL");
    ::umask(antes);
    ASSERT_TRUE(texto && libro);
    const QString ruta = fichero("asientos.xlsx");
    EXPECT_EQ(test::leerLibro(ruta), QStringLiteral("3 10 False\n"
                                                    "001|430|000123|||||N/Fra.  57|103.46[#,##0.00]|\n"
                                                    "001|700|0|||||N/Fra. 57||85.5[#,##0.00]\n"
                                                    "001|477|0|||||N/Fra. 57||17.96[#,##0.00]\n"));
    EXPECT_EQ(test::sumaLibro(ruta, QStringLiteral("I")).replace(u'.', u','), sumas.debe);
    EXPECT_EQ(test::sumaLibro(ruta, QStringLiteral("J")).replace(u'.', u','), sumas.haber);
    EXPECT_EQ(sumas.debe, QStringLiteral("103,46"));
    EXPECT_TRUE(test::runTool(QStringLiteral("file"), {QStringLiteral("-b"), ruta}).startsWith("Microsoft Excel 2007+"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0);
    // The mask 07777 drops the file-type bits and keeps the permissions. A file created with 0666
    // under a mask of 022 ends up as 0644.
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "as the import file written before it";
}

TEST_F(Exportacion, AnAmountTheWorkbookCannotWriteAsANumberRefusesTheExportBeforeAnythingIsDeleted)
{
    std::vector<Apunte> a = ejemplo();
    // "18a" is not counted as 18, so the entry is also unbalanced. That question comes first and
    // has to be answered "yes" to reach the check of the amounts.
    a[2][Apunte::Haber] = QStringLiteral("18a");
    ModeloAsiento m;
    m.Cargar(a);
    anteriores();
    test::messageBoxes().expect(QStringLiteral("El asiento está descuadrado, ¿Desea continuar?"), ui::vbYes);
    test::messageBoxes().answer(ui::vbOK);
    EXPECT_FALSE(exportar(m, "EXCEL"));
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
    // The earlier workbook is named as it stands, in its letter case.
    EXPECT_EQ(caja.text, QStringLiteral("No se ha generado el fichero ") + fichero("ASIENTOS.xlsx")
                             + QStringLiteral(":\nAsiento 001, línea 3: el Haber no es un importe"))
        << caja.text.toStdString();
    EXPECT_EQ(caja.icon, ui::vbCritical);
    EXPECT_EQ(ficheros().size(), 4) << "the earlier files are kept";
}

TEST_F(Exportacion, TheShownListIsSortedByTheTextOfOrden)
{
    std::vector<Apunte> a;
    // The entries are loaded in neither numeric nor text order, so the expected list cannot come
    // about by leaving them alone. Both lines of an entry share the same "orden", so 430 stays
    // ahead of 700 only if the sort keeps equal keys in place.
    for (const char *n : {"999", "1000", "998", "1001"}) {
        Apunte x = apunte(n, "430", "0", n, "1", " ");
        a.push_back(x);
        a.push_back(apunte(n, "700", "0", n, " ", "1"));
    }
    ModeloAsiento m;
    m.Cargar(a);
    test::messageBoxes().expect(kConcluido);
    EXPECT_TRUE(exportar(m, "EXCEL"));
    QStringList orden;
    for (const auto &l : m.Mostrado())
        orden << l.apunte[Apunte::Asiento] + u'/' + l.apunte[Apunte::Cuenta];
    EXPECT_EQ(orden, QStringList({"1000/430", "1000/700", "1001/430", "1001/700", "998/430", "998/700", "999/430",
                                  "999/700"}))
        << "\"100001\" sorts before \"99801\": text, and an entry's lines keep their order";
}

TEST_F(Exportacion, ALineTheImportFileCannotHoldRefusesTheExportBeforeAnythingIsDeleted)
{
    std::vector<Apunte> a = ejemplo();
    // The entry still balances; the check mark, which single-byte Western character sets lack, is
    // the sole reason for the refusal.
    a[1][Apunte::Descripcion] = QStringLiteral("Factura ✓ 57");
    ModeloAsiento m;
    m.Cargar(a);
    anteriores();
    test::messageBoxes().answer(ui::vbOK);
    EXPECT_FALSE(exportar(m));
    EXPECT_TRUE(test::messageBoxes().shown().back().text.startsWith(QStringLiteral("No se ha generado el fichero ")));
    EXPECT_EQ(ficheros().size(), 4) << "the earlier files are kept";
    EXPECT_EQ(dir.read(QStringLiteral("Asientos.txt")), "anterior");
}

TEST_F(Exportacion, AFileThatCannotBeWrittenIsToldInsteadOfProcesoConcluido)
{
    ModeloAsiento m;
    m.Cargar(ejemplo());
    for (const char *formato : {"CONTAPLUS", "EXCEL"}) {
        SCOPED_TRACE(formato);
        // A folder of the same name makes the write fail whatever the user's permissions, which a
        // read-only file would not do for root. On the second pass the folders already exist and
        // mkdir just returns false.
        QDir(dir.path()).mkdir(QStringLiteral("ASIENTOS.TXT")); // folders where the files would go
        QDir(dir.path()).mkdir(QStringLiteral("asientos.xlsx"));
        if (QLatin1String(formato) == QLatin1String("CONTAPLUS"))
            esperaTexto();
        test::messageBoxes().answer(ui::vbOK);
        EXPECT_FALSE(exportar(m, formato));
        const QString texto = test::messageBoxes().shown().back().text;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("No se pudo escribir el fichero ") + dir.path())) << texto.toStdString();
        EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbCritical);
        // Looks through all the boxes so far, both passes included, not just the last one.
        EXPECT_FALSE(test::messageBoxes().texts().contains(kConcluido));
    }
}

// Adds what the listing needs: the database with its work table, and the report template in the
// program folder.
class Listado : public Exportacion {
protected:
    void SetUp() override
    {
        test::crearBaseDatosFacturacion(dir, {"INFORMETMP"});
        // A row left by an earlier listing. Code 99 would come out as a fourth row in the query
        // below if the listing did not empty the table first.
        billing::BdPrincipal.execute(QStringLiteral("INSERT INTO INFORMETMP (Codigo, Texto1) VALUES (99, 'viejo')"));
        QFile::copy(test::sourceDir() + QStringLiteral("/templates/9Fac0020.RPT"), dir.file(QStringLiteral("9Fac0020.RPT")));
    }
    void TearDown() override
    {
        // Closed here, while the program folder still exists: the folder object is a member and
        // goes later, with the fixture.
        billing::BdPrincipal.close();
        Exportacion::TearDown();
    }
};

// Produces the report of the request in force as a PDF, as the viewer would show it.
struct InformePdf : billing::AnfitrionInforme {
    // Must be set before the listing is printed, since MostrarInforme writes to it.
    QString pdf;
    PeticionInforme peticion;
    void MostrarInforme() override
    {
        // A copy, so the test can examine the request once the listing has returned.
        peticion = Peticion;
        report::writePdf(PrepararInformePeticion(RutaPlantillaPeticion(), QStringLiteral("ASESORIA NUÑEZ"), true).run(), pdf);
    }
};

TEST_F(Listado, TheShownLinesFillTheWorkTableAndTheReportListsThem)
{
    ModeloAsiento m;
    m.Cargar(ejemplo());
    m.RecalcularSumas();
    InformePdf informe;
    informe.pdf = dir.file(QStringLiteral("listado.pdf"));
    ExportacionAsiento::ImprimirAsiento(m, QStringLiteral("Facturas del ejercicio 2026"),
                                        QStringLiteral("desde la nº 1 hasta la nº 999999"), informe);
    EXPECT_EQ(informe.peticion.InformeTitulo, QStringLiteral("LISTADO DE ASIENTOS"));
    // The two texts passed in are joined by a blank after "Listado de ".
    EXPECT_EQ(informe.peticion.InformeSubtitulo,
              QStringLiteral("Listado de Facturas del ejercicio 2026 desde la nº 1 hasta la nº 999999"));
    EXPECT_EQ(informe.peticion.InformeBaseDatos, billing::RutaBaseDatos);
    EXPECT_EQ(informe.peticion.InformeFichero, QStringLiteral("9Fac0020.RPT"));
    EXPECT_EQ(informe.peticion.InformeModo, ModoPantalla);
    // The brackets make trailing blanks visible, and ifnull tells an amount that is missing from
    // one that is 0.
    const QString filas = QString::fromUtf8(test::leerBase(
        billing::RutaBaseDatos,
        QStringLiteral("SELECT Codigo, Texto8, '[' || Texto1 || ']', '[' || Texto3 || ']', '[' || Texto7 || ']', "
                       "ifnull(Valor1, 'NULL'), ifnull(Valor2, 'NULL'), Valor3 FROM INFORMETMP ORDER BY Codigo")));
    // Codes run from 1 in the order shown. Each text carries a trailing blank, a blank amount is
    // stored as NULL, and Valor3 is the running balance: 118, then 118 - 100 = 18, then 18 - 18 =
    // 0.
    EXPECT_EQ(filas, QStringLiteral("1|001|[430 ]|[  ]|[N/Fra. 57 ]|118|NULL|118\n"
                                    "2|001|[700 ]|[  ]|[N/Fra. 57 ]|NULL|100|18\n"
                                    "3|001|[477 ]|[  ]|[N/Fra. 57 ]|NULL|18|0\n"))
        << filas.toStdString();
    // The report is checked by its text, which shows that the rows reached the page and that
    // amounts print with two decimals.
    const QString texto = QString::fromUtf8(test::runTool(QStringLiteral("pdftotext"),
                                                          {QStringLiteral("-layout"), informe.pdf, QStringLiteral("-")}));
    for (const char *esperado : {"LISTADO DE ASIENTOS", "Listado de Facturas del ejercicio 2026", "ASESORIA NUÑEZ",
                                 "N/Fra. 57", "000123", "118,00", "100,00", "Sumas:"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(Listado, NothingToShowAndAFailureAreTold)
{
    ModeloAsiento vacio;
    InformePdf informe;
    test::messageBoxes().expect(QStringLiteral("Nada que mostrar"));
    ExportacionAsiento::ImprimirAsiento(vacio, {}, {}, informe);
    // Still empty, so the viewer was not called for an entry without lines.
    EXPECT_EQ(informe.peticion.InformeFichero, QString());

    ModeloAsiento m;
    m.Cargar(ejemplo());
    // The folder "falta" does not exist, so writing the PDF fails inside MostrarInforme. The
    // failure has to come back through ImprimirAsiento as a box and not leave it as an exception.
    informe.pdf = dir.file(QStringLiteral("falta/listado.pdf"));
    test::messageBoxes().answer(ui::vbOK);
    ExportacionAsiento::ImprimirAsiento(m, {}, {}, informe);
    const ui::MessageBoxRequest &box = test::messageBoxes().shown().back();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("20504 "))) << box.text.toStdString();
    EXPECT_EQ(box.title, QStringLiteral("Aviso"));
    EXPECT_EQ(box.icon, ui::vbCritical);
}

TEST_F(Exportacion, TheLastFileIsOpenedWithItsProgramInTheirOrder)
{
    test::messageBoxes().expect(QStringLiteral("Primero genere un fichero de intercambio"));
    ExportacionAsiento::VerUltimoFichero();
    EXPECT_TRUE(test::shell().opened.empty());
    // No file is removed between the calls, so each new one must win over those already there: the
    // .Lot over the .XLSX, then the .TXT over both.
    dir.write(QStringLiteral("ASIENTOS.XLSX"), "x");
    ExportacionAsiento::VerUltimoFichero();
    dir.write(QStringLiteral("Asientos.Lot"), "x");
    ExportacionAsiento::VerUltimoFichero();
    dir.write(QStringLiteral("asientos.TXT"), "x");
    ExportacionAsiento::VerUltimoFichero();
    ASSERT_EQ(test::shell().opened.size(), 3u);
    // The paths keep the letter case found on disk, which matters where file names are
    // case-sensitive.
    EXPECT_EQ(test::shell().opened[0].toLocalFile(), fichero("ASIENTOS.XLSX"));
    EXPECT_EQ(test::shell().opened[1].toLocalFile(), fichero("Asientos.Lot"));
    EXPECT_EQ(test::shell().opened[2].toLocalFile(), fichero("asientos.TXT"));
    EXPECT_TRUE(test::shell().started.empty()) << "no command line";
}

TEST_F(Exportacion, AFileNoProgramOpensIsToldInABoxNamingIt)
{
    dir.write(QStringLiteral("asientos.txt"), "x");
    test::shell().result = false; // the desktop has no program for the file's type
    test::messageBoxes().expect(QStringLiteral("No se puede abrir el fichero ") + fichero("asientos.txt")
                                + QStringLiteral(": no hay ningún programa instalado para abrir este tipo de ficheros."));
    ExportacionAsiento::VerUltimoFichero();
    // A single box: the failure is told once, with nothing before or after it.
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    EXPECT_EQ(test::messageBoxes().shown()[0].title, QStringLiteral("Aviso"));
}

} // namespace
