// What the layer promises on both engines: the same values, names, transactions, errors,
// schema queries and orders, whether the database is a file or on a server.
#include "platform/db/database.h"
#include "tests/support/dbtables.h"
#include "tests/support/motores.h"

#include <gtest/gtest.h>

using db::ColumnKind;
using db::Database;
using db::Money;
using test::Motor;

namespace {

// Gives each test an empty database of its own on the engine the parameter names. The order of the
// members matters: db is initialised from base, so base must be declared first, and as members are
// destroyed in reverse the connection goes before the database it belongs to.
class EnginesTest : public ::testing::TestWithParam<Motor> {
protected:
    test::BaseVacia base{GetParam()};
    Database db = base.crear();

    // Table shared by most of the tests, called by those that need it so that the others start
    // without tables. Its spellings are deliberate test data: a lower-case nombre beside
    // capitalised names, and an accent in Dirección, are what the name comparisons rely on.
    void clientes()
    {
        db.createTable(QStringLiteral("CLIENTES"), {{"IdCliente", "COUNTER"}, {"nombre", "TEXT(50)"},
                                                    {"Dirección", "TEXT(60)"}, {"Saldo", "CURRENCY"},
                                                    {"Girar", "LOGICAL"}, {"Cese", "DATE"}, {"Notas", "MEMO"}});
    }
};

TEST_P(EnginesTest, ValuesReadBackAsTheyWereBound)
{
    db.createTable(QStringLiteral("T"), {{"Id", "COUNTER"},    {"Codigo", "LONG"},      {"Numero", "INTEGER"},
                                         {"Tipo", "SINGLE"},   {"Importe", "CURRENCY"}, {"Fecha", "DATE"},
                                         {"Alta", "DATE"},     {"Girar", "LOGICAL"},    {"Nombre", "TEXT(50)"},
                                         {"Notas", "MEMO"}});
    const QDate date(2024, 2, 29);
    // Fecha gets a bare date and Alta a date with a time, though both columns are declared DATE.
    // Reading must keep them apart: the first comes back without a time, the second with its
    // seconds.
    const QDateTime when(QDate(2024, 3, 1), QTime(9, 30, 5));
    // 5700 UTF-16 units with accents, the euro sign and an emoji that needs a surrogate pair, so a
    // length limit or a narrower encoding on the way would show.
    const QString longText = QStringLiteral("Muñoz Ibáñez, € 😀 ").repeated(300);
    // The bound values are chosen to break careless handling: the text holds both kinds of quote
    // and a question mark that must not count as a parameter, and '0012' would lose its zeros if
    // anything took it for a number.
    db.execute(QStringLiteral("INSERT INTO T (Codigo, Numero, Tipo, Importe, Fecha, Alta, Girar, Nombre, Notas) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {123456, 7, 0.21, Money::fromDouble(0.1) + Money::fromDouble(0.2), date, when, true,
                QStringLiteral("O'Brien \"Muñoz\" ?"), QStringLiteral("0012")});
    EXPECT_EQ(db.lastInsertId(), 1);
    // Three kinds of nothing in one row: an empty text, which has to stay a text, and an empty
    // Value and a null QDate, which both have to be stored as null. Girar is left out to get its
    // default.
    db.execute(QStringLiteral("INSERT INTO T (Nombre, Importe, Fecha, Notas) VALUES (?, ?, ?, ?)"),
               {QStringLiteral(""), db::Value(), QDate(), longText});
    EXPECT_EQ(db.lastInsertId(), 2);

    const db::RecordSet rs = db.query(QStringLiteral("SELECT * FROM T ORDER BY Id"));
    ASSERT_EQ(rs.size(), 2);
    ASSERT_EQ(rs.columnCount(), 10); // no column of the engine's own
    const db::Row &r = rs.first();
    // Fields are looked up here in a case other than the declared one, as with NUMERO below.
    EXPECT_EQ(r.integer("codigo"), 123456);
    EXPECT_EQ(r.integer("NUMERO"), 7);
    // 0.21 narrowed to 32 bits would be off by far more than the four units in the last place this
    // comparison allows, so a SINGLE column has to keep the whole double.
    EXPECT_DOUBLE_EQ(r.real("Tipo"), 0.21);
    EXPECT_EQ(r.money("Importe"), *Money::fromText(u"0.3"));
    EXPECT_EQ(r.text("Fecha"), QStringLiteral("2024-02-29"));
    EXPECT_EQ(r.text("Alta"), QStringLiteral("2024-03-01 09:30:05"));
    // Read as an integer, a true LOGICAL is -1, not 1; typed() below turns the same field into a
    // bool. SQL that compares or inserts such a column has to use -1 as well.
    EXPECT_EQ(r.integer("Girar"), -1);
    EXPECT_EQ(r.text("Nombre"), QStringLiteral("O'Brien \"Muñoz\" ?"));
    EXPECT_EQ(r.text("Notas"), QStringLiteral("0012"));
    EXPECT_EQ(r.typed("Importe").value<Money>(), *Money::fromText(u"0.3"));
    EXPECT_EQ(r.typed("Girar"), QVariant(true));
    EXPECT_EQ(r.typed("Fecha"), QVariant(date));
    EXPECT_EQ(r.typed("Alta"), QVariant(when));
    const db::Row &second = rs[1];
    EXPECT_FALSE(second.isNull("Nombre")); // an empty text is no null
    EXPECT_TRUE(second.isNull("Importe"));
    EXPECT_TRUE(second.isNull("Fecha"));
    EXPECT_EQ(second.integer("Girar"), 0); // LOGICAL defaults to no
    EXPECT_EQ(second.text("Notas"), longText);

    // Columns keep their spelling and kind; expressions have none.
    const QStringList names{"Id", "Codigo", "Numero", "Tipo", "Importe", "Fecha", "Alta", "Girar", "Nombre", "Notas"};
    const ColumnKind kinds[] = {ColumnKind::Counter, ColumnKind::Long, ColumnKind::Integer, ColumnKind::Single,
                                ColumnKind::Currency, ColumnKind::Date, ColumnKind::Date, ColumnKind::Logical,
                                ColumnKind::Text, ColumnKind::Memo};
    for (int i = 0; i < rs.columnCount(); ++i) {
        EXPECT_EQ(rs.column(i).name, names[i]) << i;
        EXPECT_EQ(rs.column(i).type.kind, kinds[i]) << i;
        EXPECT_EQ(rs.column(i).table, QStringLiteral("T")) << i;
    }
    EXPECT_EQ(rs.column(8).type.length, 50);
    // A computed column has no declared type, so its kind is Other, yet its value can still be
    // read as an amount: 0.3 * 2 gives exactly 0.6.
    const db::RecordSet expr = db.query(QStringLiteral("SELECT Importe * 2 AS Doble FROM T WHERE Id = ?"), {1});
    EXPECT_EQ(expr.column(0).type.kind, ColumnKind::Other);
    EXPECT_EQ(expr.first().money("doble"), *Money::fromText(u"0.6"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM T WHERE Importe IS NULL")).toInteger(), 1);

    // The length is given because the first byte is zero: without it QByteArray would stop there
    // and the test would store an empty blob.
    const QByteArray blob("\x00\x01\xff'\"?", 6);
    db.createTable(QStringLiteral("B"), {{"Id", "COUNTER"}, {"Datos", "LONGBINARY"}});
    db.execute(QStringLiteral("INSERT INTO B (Datos) VALUES (?)"), {blob});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Datos FROM B")).toBlob(), blob);
}

TEST_P(EnginesTest, AmountsStayExactAndSumExactly)
{
    db.createTable(QStringLiteral("A"), {{"Id", "COUNTER"}, {"Importe", "CURRENCY"}});
    db::Transaction t(db);
    // As doubles, a thousand times 0.01 does not add up to exactly 10; as amounts it is 1000 * 100
    // units = 100000 units, which is Money(10).
    for (int i = 0; i < 1000; ++i)
        db.execute(QStringLiteral("INSERT INTO A (Importe) VALUES (?)"), {*Money::fromText(u"0.01")});
    // Row 1001, kept out of the sum by its Id. It checks that a large negative amount keeps all
    // four decimals.
    db.execute(QStringLiteral("INSERT INTO A (Importe) VALUES (?)"), {*Money::fromText(u"-922337203.4567")});
    t.commit();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(Importe) FROM A WHERE Id <= 1000")).toMoney(), Money(10));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Importe FROM A WHERE Id = 1001")).toMoney(),
              *Money::fromText(u"-922337203.4567"));
    // The sum of no rows is null, not zero, so callers have to tell the two apart.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT SUM(Importe) FROM A WHERE Id < 0")).isNull());
}

