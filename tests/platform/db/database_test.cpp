/*
 * Exercises the database layer against real SQLite files: how values are stored and read back,
 * text order, transactions, cached statements, error texts and recovery after a writer dies. The
 * fixture gives each of its tests a new database in a temporary folder, and the tests write
 * through its connection and read back through queries, raw file bytes or the SQLite handle. Where
 * a second seat or a crash is needed, a test client on the same file plays it, and a child program
 * plays the user without write access. The Spanish comparison and the network file system check
 * need no database and stand outside the fixture.
 */
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/networkfs.h"
#include "tests/support/child.h"
#include "tests/support/dbclient.h"
#include "tests/support/dbtables.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include <sqlite3.h>

using db::ColumnKind;
using db::Database;
using db::Money;

namespace {

// The order of the members matters: the path needs the folder and the connection needs the path,
// and destruction runs backwards, so the connection is gone before the folder is deleted.
class DatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Tarvelo.mdb"));
    Database db = Database::create(path);

    // Reads the file past SQLite, to compare it byte for byte. Call it outside a transaction: on
    // POSIX, closing any descriptor of a file drops the locks this process holds on it, those of
    // SQLite included.
    QByteArray fileBytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(DatabaseTest, ValuesKeepTheirStoredForms)
{
    db.createTable(QStringLiteral("T"), {{"Id", "COUNTER"},    {"Codigo", "LONG"},
                                         {"Numero", "INTEGER"}, {"Tipo", "SINGLE"},
                                         {"Importe", "CURRENCY"}, {"Fecha", "DATE"},
                                         {"Alta", "DATE"},      {"Girar", "LOGICAL"},
                                         {"Nombre", "TEXT(50)"}, {"Notas", "MEMO"}});
    const QDate date(2024, 2, 29);
    const QDateTime when(QDate(2024, 3, 1), QTime(9, 30, 5));
    // As doubles, 0.1 + 0.2 is not exactly 0.3; added as Money it must equal the 0.3 parsed from
    // text further down. The memo 0012 is there for its leading zeros, which a conversion to a
    // number would lose.
    db.execute(QStringLiteral("INSERT INTO T (Codigo, Numero, Tipo, Importe, Fecha, Alta, Girar, "
                              "Nombre, Notas) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {123456, 7, 0.21, Money::fromDouble(0.1) + Money::fromDouble(0.2), date, when, true,
                QStringLiteral("Muñoz"), QStringLiteral("0012")});
    EXPECT_EQ(db.lastInsertId(), 1);
    // The null forms: nullptr and an empty Value read back as null, and an invalid date reads back
    // invalid. Girar is left out so that its default applies.
    db.execute(QStringLiteral("INSERT INTO T (Nombre, Importe, Fecha) VALUES (?, ?, ?)"),
               {nullptr, db::Value(), QDate()});

    // What is stored: yes as -1, dates as ISO text, the memo as text.
    const db::RecordSet raw = db.query(QStringLiteral(
        "SELECT typeof(Notas), Girar, Fecha, Alta, typeof(Importe) FROM T ORDER BY Id"));
    // SQLite turns text that looks like a number into one when the column has numeric affinity, so
    // 0012 would become 12. The type is checked as well as the text.
    EXPECT_EQ(raw[0].text(0), QStringLiteral("text"));
    EXPECT_EQ(raw[0].integer(1), -1);
    EXPECT_EQ(raw[0].text(2), QStringLiteral("2024-02-29"));
    EXPECT_EQ(raw[0].text(3), QStringLiteral("2024-03-01 09:30:05"));
    EXPECT_EQ(raw[0].text(4), QStringLiteral("real"));
    EXPECT_EQ(raw[1].integer(1), 0); // LOGICAL defaults to no

    const db::RecordSet rs = db.query(QStringLiteral("SELECT * FROM T ORDER BY Id"));
    const db::Row &r = rs.first();
    // Column names are found without regard to case: the table declares Codigo and Numero.
    EXPECT_EQ(r.integer("codigo"), 123456);
    EXPECT_EQ(r.integer("NUMERO"), 7);
    EXPECT_DOUBLE_EQ(r.real("Tipo"), 0.21);
    EXPECT_EQ(r.money("Importe"), *Money::fromText(u"0.3"));
    EXPECT_EQ(r.date("Fecha"), date);
    EXPECT_EQ(r.dateTime("Alta"), when);
    EXPECT_TRUE(r.logical("Girar"));
    EXPECT_EQ(r.text("Nombre"), QStringLiteral("Muñoz"));
    EXPECT_EQ(r.text("Notas"), QStringLiteral("0012"));
    // typed() gives each kind its C++ type.
    EXPECT_EQ(r.typed("Importe").value<Money>(), *Money::fromText(u"0.3"));
    EXPECT_EQ(r.typed("Girar"), QVariant(true));
    EXPECT_EQ(r.typed("Fecha"), QVariant(date));
    EXPECT_EQ(r.typed("Alta"), QVariant(when));
    const db::Row &empty = rs[1];
    EXPECT_TRUE(empty.isNull("Nombre"));
    EXPECT_TRUE(empty.isNull("Importe"));
    // The plain accessors give an empty or zero value for null, so isNull() is what tells null
    // from an empty text or a zero amount.
    EXPECT_EQ(empty.text("Nombre"), QString());
    EXPECT_EQ(empty.money("Importe"), Money());
    EXPECT_FALSE(empty.date("Fecha").isValid());
    EXPECT_FALSE(empty.typed("Nombre").isValid());

    // The kind of every column, from the declared type and the column metadata.
    const struct {
        ColumnKind kind;
        int length;
    } kinds[] = {{ColumnKind::Counter, 0}, {ColumnKind::Long, 0},     {ColumnKind::Integer, 0},
                 {ColumnKind::Single, 0},  {ColumnKind::Currency, 0}, {ColumnKind::Date, 0},
                 {ColumnKind::Date, 0},    {ColumnKind::Logical, 0},  {ColumnKind::Text, 50},
                 {ColumnKind::Memo, 0}};
    ASSERT_EQ(rs.columnCount(), 10);
    for (int i = 0; i < rs.columnCount(); ++i) {
        EXPECT_EQ(rs.column(i).type.kind, kinds[i].kind) << i;
        EXPECT_EQ(rs.column(i).type.length, kinds[i].length) << i;
    }
    // A computed column has no declared type, so its kind is Other, yet money() still converts it:
    // 0.3 * 2 gives 0.6.
    const db::RecordSet expr = db.query(QStringLiteral("SELECT Importe * 2 AS Doble FROM T"));
    EXPECT_EQ(expr.column(0).type.kind, ColumnKind::Other);
    EXPECT_EQ(expr.first().money("doble"), *Money::fromText(u"0.6"));
}

TEST_F(DatabaseTest, TextIsStoredAsUtf8AndReadsBackAsBound)
{
    db.createTable(QStringLiteral("U"), {{"Id", "COUNTER"}, {"A", "MEMO"}, {"B", "MEMO"}});
    // 16 characters repeated 200 times: 3200 characters, which take 4200 bytes in UTF-8 because ñ
    // and á need two bytes and € three.
    const QString longText = QStringLiteral("Muñoz Ibáñez, € ").repeated(200); // past any small buffer
    // A null QString goes in first: it is stored as empty text, unlike nullptr, which is stored as
    // null.
    const QString texts[] = {QString(), QStringLiteral(""), QStringLiteral("Muñoz"),
                             QStringLiteral("Café 😀 ∑"), longText};
    // Two texts are bound in one statement, and B differs from A by its last character, so a
    // buffer shared between the parameters would show.
    for (const QString &t : texts)
        db.execute(QStringLiteral("INSERT INTO U (A, B) VALUES (?, ?)"), {t, t + QStringLiteral("·")});
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT A, B, typeof(A), hex(A) FROM U ORDER BY Id"));
    ASSERT_EQ(rs.size(), int(std::size(texts)));
    for (int i = 0; i < rs.size(); ++i) {
        const QString &t = texts[i];
        EXPECT_EQ(rs[i].text(0), t) << i;
        EXPECT_EQ(rs[i].text(1), t + QStringLiteral("·")) << i;
        EXPECT_EQ(rs[i].text(2), QStringLiteral("text")) << i; // an empty string is text, not null
        // hex() shows the stored bytes themselves, so this proves the encoding and not just that
        // reading undoes writing.
        EXPECT_EQ(rs[i].text(3), QString::fromLatin1(t.toUtf8().toHex().toUpper())) << i;
    }
    // A bound text compared on every row of a scan.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM U WHERE A = ? OR B = ?"),
                        {QStringLiteral("MUÑOZ"), longText + QStringLiteral("·")})
                  .toInteger(),
              1);
    // Both parameters must reach their own column. The match is the fourth text inserted, hence Id
    // 4. In the count above, the one match is the long text in B: MUÑOZ does not find Muñoz in A.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Id FROM U WHERE A = ? AND B = ?"),
                        {QStringLiteral("Café 😀 ∑"), QStringLiteral("Café 😀 ∑·")})
                  .toInteger(),
              4);
}

