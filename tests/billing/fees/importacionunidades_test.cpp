// The import of unit counts from hand-made files into a real SQLite file, checked with
// sqlite3 and against the lines reported: the rules of each field, the replacement of a key,
// period and link code (the later line wins, a second import changes nothing), and a
// database error that leaves the table as it was and names its line.
#include "billing/fees/importacionunidades.h"

#include "platform/text/codepage.h"
#include "tests/billing/fees/basehonorarios.h"
#include "tests/support/dbtables.h"

#include <QFile>

namespace {

using billing::ImportacionUnidades;

// The base class is given the one table these tests use. Each test writes through the import or
// datos() and reads back through filas().
class Importacion : public test::BaseHonorarios {
protected:
    Importacion() : BaseHonorarios({"UNIDADES"}) {}
    QString filas() const
    {
        // ORDER BY ID gives the order of insertion, so a key that is deleted and inserted again
        // moves to the end. A NULL in one column would turn the whole joined row into NULL, as ||
        // does in SQLite.
        return sqlite(QStringLiteral("SELECT CLAVE || '|' || PERIODOYYYYMM || '|' || EMPRESAZVK || '|' || UNIDADES "
                                     "FROM UNIDADES ORDER BY ID"));
    }
    // The file's text written in Windows-1252.
    static QByteArray fichero(const QString &texto) { return text::encode(texto, text::CodePage::Windows1252); }
};

// A header, CRLF and LF lines, an empty line, every rule broken once, and one key, period
// and code twice.
const QString kFichero = QStringLiteral(
    "CLAVE;PERIODO;EMPRESA;UNIDADES\r\n"
    "AÑOS;202401;000042;7\r\n"
    "actemp;202401;000042;2,5;comentario\n"
    "\r\n"
    "ACT;202401;000042\r\n"
    "ACT;202402;000042;2.5\n"
    "ACT;202403;000042;0\n"
    "ACT;202404;000042;-3\n"
    "ACT;202405;000042;siete\n"
    "ACT;202406;000042;1,234.5\n"
    "ACT; 2024-1 ;000042;1\n"
    "ACT;20241;000042;1\n"
    "ACT;202407;0;1\n"
    "ACT;202407;abc;1\n"
    "ACTAUTONOMO;202407;000042;1\n"
    "  años ;202401; 000042 ;9\n"
    "ACT;202408;000042,000043;1");

// The file has 17 lines and each is accounted for once: 5 imported and 12 reported. A refused line
// does not stop the lines after it.
TEST_F(Importacion, EachRuleAndTheLinesNotImported)
{
    const billing::ResultadoImportacion r = ImportacionUnidades::Importar(fichero(kFichero));
    EXPECT_EQ(r.importadas, 5);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(filas(), QStringLiteral("ACTEMP|202401|000042|2.5\n"
                                      "ACT|202402|000042|2.5\n"
                                      "ACT|2024-1|000042|1\n"
                                      "AÑOS|202401|000042|9"));
    EXPECT_EQ(ImportacionUnidades::Detalle(r), QStringLiteral("Línea 1: unidades no válidas\n"
                                                              "Línea 4: faltan campos\n"
                                                              "Línea 5: faltan campos\n"
                                                              "Línea 7: unidades no válidas\n"
                                                              "Línea 8: unidades no válidas\n"
                                                              "Línea 9: unidades no válidas\n"
                                                              "Línea 10: unidades no válidas\n"
                                                              "Línea 12: periodo no válido\n"
                                                              "Línea 13: código de enlace no válido\n"
                                                              "Línea 14: código de enlace no válido\n"
                                                              "Línea 15: clave demasiado larga\n"
                                                              "Línea 17: código de enlace no válido"));
    EXPECT_EQ(ImportacionUnidades::Informe(r),
              QStringLiteral("Proceso concluido\nLíneas importadas: 5\nLíneas descartadas: 12"));
}

TEST_F(Importacion, TheSameFileTwiceLeavesTheSameRowsAndReplacesWithoutRegardToCase)
{
    // Only the first row has the same key, period and link code as the imported line, and its key
    // differs in case. The second differs in period and the third in link code, so both must
    // survive.
    datos(QStringLiteral("INSERT INTO UNIDADES (CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES) VALUES "
                         "('actemp', '202401', '000042', 3), ('ACTEMP', '202402', '000042', 4), "
                         "('ACTEMP', '202401', '000043', 5);"));
    const QByteArray f = fichero(QStringLiteral("ACTEMP;202401;000042;7\r\n"));
    ImportacionUnidades::Importar(f);
    const QString una = filas();
    // The row with 3 units is gone and its replacement stands last, with a new ID.
    EXPECT_EQ(una, QStringLiteral("ACTEMP|202402|000042|4\nACTEMP|202401|000043|5\nACTEMP|202401|000042|7"));
    ImportacionUnidades::Importar(f);
    EXPECT_EQ(filas(), una);
}

TEST_F(Importacion, ADatabaseErrorLeavesTheTableAsItWasAndNamesItsLine)
{
    datos(QStringLiteral("INSERT INTO UNIDADES (CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES) VALUES "
                         "('ACT', '202401', '000042', 3);"));
    test::hacerFallar(billing::BdPrincipal, QStringLiteral("UNIDADES"), QStringLiteral("INSERT"),
                      QStringLiteral("quinta fila"), 5);
    const QString antes = filas();
    // The fifth insert is the one of line 6 (line 3 is not imported).
    const QByteArray f = fichero(QStringLiteral("ACT;202401;000042;1\nACT;202402;000042;1\nmal\n"
                                                "ACT;202403;000042;1\nACT;202404;000042;1\nACT;202405;000042;1\n"
                                                "ACT;202406;000042;1\nACT;202407;000042;1\n"));
    const billing::ResultadoImportacion r = ImportacionUnidades::Importar(f);
    EXPECT_EQ(r.lineaError, 6);
    EXPECT_TRUE(r.error.contains(QStringLiteral("quinta fila"))) << r.error.toStdString();
    EXPECT_EQ(filas(), antes);
    // Just the opening of the report is fixed here; the database's own message is checked through
    // r.error.
    EXPECT_TRUE(ImportacionUnidades::Informe(r).startsWith(
        QStringLiteral("No se ha importado nada: error de la base de datos (línea 6 del fichero).\n")));
}

TEST_F(Importacion, OnlyARegularFileIsRead)
{
    const QString ruta = dir.path() + QStringLiteral("/unidades.csv");
    // Nothing has been created at this path yet. A missing file and a directory both give an empty
    // result instead of empty contents, so a caller can tell them from a file with no lines.
    EXPECT_FALSE(ImportacionUnidades::LeerFichero(ruta));
    EXPECT_FALSE(ImportacionUnidades::LeerFichero(dir.path()));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ACT;202401;000042;1\r\n");
    // The file is closed so that its buffered bytes are on disk before LeerFichero opens it.
    f.close();
    // The bytes come back unchanged, CRLF included; decoding and splitting into lines is left to
    // the import.
    EXPECT_EQ(ImportacionUnidades::LeerFichero(ruta), QByteArray("ACT;202401;000042;1\r\n"));
}

} // namespace