TEST_P(EnginesTest, RowsHandedOnOneByOneAreThoseOfTheQuery)
{
    db.createTable(QStringLiteral("T"), {{"Id", "COUNTER"}, {"Nombre", "TEXT(20)"}, {"Importe", "CURRENCY"}});
    for (int i = 1; i <= 4; ++i)
        db.execute(QStringLiteral("INSERT INTO T (Nombre, Importe) VALUES (?, ?)"),
                   {QStringLiteral("Nº %1").arg(i), Money::fromUnits(12345 * i)});
    const QString sql = QStringLiteral("SELECT Id, Nombre, Importe FROM T WHERE Id >= ? ORDER BY Id");
    // The whole result, read first as the reference that the streamed rows are compared with. Ids
    // 2, 3 and 4 qualify, hence the three calls expected below.
    const db::RecordSet todas = db.query(sql, {2});
    int i = 0;
    const auto cabecera = db.forEachRow(sql, {2}, [&](const db::Row &r) {
        // An ASSERT inside the lambda leaves only the lambda, not the test. Its use is to stop
        // todas[i] from being read past the end if too many rows arrive; i then stays as it is for
        // the calls that follow.
        ASSERT_LT(i, todas.size());
        for (int c = 0; c < todas.columnCount(); ++c)
            EXPECT_EQ(r.value(c), todas[i].value(c)) << i << " " << c;
        ++i;
    });
    EXPECT_EQ(i, 3);
    // The columns are returned apart from the rows, so they can be asked for even when the
    // callback never ran, as the next query shows.
    EXPECT_EQ(cabecera->indexOf(u"Importe"), 2);
    EXPECT_EQ(db.forEachRow(sql, {9}, [&](const db::Row &) { ++i; })->size(), 3) << "columns without rows";
    // Still 3: with no Id of 9 or more the callback was not called again.
    EXPECT_EQ(i, 3);
}

