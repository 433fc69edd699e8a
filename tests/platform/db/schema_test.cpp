/*
 * Exercises the db layer against a real database file in a temporary folder. The schema tests
 * create or alter tables through Database and read them back through its catalogue calls, so that
 * names, types, collations and indexes must agree on both sides. The tests of type changes compare
 * rows, row numbers and counters before and after. One test follows the lock file as connections
 * open, close and are killed, and the last two check the bulk readers tableOutlines and
 * indexDefinitions. The fixture gives each test a fresh database.
 */
#include "platform/db/database.h"
#include "tests/support/dbclient.h"
#include "tests/support/dbtables.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using db::ColumnKind;
using db::Database;
using db::Money;

namespace {

class SchemaTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the folder must exist before path
    // is taken from it, and db must be gone before the folder is deleted.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Tarvelo.mdb"));
    Database db = Database::create(path);
};

TEST_F(SchemaTest, TablesColumnsAndIndexesAreReadBack)
{
    db.createTable(QStringLiteral("CLIENTES"), {{"IdCliente", "COUNTER"}});
    db.addColumn(QStringLiteral("clientes"), {"nombre", "TEXT(50)"});
    db.addColumn(QStringLiteral("Clientes"), {"CódPostal", "TEXT(5)"});
    db.addColumn(QStringLiteral("CLIENTES"), {"Notas", "MEMO"});
    db.addColumn(QStringLiteral("CLIENTES"), {"Girar", "LOGICAL"});
    db.addColumn(QStringLiteral("CLIENTES"), {"Cese", "DATE"});
    db.createTable(QStringLiteral("FACTURACIÓN"), {{"IdAlbaran", "COUNTER"}, {"Importe", "CURRENCY"}});
    db.createTable(QStringLiteral("CONCEPTOS"), {{"ID", "COUNTER"}, {"TextoCorto", "text(255)"}});

    // Names come back in creation order with the spelling of their creation, and tableName turns
    // another spelling into that one, including ó into Ó.
    EXPECT_EQ(db.tables(), (QStringList{"CLIENTES", "FACTURACIÓN", "CONCEPTOS"}));
    EXPECT_EQ(db.tableName(u"Facturación"), QStringLiteral("FACTURACIÓN"));
    EXPECT_TRUE(db.hasTable(u"conceptos"));
    EXPECT_FALSE(db.hasTable(u"FACTURAS2024"));
    EXPECT_TRUE(db.columns(QStringLiteral("FACTURAS2024")).empty());

    const auto cols = db.columns(QStringLiteral("clientes"));
    ASSERT_EQ(cols.size(), 6u);
    EXPECT_EQ(test::columnNames(db, QStringLiteral("CLIENTES")),
              (QStringList{"IdCliente", "nombre", "CódPostal", "Notas", "Girar", "Cese"}));
    EXPECT_TRUE(cols[0].counter);
    EXPECT_EQ(cols[0].type.kind, ColumnKind::Counter);
    EXPECT_EQ(cols[1].type, (db::ColumnType{ColumnKind::Text, 50}));
    EXPECT_EQ(cols[1].collation, QStringLiteral("NOCASE"));
    EXPECT_EQ(cols[3].type.kind, ColumnKind::Memo);
    EXPECT_EQ(cols[4].type.kind, ColumnKind::Logical);
    // LOGICAL was declared without NOT NULL, yet the column must read back as not null, so it has
    // no unknown state.
    EXPECT_TRUE(cols[4].notNull);
    EXPECT_EQ(cols[5].type.kind, ColumnKind::Date);
    EXPECT_EQ(db.column(QStringLiteral("CONCEPTOS"), u"TEXTOCORTO")->type,
              (db::ColumnType{ColumnKind::Text, 255}));
    // Accented column names are found by name without regard to case.
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre, \"CódPostal\") VALUES ('Ana', '28001')"));
    EXPECT_EQ(db.query(QStringLiteral("SELECT * FROM CLIENTES")).first().text("CÓDPOSTAL"),
              QStringLiteral("28001"));

    db.createIndex(QStringLiteral("PrimaryKey_CLIENTES"), QStringLiteral("CLIENTES"), {"IdCliente"});
    db.createIndex(QStringLiteral("Nombre_CLIENTES"), QStringLiteral("CLIENTES"), {"nombre", "Cese"}, true);
    auto idx = db.indexes(QStringLiteral("CLIENTES"));
    ASSERT_EQ(idx.size(), 2u);
    // The order of indexes() is not relied upon. Sorted by name, Nombre_CLIENTES comes first and
    // PrimaryKey_CLIENTES second, which the positions below count on.
    std::sort(idx.begin(), idx.end(), [](auto &a, auto &b) { return a.name < b.name; });
    EXPECT_EQ(idx[0].name, QStringLiteral("Nombre_CLIENTES"));
    EXPECT_TRUE(idx[0].unique);
    EXPECT_EQ(idx[0].columns, (QStringList{"nombre", "Cese"}));
    EXPECT_FALSE(idx[1].unique);
    EXPECT_FALSE(idx[1].automatic);
    db.dropIndex(QStringLiteral("PrimaryKey_CLIENTES"));
    EXPECT_EQ(db.indexes(QStringLiteral("CLIENTES")).size(), 1u);
    EXPECT_THROW(db.dropIndex(QStringLiteral("PrimaryKey_CLIENTES")), db::Error);
}

