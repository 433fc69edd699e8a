#pragma once
// The delivery-note list ("Listado de albaranes"): the notes of a range of clients from the
// working year's delivery-note table, one row each in INFORMETMP, for "9Fac0003.rpt" or, with
// the fee lines of the invoiced notes, "9Fac0004.rpt".
//
//   ParametrosAlbaranes p{"1", "999999", OpcionAlbaranes::Pendientes, false};
//   LlenarListaAlbaranes(BdPrincipal, TablaAlbaranesDelEjercicio(), p, &progreso);
//   PedirListaAlbaranes(p);
#include "platform/db/database.h"

#include <QString>

namespace billing {

enum class OpcionAlbaranes {
    Todos,       // every note but the fee lines
    Facturados,  // the invoiced notes; the fee lines too when asked for
    Pendientes,  // the notes still to invoice, fee lines included
};

struct ParametrosAlbaranes {
    QString desdeCodigo = QStringLiteral("1");
    QString hastaCodigo = QStringLiteral("999999");
    OpcionAlbaranes opcion = OpcionAlbaranes::Todos;
    // "Incluir los honorarios", counted only while it is enabled (under "Albaranes facturados").
    bool incluirHonorarios = false;
};

// What the list shows while it copies the notes.
class ProgresoAlbaranes {
public:
    virtual ~ProgresoAlbaranes() = default;
    // The copy of `total` notes starts (called only when there is at least one).
    virtual void Empezar(int total) = 0;
    // `hechas` of the notes are copied.
    virtual void Avanzar(int hechas) = 0;
    virtual void Terminar() = 0;
};

// "Albaranes" followed by the working year: the list always reads that table, whatever table
// the client window shows.
QString TablaAlbaranesDelEjercicio();

// The condition of the option on the delivery-note table "A"; an empty Tipo (NULL too) is no
// fee line.
QString CondicionAlbaranes(const ParametrosAlbaranes &p);

// Empties INFORMETMP and writes one row per note of the clients in the range: Texto1 the
// client's code ("000000"), Texto2 the name, Texto3 the note's number ("00000"), Texto4 its
// date (dd/mm/yyyy) and a blank, Memo1 its text and a blank, Valor1 the amount rounded to
// cents, Texto5 / Texto6 / Texto7 "X" or " " for a supplied expense, an invoiced note and a
// fee line. Returns the rows written.
int LlenarListaAlbaranes(db::Database &bd, const QString &tabla, const ParametrosAlbaranes &p,
                         ProgresoAlbaranes *progreso = nullptr);

// Fills the report request of the list.
void PedirListaAlbaranes(const ParametrosAlbaranes &p);

} // namespace billing