TEST_P(EnginesTest, CountersGoOnAfterTheHighestNumberGiven)
{
    clientes();
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('a')"));
    // A number given by hand moves the counter on: after 1 and an explicit 10 the next one is 11,
    // not 2.
    db.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre) VALUES (10, 'b')"));
    EXPECT_EQ(db.lastInsertId(), 10);
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('c')"));
    EXPECT_EQ(db.lastInsertId(), 11);
    // Removes the highest number. A counter worked out as the maximum plus one would now find 10
    // and hand out 11 again, so the engine has to remember what it has given.
    db.execute(QStringLiteral("DELETE FROM CLIENTES WHERE IdCliente = 11"));
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('d')"));
    EXPECT_EQ(db.lastInsertId(), 12); // a number given once is never given again
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM CLIENTES")).toInteger(), 3);
}

TEST_P(EnginesTest, NamesCompareWithoutRegardToTheCaseOfTheirAsciiLetters)
{
    clientes();
    // The ó is left in lower case on purpose: only the ASCII letters around it may differ from the
    // declared Dirección.
    db.execute(QStringLiteral("INSERT INTO Clientes (Nombre, \"DIRECCIóN\", saldo) VALUES (?, ?, ?)"),
               {QStringLiteral("García"), QStringLiteral("Mayor, 1"), Money(5)});
    const db::RecordSet rs = db.query(QStringLiteral("SELECT NOMBRE, \"dirección\", Dirección AS Calle FROM \"clientes\""));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.first().text("nombre"), QStringLiteral("García"));
    // Read by position because this column and the next one come from the same field; Calle is
    // reached by its alias instead.
    EXPECT_EQ(rs.first().text(1), QStringLiteral("Mayor, 1"));
    EXPECT_EQ(rs.first().text("calle"), QStringLiteral("Mayor, 1"));
    // Letters with accents keep their case: another spelling is another name.
    EXPECT_EQ(test::errorNumber([&] { db.query(QStringLiteral("SELECT DIRECCIÓN FROM CLIENTES")); }), 1);

    // Any accepted spelling leads back to the one the table was created with.
    EXPECT_EQ(db.tableName(u"clientes"), QStringLiteral("CLIENTES"));
    EXPECT_EQ(test::columnNames(db, QStringLiteral("clientes")),
              QStringList({"IdCliente", "nombre", "Dirección", "Saldo", "Girar", "Cese", "Notas"}));
    const auto girar = db.column(QStringLiteral("CLIENTES"), u"GIRAR");
    ASSERT_TRUE(girar);
    EXPECT_EQ(girar->declaredType, QStringLiteral("LOGICAL"));
    // clientes() asks for no such constraint: declaring a column LOGICAL is enough to make it
    // refuse nulls, which is why it needs a default.
    EXPECT_TRUE(girar->notNull);
    const std::vector<db::ColumnInfo> cols = db.columns(QStringLiteral("CLIENTES"));
    EXPECT_TRUE(cols[0].counter);
    EXPECT_TRUE(cols[0].primaryKey);
    EXPECT_EQ(cols[1].declaredType, QStringLiteral("TEXT(50)"));
    // TEXT columns are given this collation without asking, and it is what makes equality on
    // nombre ignore case in the later tests.
    EXPECT_EQ(cols[1].collation, QStringLiteral("NOCASE"));
    EXPECT_EQ(cols[3].declaredType, QStringLiteral("CURRENCY"));
    // The declared type is not always the text handed to createTable: MEMO is reported as MEMO
    // TEXT, so code that compares types has to expect that form.
    EXPECT_EQ(cols[6].declaredType, QStringLiteral("MEMO TEXT"));
}

