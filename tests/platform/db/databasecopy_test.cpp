/*
 * Tests db::copyDatabase against real files in a temporary directory that goes away with each
 * test. The first test fills a database, leaves a second client inside an open transaction, copies
 * through a read-only connection and then reads the copy alone. The second makes the copy fail,
 * once because of its target and once because of its source, and expects an error with no file
 * left behind.
 */
#include "platform/db/databasecopy.h"
#include "tests/support/dbclient.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using db::Database;

namespace {

TEST(DatabaseCopy, CopiesWhatIsCommittedWhileOthersHaveTheFileOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tarvelo.mdb"));
    Database db = Database::create(path);
    db.createTable(QStringLiteral("CLIENTES"), {{"IdCliente", "COUNTER"}, {"Nombre", "TEXT(50)"}});
    db.createIndex(QStringLiteral("PrimaryKey_CLIENTES"), QStringLiteral("CLIENTES"), {"IdCliente"}, true);
    db.begin();
    // Counters start at 1, so i = 1999 becomes row 2000, the one renamed below.
    for (int i = 0; i < 2000; ++i)
        db.execute(QStringLiteral("INSERT INTO CLIENTES (Nombre) VALUES (?)"), {QStringLiteral("Cliente %1").arg(i)});
    db.commit();

    // Committed by itself just before the copy: a copy that missed the latest write would still
    // show 'Cliente 1999' here.
    db.execute(QStringLiteral("UPDATE CLIENTES SET Nombre = 'Último' WHERE IdCliente = 2000"));

    // Another program is in the middle of a change it has not committed.
    test::DbClient other(path);
    ASSERT_TRUE(other.isOpen()) << other.error().toStdString();
    ASSERT_EQ(other.run(QStringLiteral("BEGIN")), QStringLiteral("ok"));
    ASSERT_EQ(other.run(QStringLiteral("INSERT INTO CLIENTES (Nombre) VALUES ('pendiente')")), QStringLiteral("ok"));

    const QString target = dir.filePath(QStringLiteral("copia.mdb"));
    QFile::copy(path, target); // an older file there is replaced
    Database source = Database::open(path, db::OpenMode::ReadOnly);
    db::copyDatabase(source, target);
    source.close();
    other.run(QStringLiteral("ROLLBACK"));
    other.close();

    Database copy = Database::open(target, db::OpenMode::ReadOnly);
    EXPECT_EQ(copy.scalar(QStringLiteral("PRAGMA integrity_check")).toText(), QStringLiteral("ok"));
    // A count of 2001 would mean that the other client's 'pendiente' had been copied.
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInteger(), 2000);
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT Nombre FROM CLIENTES WHERE IdCliente = 2000")).toText(),
              QStringLiteral("Último"));
    EXPECT_EQ(copy.indexes(QStringLiteral("CLIENTES")).size(), 1u);
}

TEST(DatabaseCopy, FailureLeavesNoFile)
{
    QTemporaryDir dir;
    Database db = Database::create(dir.filePath(QStringLiteral("a.mdb")));
    // The folder falta is never created, so no file can be made there.
    const QString target = dir.filePath(QStringLiteral("falta/copia.mdb"));
    EXPECT_THROW(db::copyDatabase(db, target), db::Error);
    EXPECT_FALSE(QFile::exists(target));
    db.close();
    // Here the target folder exists and the closed source is what fails.
    EXPECT_THROW(db::copyDatabase(db, dir.filePath(QStringLiteral("b.mdb"))), db::Error);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.mdb"))));
}

} // namespace
