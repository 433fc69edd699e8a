#pragma once
// Saves that never wipe another workstation's: a record's save writes only while its row is
// still as the window read it. The window keeps the version of the row it shows (every
// column's value as read) from the moment it reads the record, and saves through
// GrabarSiSinCambios, which reads the row again inside the save's write transaction and
// writes only when nothing in it has changed:
//
//   version_ = VersionFila::Leer(BdPrincipal, QStringLiteral("HONORARIOS"), QStringLiteral("rowid"), id);
//   ... the fields are filled from a read made after the version's ...
//   switch (GrabarSiSinCambios(BdPrincipal, version_, [&] { BdPrincipal.execute(update, valores); return id; })) {
//   case EstadoGrabacion::Grabada:   break;  // version_ holds the row as written
//   case EstadoGrabacion::Cambiada:           // nothing written
//       if (PreguntarReleerRegistro(ventana)) ... read the record again ...
//   case EstadoGrabacion::Eliminada:          // nothing written: the row is gone (each window's rule)
//   }
//
// A record not stored yet has the version of no row (VersionFila::Nueva); its save writes,
// returns the key it gave the row, and the version then holds the new row. Reading the
// version before the fields keeps the check sound: a change stored between the two reads
// can make a save refused, never make one wipe it.
//
// The lock of the write transaction is taken at its start (waiting as every write does for
// another seat's); a failure (db::Error, such as that lock) rolls back whatever the save
// wrote and is thrown, the version unchanged.
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace billing {

enum class EstadoGrabacion {
    Grabada,   // written and committed
    Cambiada,  // the row differs from the version: nothing written
    Eliminada, // the row is gone (or was already when read): nothing written
};

class VersionFila {
public:
    // No record: a save with it is refused (db::Error 21) before anything is written.
    VersionFila() = default;
    // A new record of `tabla`, keyed by `columnaClave` ("rowid" for the column that numbers the
    // table's rows, db::Database::rowid);
    // after its save the version compares `columnas` (every column when none are named).
    static VersionFila Nueva(const QString &tabla, const QString &columnaClave, const QStringList &columnas = {});
    // The rows of `tabla` whose `columnaClave` equals `clave`, read now (none when there is
    // none: its save then finds the row gone). With `columnas`, only those columns are
    // compared: those the save writes, where the same window writes others of the row apart
    // (a case file's finished mark); every column otherwise.
    static VersionFila Leer(const db::Database &bd, const QString &tabla, const QString &columnaClave,
                            const db::Value &clave, const QStringList &columnas = {});

    // The version of a row the caller has read itself, in one read with what it shows: the
    // values of `columnas` in that order (every column of the table in its order when none
    // are named, as "SELECT *" gives them) of the row of `clave`.
    static VersionFila DeFila(const QString &tabla, const QString &columnaClave, const db::Value &clave,
                              const db::Row &fila, const QStringList &columnas = {});

    const QString &Tabla() const { return tabla_; }
    const QString &ColumnaClave() const { return columna_; }
    // The key; null for a new record.
    const db::Value &Clave() const { return clave_; }
    bool EsNueva() const { return clave_.isNull(); }
    // Whether the row existed when it was read.
    bool Existia() const { return !filas_.empty(); }
    // The row as read (or as the last save wrote it), every column; nullptr when there is none.
    const db::Row *Fila() const { return filas_.empty() ? nullptr : &filas_.front(); }

private:
    using Filas = std::vector<db::Row>;
    static bool iguales(const Filas &a, const Filas &b);
    Filas filasDe(const db::Database &bd, const db::Value &clave) const;
    friend EstadoGrabacion GrabarSiSinCambios(db::Database &, VersionFila &, const std::function<db::Value()> &);

    QString tabla_;
    QString columna_;
    QStringList columnas_;
    db::Value clave_;
    Filas filas_;
};

// Runs `escribir` in one write transaction when the row of `version` is unchanged (always
// for a new record) and commits; `escribir` returns the key of the row it wrote. Afterwards
// `version` holds that row as stored. Cambiada and Eliminada write nothing and leave the
// version as it was.
EstadoGrabacion GrabarSiSinCambios(db::Database &bd, VersionFila &version,
                                   const std::function<db::Value()> &escribir);

// The box of a save refused because another workstation changed the record: says that
// nothing was saved and asks whether to read the record again (true: Yes; then the window
// shows the stored record and drops what was typed). No keeps the window as it is.
bool PreguntarReleerRegistro(QWidget *ventana);
QString TextoRegistroCambiado();

} // namespace billing