TEST_P(EnginesTest, SchemaQueriesListTablesColumnsAndIndexes)
{
    clientes();
    db.createTable(QStringLiteral("FACTURACIÓN"), {{"IdAlbaran", "COUNTER"}, {"Importe", "CURRENCY"}});
    db.createTable(QStringLiteral("Facturas2026"), {{"IdFactura", "LONG"}, {"Serie", "TEXT(3)"}});
    // The table is named here in a case other than its own, as in the next index, and both must
    // still attach to Facturas2026. This one is created without the unique argument, whatever its
    // name suggests.
    db.createIndex(QStringLiteral("PrimaryKey_Facturas2026"), QStringLiteral("FACTURAS2026"), {QStringLiteral("IdFactura")});
    db.createIndex(QStringLiteral("Serie_Facturas2026"), QStringLiteral("facturas2026"),
                   {QStringLiteral("Serie"), QStringLiteral("IdFactura")}, true);
    // An added column goes last, so Líquido is looked for at position 2 after the two original
    // ones.
    db.addColumn(QStringLiteral("Facturas2026"), {QStringLiteral("Líquido"), QStringLiteral("CURRENCY")});

    EXPECT_EQ(db.tables(), QStringList({"CLIENTES", "FACTURACIÓN", "Facturas2026"}));
    const std::vector<db::TableOutline> outlines = db::tableOutlines(db);
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_EQ(outlines[2].name, QStringLiteral("Facturas2026"));
    ASSERT_EQ(outlines[2].columns.size(), 3u);
    EXPECT_EQ(outlines[2].columns[2].name, QStringLiteral("Líquido"));
    EXPECT_EQ(outlines[2].columns[2].declaredType, QStringLiteral("CURRENCY"));

    const std::vector<db::IndexInfo> indexes = db.indexes(QStringLiteral("Facturas2026"));
    ASSERT_EQ(indexes.size(), 2u);
    // Both start false and are set only when the index is found by name, so a missing index fails
    // the test just as a wrong definition does.
    bool plain = false, unique = false;
    for (const db::IndexDefinition &d : db::indexDefinitions(db)) {
        // isPlainIndex has to match the table, the columns in their order and the uniqueness;
        // names are passed in another case to show that spelling does not count.
        if (db::sameName(d.name, u"PrimaryKey_Facturas2026"))
            plain = d.isPlainIndex(u"FACTURAS2026", {QStringLiteral("idfactura")});
        if (db::sameName(d.name, u"Serie_Facturas2026"))
            unique = d.isPlainIndex(u"Facturas2026", {QStringLiteral("Serie"), QStringLiteral("IdFactura")}, true);
    }
    EXPECT_TRUE(plain);
    EXPECT_TRUE(unique);
    db.dropIndex(QStringLiteral("Serie_Facturas2026"));
    EXPECT_EQ(db.indexes(QStringLiteral("Facturas2026")).size(), 1u);
}