TEST_F(SchemaTest, ChangingAColumnTypeKeepsRowsAndCounters)
{
    db.createTable(QStringLiteral("FACTURAS"), {{"Id", "COUNTER"},
                                                {"IdFactura", "LONG"},
                                                {"TipoIVA", "SINGLE"},
                                                {"Grupo", "TEXT(50)"},
                                                {"Cobrada", "LOGICAL"},
                                                {"Notas", "MEMO"}});
    db.createIndex(QStringLiteral("PrimaryKey_FACTURAS"), QStringLiteral("FACTURAS"), {"IdFactura"});
    // Rates stored the way a single-precision column holds them.
    const float rates[] = {21.0f, 0.21f, 7.35f, 16.0f, 4.0f};
    // The counter gives these rows Id 1 to 5. Deleting 2 and 5 leaves one gap in the middle and
    // one at the top, and the next insert gets 6, since a counter does not hand out 5 again. The
    // rows under test are therefore 1, 3, 4 and 6.
    for (int i = 0; i < 5; ++i)
        db.execute(QStringLiteral("INSERT INTO FACTURAS (IdFactura, TipoIVA, Grupo, Cobrada, Notas) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {i + 1, rates[i], QStringLiteral("Grupo %1").arg(i), i % 2 == 0, QStringLiteral("00%1").arg(i)});
    db.execute(QStringLiteral("DELETE FROM FACTURAS WHERE Id IN (2, 5)"));
    // Cobrada is left out although it is a not null column, so the insert relies on the column
    // having a default.
    db.execute(QStringLiteral("INSERT INTO FACTURAS (IdFactura, TipoIVA) VALUES (9, NULL)"));
    // TipoIVA is left out because its value is meant to change. The later query puts it last, so
    // columns 0 to 4 line up in both results.
    const auto before = db.query(QStringLiteral("SELECT Id, IdFactura, Grupo, Cobrada, Notas FROM FACTURAS ORDER BY Id"));

    db.changeColumnType(QStringLiteral("facturas"), QStringLiteral("TIPOIVA"), QStringLiteral("CURRENCY"));
    db.changeColumnType(QStringLiteral("FACTURAS"), QStringLiteral("Grupo"), QStringLiteral("TEXT(255)"));

    EXPECT_EQ(test::columnNames(db, QStringLiteral("FACTURAS")),
              (QStringList{"Id", "IdFactura", "TipoIVA", "Grupo", "Cobrada", "Notas"}));
    const auto cols = db.columns(QStringLiteral("FACTURAS"));
    EXPECT_TRUE(cols[0].counter);
    EXPECT_EQ(cols[2].type.kind, ColumnKind::Currency);
    EXPECT_EQ(cols[3].type, (db::ColumnType{ColumnKind::Text, 255}));
    EXPECT_EQ(cols[3].collation, QStringLiteral("NOCASE"));
    EXPECT_TRUE(cols[4].notNull);
    EXPECT_EQ(cols[5].type.kind, ColumnKind::Memo);
    ASSERT_EQ(db.indexes(QStringLiteral("FACTURAS")).size(), 1u);
    EXPECT_EQ(db.indexes(QStringLiteral("FACTURAS"))[0].name, QStringLiteral("PrimaryKey_FACTURAS"));

    const auto after = db.query(QStringLiteral("SELECT Id, IdFactura, Grupo, Cobrada, Notas, TipoIVA FROM FACTURAS ORDER BY Id"));
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(after[i].value(c), before[i].value(c)) << i << "," << c;
    // The rates are now exact amounts: 0.21 held in single precision reads as 0.21.
    const char *expected[] = {"21", "7.35", "16", nullptr};
    // The expected values follow the order of Id: 21 for row 1, 7.35 for 3, 16 for 4, and a null
    // pointer for row 6, whose rate must still be NULL and not zero.
    for (int i = 0; i < after.size(); ++i) {
        if (expected[i])
            EXPECT_EQ(after[i].money("TipoIVA"), *Money::fromText(QString::fromUtf8(expected[i])));
        else
            EXPECT_TRUE(after[i].isNull("TipoIVA"));
    }
    // The next number is still the one after the highest ever given.
    db.execute(QStringLiteral("DELETE FROM FACTURAS WHERE Id = 6"));
    // With row 6 gone the highest Id left is 4. A counter derived from the remaining rows would
    // give 5; the expected 7 shows that the last number given is kept. IdFactura is already LONG,
    // so the type itself does not differ.
    db.changeColumnType(QStringLiteral("FACTURAS"), QStringLiteral("IdFactura"), QStringLiteral("LONG"));
    db.execute(QStringLiteral("INSERT INTO FACTURAS (IdFactura) VALUES (10)"));
    EXPECT_EQ(db.lastInsertId(), 7);
}

TEST_F(SchemaTest, RebuildOfATableWithoutCounterKeepsRowNumbers)
{
    db.execute(QStringLiteral("CREATE TABLE Viejo (Nombre TEXT(20), Importe SINGLE)"));
    for (int i = 0; i < 4; ++i)
        db.execute(QStringLiteral("INSERT INTO Viejo VALUES (?, ?)"), {QStringLiteral("n%1").arg(i), i * 1.5});
    // Without a counter column a row is known only by SQLite's implicit rowid. Rows n0 to n3 got 1
    // to 4, and removing n1 leaves 1, 3 and 4, so a copy that renumbered them would show 2 where 3
    // is expected below. Importe is i * 1.5, hence 4.5 for the last row.
    db.execute(QStringLiteral("DELETE FROM Viejo WHERE Nombre = 'n1'"));
    db::Transaction t(db); // the rebuild nests inside an open transaction
    db.changeColumnType(QStringLiteral("Viejo"), QStringLiteral("Importe"), QStringLiteral("CURRENCY"));
    t.commit();
    const auto rs = db.query(QStringLiteral("SELECT rowid, Nombre, Importe FROM Viejo ORDER BY rowid"));
    ASSERT_EQ(rs.size(), 3);
    EXPECT_EQ(rs[1].integer(0), 3);
    EXPECT_EQ(rs[1].text(1), QStringLiteral("n2"));
    EXPECT_EQ(rs[2].money(2), *Money::fromText(u"4.5"));
    EXPECT_THROW(db.changeColumnType(QStringLiteral("Viejo"), QStringLiteral("Nada"), QStringLiteral("LONG")),
                 db::Error);
}

// The steps build on each other: alone on the file, sharing it with a second client, a client that
// is killed, and finally removal. The row inserted by the second client is the one counted near
// the end.
TEST_F(SchemaTest, LockSidecarTellsWhetherAnotherProgramHasTheFileOpen)
{
    db.createTable(QStringLiteral("T"), {{"Id", "COUNTER"}});
    const QString sidecar = dir.filePath(QStringLiteral("Tarvelo.ldb"));
    EXPECT_EQ(db::lockFilePath(path), sidecar);
    EXPECT_TRUE(QFileInfo::exists(sidecar));
    EXPECT_TRUE(db::isInUse(path)); // this program's own connection counts
    db.close();
    EXPECT_FALSE(db::isInUse(path));
    EXPECT_FALSE(QFileInfo::exists(sidecar)); // the last connection out removes it

    {
        test::DbClient other(path);
        ASSERT_TRUE(other.isOpen()) << other.error().toStdString();
        EXPECT_TRUE(db::isInUse(path));
        // Our connection comes and goes without taking the other program's lock with it.
        Database mine = Database::open(path);
        // Closing one connection of two must leave the other's lock in place; otherwise the next
        // check would report the file free while the other client still has it open.
        mine.close();
        EXPECT_TRUE(db::isInUse(path));
        EXPECT_EQ(other.run(QStringLiteral("INSERT INTO T DEFAULT VALUES")), QStringLiteral("ok"));
        EXPECT_FALSE(db::removeDatabaseIfUnused(path));
        EXPECT_TRUE(QFileInfo::exists(path));
        other.close();
    }
    EXPECT_FALSE(db::isInUse(path));

    test::DbClient killed(path);
    ASSERT_TRUE(killed.isOpen());
    EXPECT_TRUE(db::isInUse(path));
    // The client gets no chance to close, so its lock has to end with the process and not through
    // cleanup of its own.
    killed.kill();
    EXPECT_FALSE(db::isInUse(path));
    // A sidecar left by a killed program does not make the file look busy, and is reused.
    Database again = Database::open(path);
    EXPECT_EQ(again.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInteger(), 1);
    again.close();

    // Unused, the file goes with its journal and sidecar.
    QFile journal(path + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();
    EXPECT_TRUE(db::removeDatabaseIfUnused(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(journal.fileName()));
    EXPECT_FALSE(QFileInfo::exists(sidecar));
    // Nothing is left to remove, and that counts as success, so the call can be repeated.
    EXPECT_TRUE(db::removeDatabaseIfUnused(path));
}

TEST_F(SchemaTest, TheTablesAndTheirColumnsAreReadAtOnce)
{
    db.createTable(QStringLiteral("CLIENTES"), {{"IdCliente", "COUNTER"}, {"nombre", "TEXT(50)"}});
    db.createTable(QStringLiteral("FACTURACIÓN"), {{"IdAlbaran", "COUNTER"}, {"Texto", "MEMO"}, {"Suplido", "LOGICAL"}});
    db.execute(QStringLiteral("CREATE TABLE Viejo (Nombre TEXT(20), Importe)"));
    db.addColumn(QStringLiteral("CLIENTES"), {"CódPostal", "TEXT(5)"});

    const std::vector<db::TableOutline> tablas = db::tableOutlines(db);
    QStringList leido;
    for (const db::TableOutline &t : tablas) {
        QStringList columnas;
        // The declared type is the text stored in the schema, not the name passed to createTable:
        // COUNTER shows as INTEGER and MEMO as MEMO TEXT. A column declared without a type has
        // empty text, hence the trailing space after Importe.
        for (const db::ColumnOutline &c : t.columns)
            columnas << c.name + QLatin1Char(' ') + c.declaredType;
        leido << t.name + QStringLiteral(": ") + columnas.join(QStringLiteral(", "));
    }
    // SQLite's own table of counters is not among them.
    EXPECT_EQ(leido, (QStringList{"CLIENTES: IdCliente INTEGER, nombre TEXT(50), CódPostal TEXT(5)",
                                  "FACTURACIÓN: IdAlbaran INTEGER, Texto MEMO TEXT, Suplido LOGICAL",
                                  "Viejo: Nombre TEXT(20), Importe "}));
    EXPECT_TRUE(db::tableOutlines(Database::create(dir.filePath(QStringLiteral("Vacia.mdb")))).empty());
}

TEST_F(SchemaTest, AnIndexIsComparedWithWhatCreateIndexMakes)
{
    db.createTable(QStringLiteral("T"), {{"Id", "COUNTER"}, {"nombre", "TEXT(50)"}, {"Cese", "DATE"}});
    db.execute(QStringLiteral("CREATE TABLE K (Codigo LONG UNIQUE)"));
    db.createIndex(QStringLiteral("Plain"), QStringLiteral("T"), {"nombre"});
    db.createIndex(QStringLiteral("Pair"), QStringLiteral("T"), {"nombre", "Cese"}, true);
    // These indexes vary letter case, direction, collation, the WHERE clause or the key
    // expression. The column nombre is NOCASE, so BINARY gives it another order and must not
    // match, while Cese compares as BINARY already and naming it changes nothing.
    for (const char *sql : {"create index Written on t (NOMBRE)", "CREATE INDEX Descending ON T (nombre DESC)",
                            "CREATE INDEX OtherCollation ON T (nombre COLLATE BINARY)",
                            "CREATE INDEX OwnCollation ON T (Cese COLLATE BINARY)",
                            "CREATE INDEX Partial ON T (nombre) WHERE Cese IS NULL",
                            "CREATE INDEX Expression ON T (lower(nombre))"})
        db.execute(QString::fromUtf8(sql));

    // Each case names an existing index, then the table, columns and uniqueness to compare it
    // with. Case may differ, but column order and the unique flag must match: Pair holds nombre
    // before Cese, so the reverse order is refused.
    struct Caso {
        const char *indice, *tabla;
        QStringList columnas;
        bool unico, esperado;
    } casos[] = {
        {"Plain", "T", {"nombre"}, false, true},
        {"Plain", "t", {"NOMBRE"}, false, true},
        {"Plain", "K", {"nombre"}, false, false},
        {"Plain", "T", {"nombre", "Cese"}, false, false},
        {"Plain", "T", {"Cese"}, false, false},
        {"Plain", "T", {"nombre"}, true, false},
        {"Pair", "T", {"nombre", "Cese"}, true, true},
        {"Pair", "T", {"nombre", "Cese"}, false, false},
        {"Pair", "T", {"Cese", "nombre"}, true, false},
        {"Written", "T", {"nombre"}, false, true},
        {"Descending", "T", {"nombre"}, false, false},
        {"OtherCollation", "T", {"nombre"}, false, false},
        {"OwnCollation", "T", {"Cese"}, false, true},
        {"Partial", "T", {"nombre"}, false, false},
        {"Expression", "T", {"nombre"}, false, false},
        {"sqlite_autoindex_K_1", "K", {"Codigo"}, true, false}, // made by the constraint
    };
    const std::vector<db::IndexDefinition> indices = db::indexDefinitions(db);
    EXPECT_EQ(indices.size(), 9u);
    for (const Caso &c : casos) {
        const auto i = std::find_if(indices.begin(), indices.end(),
                                    [&](const db::IndexDefinition &d) { return d.name == QLatin1String(c.indice); });
        // A missing index stops the test here, before the iterator is dereferenced. It also means
        // Plain is known to exist when it is looked up again after the loop.
        ASSERT_NE(i, indices.end()) << c.indice;
        EXPECT_EQ(i->isPlainIndex(QString::fromUtf8(c.tabla), c.columnas, c.unico), c.esperado)
            << c.indice << " on " << c.tabla << " (" << c.columnas.join(QStringLiteral(", ")).toStdString() << ")";
    }
    const auto plain = std::find_if(indices.begin(), indices.end(),
                                    [](const db::IndexDefinition &d) { return d.name == QLatin1String("Plain"); });
    EXPECT_EQ(plain->table, QStringLiteral("T"));
    ASSERT_EQ(plain->keys.size(), 1u);
    EXPECT_EQ(plain->keys[0].collation, QStringLiteral("NOCASE"));
    EXPECT_EQ(plain->keys[0].columnCollation, QStringLiteral("NOCASE"));
}

} // namespace
