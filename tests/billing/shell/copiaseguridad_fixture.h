/*
 * Sets up what a backup reads and works out what it should leave behind. SetUp fills the program
 * folder with files to copy and others to pass over, then creates two databases and opens the main
 * one. The tests run the copy and compare the result through the helpers, which decompress and
 * query with external tools rather than the program's own code. `backup` is the expected folder,
 * and success() reads it when called, so a test that moves the clock must assign `backup` first.
 */
#pragma once
// The backup copy's fixture: a program folder with templates, settings and a temporary
// database, a main database open through the main connection, and a destination folder.
#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "common/credentials.h"
#include "common/settingsfile.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace backuptest {

using billing::BdPrincipal;

inline QByteArray readFile(const QString &path)
{
    // A missing file gives a text with its path, so a failed comparison names the file and cannot
    // pass as an empty one.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
}

inline QByteArray uncompressed(const QString &lbf)
{
    return test::runTool(QStringLiteral("zlib-flate"), {QStringLiteral("-uncompress")}, readFile(lbf));
}

inline QString sqliteAnswer(const QString &path, const QString &sql)
{
    return QString::fromUtf8(test::runTool(QStringLiteral("sqlite3"), {path, sql})).trimmed();
}

const QString kCarpeta = QStringLiteral("VUVODA_21122026_100000"); // the scripted clock's now
const QString kManual = QStringLiteral(
    "Las instrucciones para recuperar la copia están en el capítulo «Copia de seguridad» del manual.");

class BackupCopy : public test::ScriptedTest {
protected:
    test::TempProgramDir program;
    // Declared before mainDb and backup, whose initialisers use these folders; members are
    // initialised in order of declaration.
    QTemporaryDir data, destination;
    QString mainDb = data.filePath(QStringLiteral("Tarvelo.mdb"));
    QString backup = destination.path() + QLatin1Char('/') + kCarpeta + QLatin1Char('/');

    void SetUp() override
    {
        program.write(QStringLiteral("9Fac0001.rpt"), "plantilla de factura\r\n");
        program.write(QStringLiteral("9FREC.RPT"), QByteArray(70000, '\x7f'));
        // This file and the next three must stay out of the copy: no 9F prefix, .EXE within the
        // name, a hidden file, and the program itself.
        program.write(QStringLiteral("Fac0002.rpt"), "not a 9F template");
        program.write(QStringLiteral("VIEJO.EXE.INI"), "skipped");
        program.write(QStringLiteral(".oculto.ini"), "hidden");
        program.write(QStringLiteral("brenovia"), "the program");
        makeDatabase(program.file(QStringLiteral("TEMPORAL.MDB")), 3);
        makeDatabase(mainDb, 500);
        // The settings, RutaBaseDatos and the open connection start out naming the same file; some
        // tests then change the settings alone.
        setDatabasePath(mainDb);
        billing::RutaBaseDatos = mainDb;
        billing::AbrirBaseDatos(mainDb);
        // A change made through the main connection is in the copy.
        BdPrincipal.execute(QStringLiteral("UPDATE CLIENTES SET Nombre = 'Actual' WHERE IdCliente = 1"));
    }
    void TearDown() override
    {
        // Closed before the base teardown and before the temporary folder holding the file is
        // removed.
        BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }

    void setDatabasePath(const QString &path)
    {
        GrabarIni(program.file(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"),
                  QStringLiteral("BaseDatos"), path);
    }

    static void makeDatabase(const QString &path, int rows)
    {
        // IdCliente is a counter, so the row with number 1 starts as "Cliente 0". Different row
        // counts tell the databases apart in a restored copy.
        db::Database d = db::Database::create(path);
        d.createTable(QStringLiteral("CLIENTES"), {{"IdCliente", "COUNTER"}, {"Nombre", "TEXT(50)"}});
        d.begin();
        for (int i = 0; i < rows; ++i)
            d.execute(QStringLiteral("INSERT INTO CLIENTES (Nombre) VALUES (?)"), {QStringLiteral("Cliente %1").arg(i)});
        d.commit();
    }

    QStringList backupFiles() const
    {
        return QDir(backup).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The closing message of a backup with the main database, whose archive line is
    // `archivo` (by default: the data folder holds no archive).
    QString success(QString archivo = {}) const
    {
        // Only a null text selects the default. It is worked out here because a default argument
        // cannot use the member `data`.
        if (archivo.isNull())
            archivo = noArchive(data.path());
        return QStringLiteral("Proceso finalizado con éxito\nLa copia está ubicada en la carpeta ") + backup
            + QLatin1Char('\n') + archivo + QLatin1Char('\n') + kManual;
    }
    static QString noArchive(const QString &folder)
    {
        return QStringLiteral("No se ha encontrado ningún fichero del archivo de facturas en la carpeta ") + folder
            + QStringLiteral("/.");
    }
};

} // namespace backuptest