TEST_P(EnginesTest, TransactionsNestAndRollBack)
{
    clientes();
    db.begin();
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('a')"));
    // A begin inside a transaction opens a level of its own. The rollback below undoes only that
    // level, losing 'b' and leaving the outer one open with 'a' in it.
    db.begin();
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('b')"));
    EXPECT_EQ(db.transactionDepth(), 2);
    db.rollback();
    db.begin();
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('c')"));
    db.commit();
    // The first commit closes just the inner level; only this second one makes 'a' and 'c' lasting
    // and takes the depth to 0.
    db.commit();
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(db.query(QStringLiteral("SELECT nombre FROM CLIENTES ORDER BY IdCliente")).size(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM CLIENTES WHERE nombre = 'b'")).toInteger(), 0);

    try {
        // Goes out of scope through the exception with no commit, and its destructor has to undo
        // 'd'.
        db::Transaction t(db);
        db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('d')"));
        throw std::runtime_error("leaves the scope");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM CLIENTES")).toInteger(), 2);
    // With no transaction open a commit is an error, so an unpaired call does not go unnoticed.
    EXPECT_EQ(test::errorNumber([&] { db.commit(); }), 21);
}

TEST_P(EnginesTest, AFailedStatementLeavesTheTransactionOpen)
{
    clientes();
    db.createIndex(QStringLiteral("Nombre_CLIENTES"), QStringLiteral("CLIENTES"), {QStringLiteral("nombre")}, true);
    db::Transaction t(db);
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('a')"));
    // The duplicate breaks the unique index. The failure may cost only that statement: 'a' must
    // survive, and the transaction must go on accepting work, which a server engine may refuse
    // after an error unless the layer deals with it.
    EXPECT_EQ(test::errorNumber([&] { db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('a')")); }), 19);
    // A statement that cannot even be prepared must do no more harm than one that fails while
    // running.
    EXPECT_EQ(test::errorNumber([&] { db.query(QStringLiteral("SELECT nada FROM CLIENTES")); }), 1);
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('b')"));
    t.commit();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM CLIENTES")).toInteger(), 2);
}

TEST_P(EnginesTest, ErrorsCarryTheSameNumbers)
{
    clientes();
    db.createIndex(QStringLiteral("Nombre_CLIENTES"), QStringLiteral("CLIENTES"), {QStringLiteral("nombre")}, true);
    // Puts 'a' in place so that the INSERT among the cases below is a duplicate.
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('a')"));
    // Each case pairs a statement with the number expected on both engines and with the beginning
    // of its message. Only the beginning is compared, so what an engine adds after it may differ.
    const struct {
        const char *sql;
        int number;
        const char *starts;
    } cases[] = {
        {"SELECT * FROM NADA", 1, ""},
        {"SELEC 1", 1, ""},
        {"INSERT INTO CLIENTES (nombre) VALUES ('a')", 19, "El valor no cumple las condiciones del campo"},
        {"SELECT ? FROM CLIENTES", 25, "La instrucción espera 1 parámetros y recibe 0"},
        {"SELECT 1; SELECT 2", 1, "La instrucción SQL contiene más de una sentencia"},
    };
    for (const auto &c : cases) {
        QString description;
        EXPECT_EQ(test::errorNumber([&] { db.query(QString::fromUtf8(c.sql)); }, &description), c.number) << c.sql;
        EXPECT_TRUE(description.startsWith(QString::fromUtf8(c.starts))) << c.sql << ": " << description.toStdString();
    }
    // A second connection to the same database, open for reading only: writing through it is
    // refused with a number of its own, and the row must still be there afterwards.
    Database lector = base.abrir(db::OpenMode::ReadOnly);
    EXPECT_EQ(test::errorNumber([&] { lector.execute(QStringLiteral("DELETE FROM CLIENTES")); }), 8);
    EXPECT_EQ(lector.scalar(QStringLiteral("SELECT count(*) FROM CLIENTES")).toInteger(), 1);
}

TEST_P(EnginesTest, AWriterWaitsForAnotherAndThenFailsAsLocked)
{
    clientes();
    Database otro = base.abrir();
    // Holds the write turn until the commit below. Both connections are used from this one thread,
    // so a writer that waited without limit would hang the test: the wait has to end by itself
    // with an error.
    db.begin();
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('a')"));
    // Readers go on, and see nothing uncommitted.
    EXPECT_EQ(otro.scalar(QStringLiteral("SELECT count(*) FROM CLIENTES")).toInteger(), 0);
    QString description;
    EXPECT_EQ(test::errorNumber([&] { otro.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('b')")); },
                                &description),
              5);
    // The message tells the user that nothing was saved, so it must be compared whole up to this
    // point.
    EXPECT_TRUE(description.startsWith(QStringLiteral("La base de datos está bloqueada por otro usuario: no se ha "
                                                      "guardado nada")))
        << description.toStdString();
    db.commit();
    // The same statement now succeeds on the same connection: the earlier failure left nothing
    // behind that would block it.
    otro.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('b')"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM CLIENTES")).toInteger(), 2);
}

TEST_P(EnginesTest, TextsCompareWithoutCaseAndSortTheSpanishWay)
{
    clientes();
    // 'álvarez' goes in before 'Alvarez' on purpose. If the collation took them for equal, the tie
    // would be settled by IdCliente and they would come out the other way round.
    for (const char *n : {"ÑANDU", "nadal", "Zamora", "álvarez", "Alvarez", "obrero", "12 SL", "Ocaña"})
        db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES (?)"), {QString::fromUtf8(n)});
    QStringList order;
    for (const db::Row &r : db.query(QStringLiteral("SELECT nombre FROM CLIENTES ORDER BY nombre COLLATE ES, IdCliente")))
        order << r.text(0);
    // Sorted by character code, 'ÑANDU' and 'álvarez' would follow 'Zamora' and the capitals would
    // come before the small letters. 'obrero' before 'Ocaña' shows that case does not decide.
    EXPECT_EQ(order, QStringList({"12 SL", "Alvarez", "álvarez", "nadal", "ÑANDU", "obrero", "Ocaña", "Zamora"}));
    // No COLLATE is given here, so the comparison uses the column's own collation and 'ZAMORA'
    // finds 'Zamora'.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM CLIENTES WHERE nombre = ?"), {QStringLiteral("ZAMORA")})
                  .toInteger(),
              1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM CLIENTES WHERE nombre = ?"), {QStringLiteral("Alvarez")})
                  .toInteger(),
              1); // accents are kept apart
}

TEST_P(EnginesTest, RowNumbersOfTablesWithAndWithoutCounter)
{
    // A table with no COUNTER, whose rows must still have a number to be found by.
    db.createTable(QStringLiteral("HONORARIOS"), {{"IdCliente", "LONG"}, {"Importe", "CURRENCY"}});
    clientes();
    for (int i = 1; i <= 3; ++i)
        db.execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, Importe) VALUES (?, ?)"), {10 * i, Money(i)});
    const qint64 last = db.lastInsertId();
    EXPECT_EQ(last, 3);
    // Not a number but a piece of SQL that stands for one, to be set into a statement wherever a
    // column name could go.
    const QString fila = db.rowid(QStringLiteral("HONORARIOS"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT IdCliente FROM HONORARIOS WHERE %1 = ?").arg(fila), {last}).toInteger(), 30);
    const db::RecordSet rs = db.query(QStringLiteral("SELECT %1 AS Fila, * FROM HONORARIOS ORDER BY %1 DESC").arg(fila));
    // Fila and the two declared columns: the asterisk must not bring the row number along a second
    // time.
    ASSERT_EQ(rs.columnCount(), 3);
    EXPECT_EQ(rs.first().integer("Fila"), 3);
    EXPECT_EQ(rs.first().integer("IdCliente"), 30);
    const db::RecordSet plain = db.query(QStringLiteral("SELECT %1, IdCliente FROM HONORARIOS ORDER BY %1").arg(fila));
    ASSERT_EQ(plain.columnCount(), 2);
    EXPECT_EQ(plain[1].integer(0), 2);
    EXPECT_EQ(plain[1].integer(1), 20);

    // In a table with a counter the row number is the counter itself, so a 7 given by hand can be
    // found through it.
    db.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre) VALUES (7, 'a')"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT nombre FROM CLIENTES WHERE %1 = 7").arg(db.rowid(QStringLiteral("CLIENTES"))))
                  .toText(),
              QStringLiteral("a"));
}

