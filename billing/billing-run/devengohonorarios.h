#pragma once
// The fee accrual of a billing run: the fees of HONORARIOS that fall due in the chosen month
// become delivery notes of the working year (type "H", dated today), inside the run's
// transaction. A fee with a unit key is billed per unit: its amount, rounded to cents, times
// the units counted under that key (claveunidades.h: "ñómina" is "ÑÓMINA") for each of the
// client's link codes, and those unit rows are consumed.
//
//   DevengoHonorarios devengo{bd, "ALBARANES2026", "Marzo", trimestral, semestral, hoy};
//   devengo.GenerarAlbaranesHonorarios(1, 999999);
//
// The run computes it first, writing nothing, and writes what it computed once confirmed:
//
//   const DevengoHonorarios::Calculo c = devengo.Calcular(1, 999999);   // c.lineas, c.unidades
//   ... the write lock taken, c.unidades found as they were read ...
//   const std::vector<qint64> claves = devengo.Escribir(c);             // the lines' keys
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace billing {

// Whether a fee with accrual code `devengo` falls due in `mes` ("Enero" ... "Diciembre"),
// with the settings [Facturación] Trimestral and Semestral (empty: the default months).
// Codes are taken in capitals; the months compare exactly.
bool VenceEnMes(const QString &devengo, const QString &mes, const QString &trimestral,
                const QString &semestral);

class DevengoHonorarios {
public:
    // `tablaAlbaranes` is the working year's delivery-note table, written by the program.
    DevengoHonorarios(db::Database &bd, QString tablaAlbaranes, QString mes, QString trimestral,
                      QString semestral, QDate hoy);

    // Writes the fee line of every fee of an active client from `desde` to `hasta` (client
    // codes) that falls due in the month; returns how many lines it wrote.
    int GenerarAlbaranesHonorarios(double desde, double hasta);

    // One fee line to write.
    struct Linea {
        qint64 idCliente = 0;
        QString texto;
        db::Money importe;
        bool suplido = false;
        QString orden; // the concept's code in ten digits
    };
    struct Calculo {
        std::vector<Linea> lineas;    // in the order they are written
        std::vector<db::Row> unidades; // the unit rows consumed: ID, CLAVE, EMPRESAZVK, UNIDADES
    };
    // What GenerarAlbaranesHonorarios writes, computed without writing.
    Calculo Calcular(double desde, double hasta) const;
    // Writes it: the unit rows deleted, the lines added; the lines' keys, in their order.
    std::vector<qint64> Escribir(const Calculo &calculo);

    // The active clients from `desde` to `hasta` with a fee that falls due in the month, in
    // client order, each once.
    std::vector<qint64> ClientesConHonorarios(double desde, double hasta) const;

private:
    struct Honorario;
    // The fees of the active clients from `desde` to `hasta` that fall due in the month.
    std::vector<Honorario> Vencidos(double desde, double hasta) const;
    // At most one line for the fee, its unit rows taken from those not yet in `consumidas`.
    std::optional<Linea> LineaDe(const Honorario &h, std::vector<db::Row> &consumidas) const;

    db::Database &bd_;
    QString tabla_;
    QString mes_;
    QString trimestral_;
    QString semestral_;
    QDate hoy_;
};

} // namespace billing