// The statements a connection holds prepared, by their SQL text.
std::map<QString, sqlite3_stmt *> preparedStatements(const Database &db)
{
    // The walk starts from nullptr and ends at nullptr. The pointers belong to the connection and
    // serve as identities: the same pointer for the same SQL means the statement was kept.
    std::map<QString, sqlite3_stmt *> found;
    for (sqlite3_stmt *st = sqlite3_next_stmt(db.handle(), nullptr); st; st = sqlite3_next_stmt(db.handle(), st))
        found.emplace(QString::fromUtf8(sqlite3_sql(st)), st);
    return found;
}

TEST_F(DatabaseTest, StatementCacheDropsTheLeastRecentlyUsedStatement)
{
    // The number is part of the SQL text, so each k is a statement of its own, while 1000 is
    // bound; the result 1000 + k proves that the right statement ran.
    const auto sql = [](int k) { return QStringLiteral("SELECT ? + %1").arg(k); };
    const auto runAll = [&](int from, int to) {
        for (int k = from; k <= to; ++k)
            ASSERT_EQ(db.scalar(sql(k), {1000}).toInteger(), 1000 + k) << k;
    };
    runAll(0, 99); // more distinct statements than the cache holds
    std::map<QString, sqlite3_stmt *> held = preparedStatements(db);
    // Of the 100 statements 0 to 99, the 64 used last remain, which are 36 to 99.
    ASSERT_EQ(held.size(), 64u);
    for (int k = 36; k <= 99; ++k)
        EXPECT_TRUE(held.count(sql(k))) << k;

    // The 64 most recent run again without being prepared again.
    runAll(36, 99);
    // Comparing the maps compares the pointers too, so a statement dropped and prepared again
    // would normally show up here.
    EXPECT_EQ(preparedStatements(db), held);

    // A statement used again counts as recent: the next new one replaces the oldest other.
    runAll(36, 36);
    // Running 36 again has made 37 the oldest, so the new statement 100 pushes out 37 and leaves
    // 36 and 38 with their pointers.
    runAll(100, 100);
    const std::map<QString, sqlite3_stmt *> after = preparedStatements(db);
    EXPECT_EQ(after.size(), 64u);
    EXPECT_EQ(after.count(sql(37)), 0u);
    ASSERT_EQ(after.count(sql(36)), 1u);
    EXPECT_EQ(after.at(sql(36)), held.at(sql(36)));
    EXPECT_EQ(after.at(sql(38)), held.at(sql(38)));
    // One more pass over all 101 statements forces more of them out and checks that statements
    // prepared again still give the right results.
    runAll(0, 100);
}