TEST_P(EnginesTest, TheMonthOfADateIsAWholeNumber)
{
    clientes();
    const struct {
        // A date with a time is among the cases because DATE columns hold both forms. Its last
        // second of the day would also reveal a shift to another time zone, although here the
        // month would stay 12.
        db::Value cese;
        int mes;
    } casos[] = {{QDate(2024, 1, 31), 1}, {QDateTime(QDate(2023, 12, 1), QTime(23, 59, 59)), 12}, {QDate(2024, 10, 5), 10}};
    for (const auto &c : casos)
        db.execute(QStringLiteral("INSERT INTO CLIENTES (Cese) VALUES (?)"), {c.cese});
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('sin fecha')"));
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT %1 FROM CLIENTES ORDER BY IdCliente").arg(db.month(QStringLiteral("Cese"))));
    ASSERT_EQ(rs.size(), 4);
    // Compared as a Value rather than through toInteger(), so a month that came back as the text
    // '01' would not be hidden by a conversion.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rs[i].value(0), db::Value(casos[i].mes)) << i;
    // The row without a date gives a null month, not 0.
    EXPECT_TRUE(rs[3].isNull(0));
    // The same expression has to work in a condition against a bound integer: only the December
    // row matches.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE %1 = ?").arg(db.month(QStringLiteral("Cese"))),
                        {12})
                  .toInteger(),
              1);
}

