/*
 * Checks the observer that records the statements run on one connection, with their SQL text and
 * the number of rows each returned. The fixture fills a small table, then each test creates an
 * observer, runs statements through Database and compares the recorded list or totals. Recording
 * covers only the observer's lifetime, so the fixture's own statements are not in the counts.
 */
#include "platform/db/statementobserver.h"

#include "platform/db/database.h"
#include "tests/support/dbtables.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StatementObserverTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    db::Database db = db::Database::create(dir.filePath(QStringLiteral("Tarvelo.mdb")));

    void SetUp() override
    {
        test::createTable(db, QStringLiteral("CLIENTES"), QStringLiteral("IdCliente COUNTER, nombre TEXT(50)"));
        test::createTable(db, QStringLiteral("BAJAS"), QStringLiteral("IdCliente LONG"));
        // The counter starts at 1 while the names start at C0, so client 2 is C1 and client 3 is
        // C2.
        for (int i = 0; i < 5; ++i)
            db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES (?)"), {QStringLiteral("C%1").arg(i)});
    }
};

TEST_F(StatementObserverTest, CountsTheStatementsStartedAndTheRowsEachReturned)
{
    db::StatementObserver observador(db);
    const QString porCodigo = QStringLiteral("SELECT nombre FROM CLIENTES WHERE IdCliente = ?");
    EXPECT_EQ(db.query(QStringLiteral("SELECT * FROM CLIENTES")).size(), 5);
    EXPECT_EQ(db.scalar(porCodigo, {2}).toText(), QStringLiteral("C1"));
    EXPECT_EQ(db.scalar(porCodigo, {3}).toText(), QStringLiteral("C2")); // the same statement again
    db.execute(QStringLiteral("UPDATE CLIENTES SET nombre = ? WHERE IdCliente = ?"), {QStringLiteral("X"), 1});

    ASSERT_EQ(observador.statementCount(), 4);
    EXPECT_EQ(observador.statements()[0].sql, QStringLiteral("SELECT * FROM CLIENTES"));
    EXPECT_EQ(observador.statements()[0].rows, 5);
    EXPECT_EQ(observador.statements()[1].sql, porCodigo);
    EXPECT_EQ(observador.statements()[1].rows, 1);
    EXPECT_EQ(observador.statements()[2].rows, 1);
    EXPECT_EQ(observador.statements()[3].rows, 0);
    // The total is 5 for the full select, 1 for each of the two lookups and 0 for the update,
    // which returns no rows.
    EXPECT_EQ(observador.rowsRead(), 7);

    observador.clear();
    EXPECT_EQ(observador.statementCount(), 0);
    EXPECT_EQ(db.query(QStringLiteral("SELECT * FROM CLIENTES WHERE IdCliente > 3")).size(), 2);
    EXPECT_EQ(observador.rowsRead(), 2);
}

TEST_F(StatementObserverTest, ATriggerBodyIsPartOfItsStatement)
{
    // The trigger is created before the observer, otherwise its creation would be recorded as
    // well.
    db.executeScript(QStringLiteral("CREATE TRIGGER baja AFTER DELETE ON CLIENTES "
                                    "BEGIN INSERT INTO BAJAS VALUES (old.IdCliente); END;"));
    db::StatementObserver observador(db);
    EXPECT_EQ(db.execute(QStringLiteral("DELETE FROM CLIENTES WHERE IdCliente < 3")), 2);
    ASSERT_EQ(observador.statementCount(), 1);
    EXPECT_EQ(observador.statements()[0].sql, QStringLiteral("DELETE FROM CLIENTES WHERE IdCliente < 3"));
}

TEST_F(StatementObserverTest, NothingIsSeenOnceTheObserverIsGoneAndAClosedConnectionIsHarmless)
{
    {
        db::StatementObserver primero(db);
        db.query(QStringLiteral("SELECT * FROM CLIENTES"));
        EXPECT_EQ(primero.rowsRead(), 5);
    }
    db::StatementObserver segundo(db);
    db.query(QStringLiteral("SELECT * FROM CLIENTES"));
    EXPECT_EQ(segundo.rowsRead(), 5);
    {
        db::Database otra = db::Database::open(db.path());
        db::StatementObserver deLaOtra(otra);
        // The connection closes while its observer still exists, so the observer's destructor has
        // to cope with a connection that is already closed.
        otra.close();
    }
    db.query(QStringLiteral("SELECT * FROM CLIENTES WHERE IdCliente = 1"));
    // The 5 rows from before plus 1 now: the observer on the other connection neither added to
    // this one nor stopped it.
    EXPECT_EQ(segundo.rowsRead(), 6);
}

} // namespace
