#pragma once
// The client record as its page shows it (the texts of its fields and its four option boxes),
// and how it maps onto the row of CLIENTES:
//
//   FichaCliente ficha = FichaCliente::DeFila(fila);   // what the page shows of a stored row
//   ficha.nombre = QStringLiteral("  Asesoría Pérez ");
//   for (const auto &[columna, valor] : ficha.Columnas()) ...   // what a save writes
//
// Text columns are written cut to the lengths the record keeps and through BlancoSiVacio, so
// none is stored empty; the group in capitals; the cease date as a date, or null when the
// field holds none; the link codes trimmed, empty when there are none. The bank account is
// written as its four parts of 4, 4, 2 and 10 digits. The exemption columns are crossed
// against their names, as stored files and the billing run read them: "Sin IVA" is SinIRPF,
// "Sin retención" is SinIVA.
#include "platform/db/recordset.h"
#include "platform/db/value.h"

#include <QString>

#include <utility>
#include <vector>

namespace billing {

struct FichaCliente {
    QString codigo;          // txt(0): the code, as typed
    QString nombre;          // txt(1)
    QString direccion;       // txt(2)
    QString codigoPostal;    // txt(3)
    QString ciudad;          // txt(4)
    QString provincia;       // txt(5)
    QString cif;             // txt(6)
    QString grupo;           // txt(7)
    QString codigoEnlace;    // txt(8): link codes separated by commas
    QString remesa;          // txt(12)
    QString cese;            // txt(13): "dd/mm/yyyy" or ""
    QString notas;           // txt(14)
    QString cuenta;          // Velnod1(0): the 20 digits of the bank account
    bool girar = false;           // Check1 "Girar recibo"
    bool sinRetencion = false;    // Check2 "Sin retención"
    bool sinIva = false;          // Check3 "Sin IVA"
    bool facturaPorEmail = false; // chkFacturaporEmail "Enviar facturas por e-mail"

    // The fields of a stored row: a null text column as one blank, the code as plain digits,
    // the cease date as "dd/mm/yyyy" (empty without one), the link codes only when they
    // start with a number above zero.
    static FichaCliente DeFila(const db::Row &fila);

    // The columns a save writes, in their order, with the values stored (the code apart).
    std::vector<std::pair<QString, db::Value>> Columnas() const;

    // The bank account in its four stored parts: digits 1-4, 5-8, 9-10 and 11-20 of the
    // value made 20 digits long with zeros on the left; an empty value gives four empty parts.
    struct PartesCuenta {
        QString banco, agencia, ccc, cuenta;
    };
    static PartesCuenta DividirCuenta(const QString &valor);
    // The four stored parts joined again: each one of digits made 4, 4, 2 and 10 long with
    // zeros on the left, a null part as one blank, anything else as it is.
    static QString UnirCuenta(const db::Row &fila);
};

} // namespace billing