TEST_F(DatabaseTest, RowsHandedOnOneByOneAreThoseOfTheRecordSet)
{
    db.executeScript(QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY AUTOINCREMENT, Nombre TEXT(20) "
                                    "COLLATE NOCASE, Importe CURRENCY, Fecha DATE)"));
    // The third row has a null name, so that nulls are compared on both paths as well.
    for (int i = 1; i <= 5; ++i)
        db.execute(QStringLiteral("INSERT INTO T (Nombre, Importe, Fecha) VALUES (?, ?, ?)"),
                   {i == 3 ? db::Value() : db::Value(QStringLiteral("Nº %1").arg(i)), Money::fromUnits(12345 * i),
                    QDate(2024, 1, i)});
    const QString sql = QStringLiteral("SELECT Id, Nombre, Importe, Fecha FROM T WHERE Id >= ? ORDER BY Id");
    const db::RecordSet todas = db.query(sql, {2});
    std::vector<std::vector<db::Value>> vistas;
    // Each value is copied out during the call and compared with the record set after the walk.
    // With Id >= 2 over five rows, the function is called four times.
    const std::shared_ptr<const db::Header> cabecera = db.forEachRow(sql, {2}, [&](const db::Row &r) {
        std::vector<db::Value> v;
        for (int c = 0; c < r.size(); ++c)
            v.push_back(r.value(c));
        vistas.push_back(v);
        EXPECT_EQ(r.header().at(0).type.kind, ColumnKind::Counter);
        // What the row hands on may run the same statement again meanwhile.
        EXPECT_EQ(db.query(sql, {5}).size(), 1);
    });
    // The sizes must agree before the loops below index both; the nested query with the same SQL
    // must not have moved or ended the outer walk.
    ASSERT_EQ(vistas.size(), size_t(todas.size()));
    for (int i = 0; i < todas.size(); ++i)
        for (int c = 0; c < todas.columnCount(); ++c)
            EXPECT_EQ(vistas[size_t(i)][size_t(c)], todas[i].value(c)) << i << " " << c;
    EXPECT_EQ(cabecera->size(), 4);
    EXPECT_EQ(cabecera->at(2).type.kind, ColumnKind::Currency);

    int filas = 0;
    // No Id reaches 9, so the function is never called, but the header still comes back.
    const std::shared_ptr<const db::Header> vacia = db.forEachRow(sql, {9}, [&](const db::Row &) { ++filas; });
    EXPECT_EQ(filas, 0);
    EXPECT_EQ(vacia->indexOf(u"Fecha"), 3) << "the columns come without rows too";
    EXPECT_EQ(db.query(sql, {4}).size(), 2) << "the statement is usable afterwards";
    EXPECT_THROW(db.forEachRow(QStringLiteral("SELECT Nada FROM T"), {}, [](const db::Row &) {}), db::Error);
}