TEST_P(EnginesTest, AColumnChangesTypeAndKeepsItsRows)
{
    db.createTable(QStringLiteral("T"), {{"Id", "COUNTER"}, {"Importe", "TEXT(20)"}, {"Marca", "INTEGER"}});
    // The second row has a null in Marca, which the change to LOGICAL has to settle, as that type
    // admits none.
    db.execute(QStringLiteral("INSERT INTO T (Importe, Marca) VALUES ('12.5', 1), ('7', NULL)"));
    // The text '12.5' has to become the amount 12.5, not merely sit in a column with a new label.
    db.changeColumnType(QStringLiteral("T"), QStringLiteral("importe"), QStringLiteral("CURRENCY"));
    db.changeColumnType(QStringLiteral("T"), QStringLiteral("Marca"), QStringLiteral("LOGICAL"));
    const db::RecordSet rs = db.query(QStringLiteral("SELECT * FROM T ORDER BY Id"));
    EXPECT_EQ(rs.column(1).type.kind, ColumnKind::Currency);
    EXPECT_EQ(rs[0].money("Importe"), *Money::fromText(u"12.5"));
    EXPECT_EQ(rs[1].money("Importe"), Money(7));
    EXPECT_TRUE(rs[0].logical("Marca"));
    EXPECT_FALSE(rs[1].isNull("Marca"));
    // The counter must go on from the two rows kept: a change that rebuilt the table and lost its
    // count could give 1 again.
    db.execute(QStringLiteral("INSERT INTO T (Importe) VALUES (1)"));
    EXPECT_EQ(db.lastInsertId(), 3);
}

