#pragma once
// Tables and errors of the database layer in tests:
//
//   test::createTable(db, "CLIENTES", "IdCliente COUNTER, Nombre TEXT(50), Saldo CURRENCY");
//   EXPECT_EQ(test::columnNames(db, "CLIENTES"), QStringList({"IdCliente", "Nombre", "Saldo"}));
//   EXPECT_EQ(test::errorNumber([&] { db.execute("SELECT * FROM Nada"); }), 1);
//   test::hacerFallar(db, "UNIDADES", "INSERT", "quinta fila", 5);
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace test {

// Creates `table` with the columns of `columns`: "name TYPE" items (the schema's type words,
// "TEXT(50)" with its size) joined by commas.
void createTable(db::Database &db, const QString &table, const QString &columns);

// The names of the columns of `table`, in their order.
QStringList columnNames(const db::Database &db, const QString &table);

// The number of the db::Error (db::MoneyError included) that `f` throws, 0 when it throws
// none; its description goes to *description.
int errorNumber(const std::function<void()> &f, QString *description = nullptr);

// Makes `operacion` ("INSERT", "UPDATE" or "DELETE") on a row of `tabla` fail with `mensaje`,
// from the `desde`-th such row from now on, and only on the rows where `cuando` holds (a
// condition on NEW or OLD) when one is given: a trigger, on a file or on a server, whose
// failure is a broken condition's (number 19).
void hacerFallar(db::Database &db, const QString &tabla, const QString &operacion, const QString &mensaje,
                 int desde = 1, const QString &cuando = {});

} // namespace test
