/*
 * Helpers that build tables, list columns, turn a thrown database error into its number and plant
 * triggers that make chosen writes fail. hacerFallar writes its trigger in the dialect of the open
 * database: a PL/pgSQL function and its trigger on a server, one self-contained trigger on a file.
 */
#include "tests/support/dbtables.h"

#include "platform/db/error.h"

#include <stdexcept>

namespace test {

void createTable(db::Database &db, const QString &table, const QString &columns)
{
    std::vector<db::ColumnDef> defs;
    for (const QString &item : columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString column = item.trimmed();
        const qsizetype blank = column.indexOf(QLatin1Char(' '));
        if (blank < 0)
            throw std::invalid_argument("a column without a type: " + column.toStdString());
        // Cut at the first blank: "Nombre TEXT(50)" gives the name Nombre and the type TEXT(50).
        defs.push_back({column.left(blank), column.mid(blank + 1).trimmed()});
    }
    db.createTable(table, defs);
}

QStringList columnNames(const db::Database &db, const QString &table)
{
    QStringList names;
    for (const db::ColumnInfo &c : db.columns(table))
        names << c.name;
    return names;
}

int errorNumber(const std::function<void()> &f, QString *description)
{
    try {
        // Exceptions that are not a db::Error go on to the caller.
        f();
    } catch (const db::Error &e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

void hacerFallar(db::Database &db, const QString &tabla, const QString &operacion, const QString &mensaje,
                 int desde, const QString &cuando)
{
    // One name for each table and operation, so a second call for the same pair is refused while
    // the first trigger exists.
    const QString nombre = QStringLiteral("zvk_fallo_%1_%2").arg(tabla, operacion).toLower();
    const QString cuenta = nombre + QStringLiteral("_cuenta");
    QString texto = mensaje;
    // Doubled quotes keep the message a single SQL literal: d'A becomes 'd''A'.
    texto.replace(QLatin1Char('\''), QStringLiteral("''"));
    texto = QLatin1Char('\'') + texto + QLatin1Char('\'');
    // The trigger counts each row before it compares. With desde 5 and each row committed by
    // itself, four rows pass and the fifth reads 5 and fails; its count is undone with it, so the
    // next row reads 5 again.
    if (desde > 1)
        db.executeScript(QStringLiteral("CREATE TABLE %1 (n INTEGER); INSERT INTO %1 VALUES (0);").arg(cuenta));
    const QString contar = desde > 1 ? QStringLiteral("UPDATE %1 SET n = n + 1;").arg(cuenta) : QString();
    if (db.isServer()) {
        // Rows outside cuando return before the count, so they neither fail nor add to it. A
        // DELETE must return OLD, since NEW is null there and a null result would silently skip
        // the row.
        db.executeScript(QStringLiteral(
            "CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $zvk$ BEGIN %2 %3 "
            "IF %4 THEN RAISE EXCEPTION USING MESSAGE = %5, ERRCODE = '23000'; END IF; "
            "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $zvk$; "
            "CREATE TRIGGER %1 BEFORE %6 ON %7 FOR EACH ROW EXECUTE FUNCTION %1();")
                             .arg(nombre,
                                  cuando.isEmpty() ? QString()
                                                   : QStringLiteral("IF NOT (%1) THEN IF TG_OP = 'DELETE' THEN RETURN OLD; "
                                                                    "END IF; RETURN NEW; END IF;")
                                                         .arg(cuando),
                                  contar,
                                  desde > 1 ? QStringLiteral("(SELECT n FROM %1) >= %2").arg(cuenta).arg(desde)
                                            : QStringLiteral("TRUE"),
                                  texto, operacion, tabla));
    } else {
        // WHEN keeps other rows from being counted. Below desde the WHERE leaves the SELECT
        // without rows, so RAISE is not evaluated.
        db.executeScript(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN %5 SELECT RAISE(ABORT, %6) %7; END;")
                             .arg(nombre, operacion, tabla,
                                  cuando.isEmpty() ? QString() : QStringLiteral("WHEN ") + cuando, contar, texto,
                                  desde > 1 ? QStringLiteral("WHERE (SELECT n FROM %1) >= %2").arg(cuenta).arg(desde)
                                            : QString()));
    }
}

} // namespace test