TEST_F(DatabaseTest, AmountsSumExactlyThroughTheMoneyAccessor)
{
    db.createTable(QStringLiteral("A"), {{"Id", "COUNTER"}, {"Importe", "CURRENCY"}});
    // One transaction around the 10000 inserts saves a commit, with its wait for the disk, for
    // each of them.
    db::Transaction t(db);
    for (int i = 0; i < 10000; ++i)
        db.execute(QStringLiteral("INSERT INTO A (Importe) VALUES (?)"), {*Money::fromText(u"0.01")});
    t.commit();
    // The amounts are stored as real numbers, and 0.01 has no exact binary form, so a raw sum can
    // be off in its last digits. toMoney() must still give exactly 100.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(Importe) FROM A")).toMoney(), Money(100));
    // In SQL the sum of no rows is null, not zero.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT SUM(Importe) FROM A WHERE Id < 0")).isNull());
}

TEST_F(DatabaseTest, CounterNeverReusesANumber)
{
    db.createTable(QStringLiteral("C"), {{"Id", "COUNTER"}, {"Texto", "TEXT(10)"}});
    for (const char *t : {"a", "b", "c"})
        db.execute(QStringLiteral("INSERT INTO C (Texto) VALUES (?)"), {t});
    // Id 3 is the highest. Without AUTOINCREMENT, SQLite takes the highest present plus one and
    // would hand out 3 again; a counter must go on to 4.
    EXPECT_EQ(db.execute(QStringLiteral("DELETE FROM C WHERE Id = 3")), 1);
    db.execute(QStringLiteral("INSERT INTO C (Texto) VALUES ('d')"));
    EXPECT_EQ(db.lastInsertId(), 4);
    db.execute(QStringLiteral("DELETE FROM C"));
    // Reopening an empty table shows that the last number is kept in the file: the next one is 5,
    // where a plain row id would start again at 1.
    db.close();
    db = Database::open(path);
    db.execute(QStringLiteral("INSERT INTO C (Texto) VALUES ('e')"));
    EXPECT_EQ(db.lastInsertId(), 5);
}

