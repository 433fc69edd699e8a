#pragma once
// The accounting package's journal import file "ASIENTOS.TXT": one record of 287 characters
// and CR LF per shown line of the entry, Windows-1252, nothing else.
//
//   FicheroContaplus fichero(fechaDelAsiento, FicheroContaplus::LeerTipoIva());
//   const QStringList faltas = fichero.Comprobar(lineas);   // before anything is deleted
//   if (faltas.isEmpty()) fs::writeFileAtomically(FicheroContaplus::Ruta(), fichero.Componer(lineas));
//
// Sales lines (account completed with "0000" beginning "7000") set the carried counterpart
// subaccount, base and invoice number (the last word of the trimmed description); VAT lines
// ("4770") write them, with the rate "00.00". The subaccount ends in the last four digits of
// "Subcuenta", however long it is. Amounts always with a point; pesetas are the amount ×
// 166.386 in exact integer arithmetic, rounded half to even. Control characters of the texts
// are written as blanks, so no record is ever split. A right-aligned value longer than its
// field (a negative VAT rate among them), or a text Windows-1252 cannot hold, is a fault
// Comprobar names (entry and line): nothing is ever cut but the 25-character concept.
#include "billing/remittances/apunte.h"
#include "platform/db/money.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <vector>

namespace billing {

class FicheroContaplus {
public:
    static constexpr int kLongitud = 287;
    static constexpr std::int64_t kPesetasPorEuroMilesimas = 166386; // 166.386

    FicheroContaplus(QDate fecha, db::Money tipoIva) : fecha_(fecha), tipoIva_(tipoIva) {}

    // [Facturación] TipoIVA of "ZVK.INI" (default "18"), as a number.
    static db::Money LeerTipoIva();
    // "ASIENTOS.TXT" in the program folder.
    static QString Ruta();

    // The faults of the lines, one text per line with any ("Asiento 001, línea 3: ...");
    // empty when the file can be written.
    QStringList Comprobar(const std::vector<Apunte> &lineas) const;
    // The file's bytes for lines Comprobar accepted.
    QByteArray Componer(const std::vector<Apunte> &lineas) const;
    // GenerarFicheroTexto: tells "El proceso generará el fichero <ruta>." and writes the file
    // whole, or not at all: lines with faults are refused with a message naming each one, a
    // failed write with the file and the reason; false then, any earlier file untouched.
    bool GenerarFicheroTexto(const std::vector<Apunte> &lineas, const QString &ruta = Ruta()) const;

    // An amount in pesetas: × 166.386, whole, half to even.
    static std::int64_t Pesetas(db::Money euros);
    // "0.00" with a point: 12.5 → "12.50", -1180 → "-1180.00".
    static QString ConPunto(db::Money importe);

private:
    // Writes the records of `lineas` one after the other from `destino` (or into one scratch
    // record when `avance` is 0), the carried state running through them; every line's faults
    // go to `faltas` when given.
    void escribir(const std::vector<Apunte> &lineas, char *destino, std::ptrdiff_t avance,
                  QStringList *faltas) const;

    QDate fecha_;
    db::Money tipoIva_;
};

} // namespace billing
