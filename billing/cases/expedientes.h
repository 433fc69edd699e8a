#pragma once
// The case files (table EXPEDIENTES): a client's numbered pieces of work, or the generic
// case files of client 0 that serve as templates. Keys and values go into the statements
// bound.
//
//   CamposExpediente c{codigo, descripcion, {inicio->VisualText(), inicio->value().toString()}, ...};
//   VersionFila version = Expedientes::Version(id);   // before the case file is read; Nuevo() for a new one
//   const auto g = Expedientes::Guardar(VarianteDe(VentanaExpedientes::Cliente), version, cliente, c);
//   if (g.estado != EstadoGrabacion::Grabada) ... changed or deleted meanwhile: nothing was written
//
// Numbering: a new case file of a numbered variant takes as series the year of the clock's
// today (not the working year) and as number the highest Numero of that series over all
// clients plus 1; number, series and row are written in one BEGIN IMMEDIATE transaction, so
// two workstations saving at once never get the same number. Later saves keep them.
//
// Dates are stored from the date the field shows (its VisualText) when that is a date; else:
//
//   column        field  also needed to store it                 not stored: update  insert
//   FechaInicio   2      nothing                                  Null                today
//   FechaFin      3      on update: the value has 6 characters    Null                Null
//   FechaTope     9      the value has 6 characters (trimmed)     Null                Null
//
// Code and description are stored as entered (trimmed); nothing is required. The save writes
// its log lines through EscribirLog: the variant's first line; on insert "SELECT * FROM
// Expedientes" and "Fecha inicio: " with the stored start date.
#include "billing/cases/varianteexpedientes.h"
#include "billing/data/versionfila.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace billing {

struct Expediente {
    qint64 id = 0;
    qint32 idCliente = 0;
    QString codigo;      // as stored ("" for Null)
    QString descripcion; // as stored ("" for Null)
    QDate fechaInicio, fechaFinPrevista, fechaFin, fechaTope; // invalid for Null
    bool swAcabado = false;
    bool swFacturado = false;
    std::optional<qint16> numero;
    std::optional<QString> serie;
};

// A date field of the detail as the save reads it: the date it shows and its value.
struct CampoFecha {
    QString mostrada; // VisualText
    QString valor;    // Value
};

// The case-file fields of the detail.
struct CamposExpediente {
    QString codigo;      // field 0
    QString descripcion; // field 1
    CampoFecha inicio;   // field 2
    CampoFecha fin;      // field 3
    CampoFecha tope;     // field 9 (not written by a variant without it)
};

class Expedientes {
public:
    // The case file's name: number, "/", series, each "0" when missing ("12/2024", "12/0").
    static QString Nombre(const Expediente &e);
    // The list's texts: the name, "Sin numerar" for "0/0"; the description, "Sin
    // determinar" when it is empty after trimming; "SI" or "NO" for finished.
    static QString TextoLista(const Expediente &e);
    static QString DescripcionLista(const Expediente &e);
    static QString Finalizado(const Expediente &e);

    // The case files of a client (0: the generic ones), in the table's order.
    static std::vector<Expediente> DeCliente(qint32 idCliente);
    static int Contar(qint32 idCliente);
    static std::optional<Expediente> Leer(qint64 id);

    // The version of the case file a save checks: the columns it writes (its finished and
    // billed marks are written apart), read now; and the version of a new case file.
    static VersionFila Version(qint64 id, db::Database &bd);
    static VersionFila Version(qint64 id);
    static VersionFila Nuevo();

    struct Guardado {
        EstadoGrabacion estado;
        std::optional<Expediente> expediente; // the stored row, when Grabada
    };
    // Inserts (the version of a new one) or updates the case file the version read, for
    // `idCliente`, while its columns are as read; nothing is written when the row was
    // changed (Cambiada) or is gone (Eliminada). The version then holds the row stored.
    // Throws db::Error and LogError; nothing is stored then either.
    static Guardado Guardar(const VarianteExpedientes &variante, VersionFila &version, qint32 idCliente,
                            const CamposExpediente &campos, db::Database &bd);
    static Guardado Guardar(const VarianteExpedientes &variante, VersionFila &version, qint32 idCliente,
                            const CamposExpediente &campos);

    // The number a new case file of `serie` takes; to be asked inside the transaction that
    // inserts it. A series already at 32 767 throws db::Error (Overflow).
    static qint16 SiguienteNumero(db::Database &bd, const QString &serie);

    // The date a date field stores under the rule above; invalid for Null.
    enum class Fecha { Inicio, Fin, Tope };
    static QDate FechaAGuardar(Fecha fecha, const CampoFecha &campo, bool insertar);

    // Deletes the case file's row only: its tasks and payments stay.
    static void Eliminar(qint64 id);

    static Expediente DeFila(const db::Row &fila);
};

} // namespace billing
