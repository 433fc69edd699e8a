#pragma once
// What a database holds, read back by its engine's own command-line tool: sqlite3 for a file,
// psql for a server address ("postgresql://..."), printed the way sqlite3 prints it: the values
// of a row joined by "|", each row followed by a line break.
//
//   EXPECT_EQ(test::leerBase(ruta, "SELECT IdCliente, nombre FROM CLIENTES"), "7|Cliente 7\n");
//
// From a server, values print as a file holds them: amounts without trailing zeros ("25.5"),
// real numbers with their decimal point ("100.0"), dates without a midnight time, yes and no
// of a comparison as 1 and 0; the row number the layer gives tables without a counter is left
// out. Quoted names are folded as the layer folds them. Statements other than queries run and
// print nothing. ".dump" gives the whole database as text (pg_dump on a server, without the
// counters' next numbers, which a rolled-back transaction moves there), to compare before and
// after. A tool that fails fails the running test.
#include <QByteArray>
#include <QString>

namespace test {

QByteArray leerBase(const QString &ruta, const QString &sql);

} // namespace test