TEST_P(EnginesTest, AUnionTakesTheColumnsOfItsFirstSelect)
{
    clientes();
    db.execute(QStringLiteral("INSERT INTO CLIENTES (nombre, Girar, Saldo) VALUES ('Ana', -1, 10.5)"));
    // The second SELECT offers only nulls for Girar and Saldo, so their kinds can come from the
    // first alone. One client gives one row to each half, and 'Ana' sorts before 'otro', so the
    // first row is the one with -1.
    const db::RecordSet rs = db.query(QStringLiteral(
        "SELECT nombre, Girar AS Girar, Saldo FROM CLIENTES UNION ALL "
        "SELECT 'otro', NULL, NULL FROM CLIENTES ORDER BY 1"));
    ASSERT_EQ(rs.size(), 2);
    ASSERT_EQ(rs.columnCount(), 3);
    EXPECT_EQ(rs.column(1).name, QStringLiteral("Girar"));
    EXPECT_EQ(rs.column(1).type.kind, ColumnKind::Logical);
    EXPECT_EQ(rs.column(2).type.kind, ColumnKind::Currency);
    EXPECT_TRUE(rs.first().logical(1));
}

TEST_P(EnginesTest, ANamedLockIsHeldByOneConnectionUntilItCloses)
{
    // Named locks exist only on the server; on a file the call must throw rather than pretend to
    // hold something.
    if (!base.enServidor()) {
        EXPECT_THROW(db.holdLock(QStringLiteral("ficheros"), false), db::Error) << "a file's programs lock a file";
        return;
    }
    // A second connection to the same database, to compete for the same name.
    Database otra = Database::open(base.ruta());
    EXPECT_TRUE(db.holdLock(QStringLiteral("ficheros"), false));
    EXPECT_FALSE(otra.holdLock(QStringLiteral("ficheros"), false));
    EXPECT_TRUE(otra.holdLock(QStringLiteral("otro"), false)) << "locks of other names are apart";
    db.execute(QStringLiteral("CREATE TABLE T (n INTEGER)"));
    otra.execute(QStringLiteral("INSERT INTO T VALUES (1)")); // the writers' turn is apart too
    // Nothing releases the lock by name: closing the connection that holds it is what frees it for
    // the other one.
    db.close();
    EXPECT_TRUE(otra.holdLock(QStringLiteral("ficheros"), true));
}

TEST_P(EnginesTest, OneStatementIsDescribedWithoutRunning)
{
    clientes();
    EXPECT_EQ(db.describe(QStringLiteral("SELECT nombre, Saldo FROM CLIENTES")), 2);
    // The DELETE after the semicolon must be refused along with the rest, not quietly dropped or
    // run.
    EXPECT_EQ(test::errorNumber([&] { db.describe(QStringLiteral("SELECT 1; DELETE FROM CLIENTES")); }), 1);
    // The table is empty, so a wrong column has to be noticed from the statement itself and not
    // from reading rows.
    EXPECT_EQ(test::errorNumber([&] { db.describe(QStringLiteral("SELECT nada FROM CLIENTES")); }), 1);
}

// GoogleTest runs a TEST_P suite only once it has been instantiated with parameter values; without
// that none of the bodies above would run.
ZVK_EN_LOS_DOS_MOTORES(EnginesTest);

} // namespace