TEST_F(DatabaseTest, TextComparesWithoutCaseAndSortsTheSpanishWay)
{
    db.createTable(QStringLiteral("USUARIOS"), {{"IdUsuario", "COUNTER"}, {"Nombre", "TEXT(30)"}});
    // Inserted out of order and in mixed case. Compared by bytes, Muñiz would come after Mur,
    // because ñ is encoded above the plain letters.
    for (const char *n : {"Muriel", "muñoz", "Administrador", "MUNO", "Muñiz", "Mur", "Nuñez", "Ñu"})
        db.execute(QStringLiteral("INSERT INTO USUARIOS (Nombre) VALUES (?)"), {n});
    const db::RecordSet found = db.query(
        QStringLiteral("SELECT Nombre FROM USUARIOS WHERE Nombre = 'administrador'"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().text(0), QStringLiteral("Administrador"));

    QStringList order;
    for (const db::Row &r :
         db.query(QStringLiteral("SELECT Nombre FROM USUARIOS ORDER BY Nombre COLLATE ES")))
        order << r.text(0);
    EXPECT_EQ(order, (QStringList{"Administrador", "MUNO", "Muñiz", "muñoz", "Mur", "Muriel",
                                  "Nuñez", "Ñu"}));
}

// Letters decide first, with ñ as a letter between n and o. An accent counts when the letters are
// equal: Álvarez follows Alvarez but precedes Alvaro, because e comes before o. Case makes no
// difference, a space sorts before letters, and ch is no letter of its own, so chico precedes
// cinco.
TEST(SpanishOrder, ComparesLettersAccentsAndCase)
{
    struct Case {
        const char16_t *a, *b;
        int sign;
    };
    const Case cases[] = {
        {u"Muno", u"Muñoz", -1},  {u"Muñoz", u"Muriel", -1}, {u"muñoz", u"MUÑOZ", 0},
        {u"Nz", u"Ña", -1},       {u"Ñz", u"Oa", -1},        {u"Álvarez", u"Alvarez", 1},
        {u"Álvarez", u"Alvaro", -1}, {u"Pérez", u"PEREZ", 1}, {u"Güell", u"Guf", -1},
        {u"Ana", u"Ana María", -1}, {u"Ana María", u"Anabel", -1}, {u"2 Plaza", u"Plaza", -1},
        {u"Zoe", u"Ωmega", -1},   {u"", u"a", -1},           {u"chico", u"cinco", -1},
    };
    for (const Case &c : cases) {
        const int r = db::compareSpanish(QStringView(c.a), QStringView(c.b));
        const int back = db::compareSpanish(QStringView(c.b), QStringView(c.a));
        // Just the sign of the result counts, so both sides are reduced to -1, 0 or 1. The swapped
        // call must give the opposite sign, which a sort relies on.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << QStringView(c.a).toString().toStdString() << " / "
                                             << QStringView(c.b).toString().toStdString();
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST_F(DatabaseTest, RollbackLeavesTheFileAsItWas)
{
    db.createTable(QStringLiteral("F"), {{"Id", "COUNTER"}, {"Importe", "CURRENCY"}});
    for (int i = 0; i < 50; ++i)
        db.execute(QStringLiteral("INSERT INTO F (Importe) VALUES (?)"), {Money(i)});
    // Taken after the inserts are committed, so that an undone transaction can be held against the
    // exact bytes.
    const QByteArray before = fileBytes();
    {
        db::Transaction t(db);
        db.execute(QStringLiteral("UPDATE F SET Importe = Importe * 2"));
        db.execute(QStringLiteral("DELETE FROM F WHERE Id > 10"));
        db.execute(QStringLiteral("INSERT INTO F (Importe) VALUES (1)"));
        t.rollback();
    }
    EXPECT_EQ(fileBytes(), before);

    // An exception inside the guard rolls back as well, and a nested level alone can be undone.
    EXPECT_THROW(
        {
            db::Transaction t(db);
            db.execute(QStringLiteral("DELETE FROM F"));
            db.execute(QStringLiteral("INSERT INTO Missing VALUES (1)"));
            t.commit();
        },
        db::Error);
    // The failing insert skips the commit, and the guard undoes the delete as the exception leaves
    // the block. A depth left above zero would make later transactions count as nested.
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(fileBytes(), before);
    {
        db::Transaction outer(db);
        db.execute(QStringLiteral("DELETE FROM F WHERE Id = 1"));
        {
            // Ends without a commit, so its destructor undoes the delete of all rows and nothing
            // more. The outer level then commits the removal of row 1, which leaves 49 of 50.
            db::Transaction inner(db);
            db.execute(QStringLiteral("DELETE FROM F"));
        }
        outer.commit();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM F")).toInteger(), 49);
}

TEST_F(DatabaseTest, EngineErrorsCarryNumberDescriptionAndStatement)
{
    db.createTable(QStringLiteral("E"), {{"Id", "COUNTER"}, {"Girar", "LOGICAL"}});
    try {
        db.execute(QStringLiteral("SELECT * FROM Nada"));
        FAIL();
    } catch (const db::Error &e) {
        EXPECT_EQ(e.number(), SQLITE_ERROR);
        EXPECT_TRUE(e.description().contains(QStringLiteral("Nada")));
        EXPECT_EQ(e.sql(), QStringLiteral("SELECT * FROM Nada"));
        // The number in brackets is the SQLite code, here 1 for SQLITE_ERROR.
        EXPECT_EQ(e.message(), e.description() + QStringLiteral(" [1]"));
    }
    QString description;
    EXPECT_EQ(test::errorNumber([&] { db.execute(QStringLiteral("INSERT INTO E (Girar) VALUES (?)"), {nullptr}); },
                          &description),
              SQLITE_CONSTRAINT);
    // An explicit null is refused in a yes/no column; its default applies when the column is left
    // out of the insert.
    EXPECT_TRUE(description.startsWith(QStringLiteral("El valor no cumple"))) << description.toStdString();
    // Two values for a single placeholder: the surplus one has no parameter to go to.
    EXPECT_EQ(test::errorNumber([&] { db.execute(QStringLiteral("INSERT INTO E (Girar) VALUES (?)"), {1, 2}); }),
              SQLITE_RANGE);
    // A second statement in one call is refused rather than silently left out.
    EXPECT_EQ(test::errorNumber([&] { db.execute(QStringLiteral("DELETE FROM E; DROP TABLE E")); }), SQLITE_ERROR);
    // The table is still there, so the DROP never ran. A comment after the semicolon, as in the
    // next call, is no second statement.
    EXPECT_TRUE(db.hasTable(u"E"));
    EXPECT_EQ(db.execute(QStringLiteral("DELETE FROM E; -- nothing more")), 0);
    const db::RecordSet rs = db.query(QStringLiteral("SELECT Girar FROM E"));
    // An empty result is no error in itself; asking it for its first row is.
    EXPECT_EQ(test::errorNumber([&] { (void)rs.first(); }), db::Error::NoCurrentRow);
    db.execute(QStringLiteral("INSERT INTO E (Girar) VALUES (0)"));
    EXPECT_EQ(test::errorNumber([&] { (void)db.query(QStringLiteral("SELECT Girar FROM E")).first().text("Nada"); }),
              db::Error::ItemNotFound);
}

TEST_F(DatabaseTest, FilesThatAreNoDatabaseGiveAClearError)
{
    // The signature has 15 characters and takes the place of 15 zero bytes from offset 4, so the
    // content stays 4096 bytes long.
    QByteArray jet(4096, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    struct Case {
        const char *name;
        QByteArray content;
        const char *says;
    };
    const Case cases[] = {
        {"Antigua.mdb", jet, "formato Jet"},
        {"texto.mdb", QByteArray("Nombre;Ciudad\nMuñoz;Madrid\n").repeated(50), "no es una base de datos"},
    };
    for (const Case &c : cases) {
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        QString description;
        // Both files give the same number; the description tells the old format from a file that
        // is no database, and names the file.
        EXPECT_EQ(test::errorNumber([&] { Database::open(file); }, &description), SQLITE_NOTADB) << c.name;
        EXPECT_TRUE(description.contains(QString::fromUtf8(c.says))) << description.toStdString();
        EXPECT_TRUE(description.contains(file));
    }
    // A damaged header past the first bytes is caught by the engine, with the same number.
    QFile f(path);
    // Closed first, so that the open connection neither caches nor rewrites the header being
    // damaged.
    db.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // An SQLite header has 100 bytes and starts with a 16-byte signature. Overwriting the 84 after
    // it leaves the signature whole, so a look at the first bytes alone would accept the file.
    f.seek(16);
    f.write(QByteArray(84, '\xff'));
    f.close();
    EXPECT_EQ(test::errorNumber([&] { Database::open(path); }), SQLITE_NOTADB);
    // Opening never stands in for creating: a missing file is an error. In turn, create() refuses
    // a path where a file already exists.
    EXPECT_EQ(test::errorNumber([&] { Database::open(dir.filePath(QStringLiteral("nada.mdb"))); }),
              SQLITE_CANTOPEN);
    EXPECT_EQ(test::errorNumber([&] { Database::create(path); }), SQLITE_CANTOPEN);
}

TEST_F(DatabaseTest, ReadOnlyConnectionsRefuseWrites)
{
    db.createTable(QStringLiteral("R"), {{"Id", "COUNTER"}});
    // The name resolves without regard to case.
    Database reader = Database::open(dir.filePath(QStringLiteral("TARVELO.MDB")), db::OpenMode::ReadOnly);
    EXPECT_TRUE(reader.isReadOnly());
    // path() gives the name as it is on disk, not as the caller spelled it.
    EXPECT_EQ(reader.path(), path);
    EXPECT_TRUE(reader.query(QStringLiteral("SELECT * FROM R")).isEmpty());
    EXPECT_EQ(test::errorNumber([&] { reader.execute(QStringLiteral("INSERT INTO R DEFAULT VALUES")); }),
              SQLITE_READONLY);
}

// Leaves the database as a writer that ends abruptly in the middle of a transaction does:
// three committed rows, and a transaction that changed, deleted and added rows, written in
// part into the file itself, with its rollback journal left behind.
void crashInTheMiddleOfATransaction(const QString &path)
{
    // The connection lives just for this if, so it is closed before the client starts. The rows
    // are added once, which lets a test call this twice on the same file.
    if (Database db = Database::open(path); !db.hasTable(u"H")) {
        db.createTable(QStringLiteral("H"), {{"Id", "COUNTER"}, {"Texto", "MEMO"}});
        for (const char *t : {"uno", "dos", "tres"})
            db.execute(QStringLiteral("INSERT INTO H (Texto) VALUES (?)"), {t});
    }
    const qint64 committedSize = QFileInfo(path).size();
    test::DbClient writer(path);
    ASSERT_TRUE(writer.isOpen()) << writer.error().toStdString();
    // A cache of ten pages cannot hold the insert: 2000 rows of over 600 characters make more than
    // a megabyte. SQLite therefore has to write changed pages into the file before the commit,
    // which is the state wanted here.
    for (const char *sql : {"PRAGMA cache_size = 10", "BEGIN IMMEDIATE",
                            "UPDATE H SET Texto = 'cambiado' WHERE Id = 1", "DELETE FROM H WHERE Id = 2",
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                            "INSERT INTO H (Texto) SELECT 'sin confirmar ' || hex(randomblob(300)) FROM n"})
        ASSERT_EQ(writer.run(QString::fromUtf8(sql)), QStringLiteral("ok")) << sql;
    writer.kill();
    // These checks make sure that the crash left what the tests need. A failure here leaves just
    // this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-journal")));
    ASSERT_GT(QFileInfo(path).size(), committedSize); // the file holds unfinished pages
}

void expectCommittedRowsOnly(const Database &db)
{
    QStringList texts;
    for (const db::Row &r : db.query(QStringLiteral("SELECT Texto FROM H ORDER BY Id")))
        texts << r.text(0);
    EXPECT_EQ(texts, (QStringList{"uno", "dos", "tres"}));
    // The right rows could still sit in a file with damaged pages, so SQLite also checks its
    // structure.
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toText(), QStringLiteral("ok"));
}

TEST_F(DatabaseTest, ReadOnlyOpenRollsBackWhatACrashedWriterLeft)
{
    db.close();
    ASSERT_NO_FATAL_FAILURE(crashInTheMiddleOfATransaction(path));
    // Undoing the leftover journal means writing to the file, even though the connection handed
    // back is read-only. The vanished journal shows that it was done.
    Database reader = Database::open(path, db::OpenMode::ReadOnly);
    EXPECT_TRUE(reader.isReadOnly());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    expectCommittedRowsOnly(reader);
    EXPECT_EQ(test::errorNumber([&] { reader.execute(QStringLiteral("DELETE FROM H")); }), SQLITE_READONLY);

    // A reader that was already open when the writer ended is told what happened.
    ASSERT_NO_FATAL_FAILURE(crashInTheMiddleOfATransaction(path));
    QString description;
    // The open reader may not write, so it cannot undo the journal itself, and reading on would
    // show unconfirmed rows. It has to refuse until it is closed and opened again.
    EXPECT_EQ(test::errorNumber([&] { reader.query(QStringLiteral("SELECT * FROM H")); }, &description),
              SQLITE_READONLY);
    EXPECT_EQ(description.toStdString(),
              "La base de datos tiene una transacción sin terminar: un programa que la estaba "
              "modificando se cerró de forma inesperada. Ciérrela y vuelva a abrirla para que se "
              "repare");
    reader.close();
    reader = Database::open(path, db::OpenMode::ReadOnly);
    expectCommittedRowsOnly(reader);
}

// Opens a database read-only as a user without write access to it (as root: as nobody; the
// test makes the folder and the file read-only). Prints "open" or "! <number> <description>";
// ends with 77 when it cannot become such a user.
ZVK_TEST_CHILD(openReadOnlyWithoutWriteAccess)
{
    // The user is given up last: once setuid() has succeeded, the process may no longer change its
    // groups.
    if (::geteuid() == 0
        && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
        return 77;
    const QString path = args.value(0);
    // access() goes by the real user id, which setuid() changes too when root calls it. A folder
    // that can still be written to would make the result meaningless, so this also ends with 77.
    if (!QFileInfo(path).isReadable() || ::access(QFile::encodeName(QFileInfo(path).path()), W_OK) == 0)
        return 77;
    try {
        Database::open(path, db::OpenMode::ReadOnly);
        std::printf("open\n");
    } catch (const db::Error &e) {
        std::printf("! %d %s\n", e.number(), e.description().toUtf8().constData());
    }
    return 0;
}

TEST_F(DatabaseTest, ReadOnlyOpenWithoutWriteAccessSaysHowToRepair)
{
    db.close();
    ASSERT_NO_FATAL_FAILURE(crashInTheMiddleOfATransaction(path));
    const QByteArray before = fileBytes();
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray file = QFile::encodeName(path);
    // Reading stays allowed for everyone, and so does entering the folder, so the child can reach
    // the file under another user. Both modes are put back before any check can end the test,
    // because deleting the folder and the repair at the end need write access.
    ASSERT_EQ(::chmod(file.constData(), 0444), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    QByteArray output;
    const int exit = test::runChild(QStringLiteral("openReadOnlyWithoutWriteAccess"), {path}, &output);
    ::chmod(folder.constData(), 0700);
    ::chmod(file.constData(), 0644);
    // The child found no way to lose its write access, so there is nothing to judge.
    if (exit == 77)
        GTEST_SKIP() << "no user without write access to the folder";
    ASSERT_EQ(exit, 0);
    // The 8 is SQLITE_READONLY. The comparison takes in the whole output, so the child must print
    // nothing else.
    EXPECT_EQ(output.trimmed().toStdString(),
              QStringLiteral("! 8 La base de datos %1 tiene una transacción sin terminar: un programa que "
                             "la estaba modificando se cerró de forma inesperada. Para repararla hace "
                             "falta permiso de escritura en el fichero y en su carpeta, y aquí no lo hay. "
                             "Ábrala una vez con Brenovia desde un usuario con ese permiso: se deshará la "
                             "transacción sin terminar y se conservarán los datos ya guardados")
                  .arg(path)
                  .toStdString());
    // The refused open must change nothing: the journal is the one means of undoing the unfinished
    // pages, and losing it would leave them in the file for good.
    EXPECT_EQ(fileBytes(), before);
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-journal")));

    // With write access the same open repairs it.
    expectCommittedRowsOnly(Database::open(path, db::OpenMode::ReadOnly));
}

TEST_F(DatabaseTest, RegisteredFunctionsReachEveryNewConnection)
{
    // The registration names no connection; it takes effect in those opened afterwards, which is
    // why the query runs on a new one.
    db::registerSqlFunction(QStringLiteral("Mitad"), 1, [](std::span<const db::Value> args) -> db::Value {
        if (args[0].isNull())
            throw db::Error(13, QStringLiteral("No coinciden los tipos"));
        return args[0].toMoney() / 2;
    });
    Database other = Database::open(path);
    // Half of 0.03 is 0.015, so the result must keep more than two decimals on its way through
    // SQLite.
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT Mitad(?)"), {*Money::fromText(u"0.03")}).toMoney(),
              *Money::fromText(u"0.015"));
    QString description;
    // An exception thrown in the function reaches the caller as an SQL error: its text survives,
    // but the number is SQLITE_ERROR and not the 13 it was thrown with.
    EXPECT_EQ(test::errorNumber([&] { other.scalar(QStringLiteral("SELECT Mitad(NULL)")); }, &description),
              SQLITE_ERROR);
    EXPECT_TRUE(description.contains(QStringLiteral("No coinciden los tipos")));
}

TEST_F(DatabaseTest, AWriteRefusedByAnotherSeatsLockSaysNothingWasSaved)
{
    db.createTable(QStringLiteral("C"), {{"Id", "COUNTER"}, {"Nombre", "TEXT(50)"}});
    db.execute(QStringLiteral("INSERT INTO C (Nombre) VALUES ('antes')"));
    test::DbClient otro(path);
    ASSERT_TRUE(otro.isOpen()) << otro.error().toStdString();
    // Takes the write lock at once, without changing anything, so the update below is refused by
    // the lock alone.
    ASSERT_EQ(otro.run(QStringLiteral("BEGIN IMMEDIATE")), QStringLiteral("ok"));
    sqlite3_busy_timeout(db.handle(), 0); // the refusal without the wait
    try {
        db.execute(QStringLiteral("UPDATE C SET Nombre = 'después'"));
        FAIL();
    } catch (const db::Error &e) {
        EXPECT_EQ(e.number(), SQLITE_BUSY);
        EXPECT_EQ(e.message().toStdString(),
                  "La base de datos está bloqueada por otro usuario: no se ha guardado nada. Vuelva a intentarlo "
                  "dentro de un momento (database is locked) [5]");
    }
    ASSERT_EQ(otro.run(QStringLiteral("COMMIT")), QStringLiteral("ok"));
    // The old name is still there, which bears out the message that nothing was saved.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Nombre FROM C")).toText(), QStringLiteral("antes"));
    // Once the other seat is done, the same write goes through.
    EXPECT_EQ(db.execute(QStringLiteral("UPDATE C SET Nombre = 'después'")), 1);
}

TEST(NetworkFileSystem, IsToldByTheTypeTheFileSystemReports)
{
    const struct {
        // 64 bits wide, because values such as 0xFF534D42 would turn negative in a signed 32-bit
        // number and match nothing.
        std::int64_t tipo;
        const char *nombre;
    } casos[] = {
        {0x6969, "NFS"},           {0x517B, "SMB/CIFS"}, {0xFF534D42, "SMB/CIFS"}, {0xFE534D42, "SMB/CIFS"},
        {0x01021997, "9P"},        {0x00C36400, "Ceph"}, {0xEF53, ""} /* ext4 */,   {0x01021994, ""} /* tmpfs */,
        {0x58465342, ""} /* xfs */, {0x65735546, ""} /* FUSE: local disks too */,
    };
    for (const auto &c : casos) {
        // The lookup is replaced, so the path need not exist. The lambda refers to c, so it has to
        // be taken out again before the loop moves on.
        const db::FileSystemTypeLookup anterior =
            db::setFileSystemTypeLookup([&c](const QString &) { return std::optional<std::int64_t>(c.tipo); });
        EXPECT_EQ(db::networkFileSystem(QStringLiteral("/datos/Tarvelo.mdb")).toStdString(), c.nombre) << c.tipo;
        db::setFileSystemTypeLookup(anterior);
    }
    // A type that cannot be read is no network file system.
    db::setFileSystemTypeLookup([](const QString &) { return std::nullopt; });
    EXPECT_EQ(db::networkFileSystem(QStringLiteral("/datos/Tarvelo.mdb")), QString());
    db::setFileSystemTypeLookup({});
    // A path that does not exist gives an empty name as well, not an error.
    EXPECT_EQ(db::networkFileSystem(QStringLiteral("/no/existe/Tarvelo.mdb")), QString());
}

} // namespace
