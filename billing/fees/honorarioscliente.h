#pragma once
// The fees of one client (table HONORARIOS of the main database), each keyed by its counter,
// and the reading of a fee's detail as the user typed it. Keys and values go into the
// statements bound; every operation works on BdPrincipal and throws db::Error.
//
//   for (const HonorarioEnLista &h : HonorariosCliente::Leer(IdClienteFicha())) ... h.id ...
//   VersionFila version = HonorariosCliente::Version(id);   // before the detail is read
//   const DetalleLeido d = LeerDetalleHonorario(entrada);
//   if (d.honorario && HonorariosCliente::Grabar(*d.honorario, version) == EstadoGrabacion::Grabada)
//       id = version.Clave().toInteger();                     // else show d.error, or the refusal
//
// The counter is the table's row number, which the counter column ID holds wherever the file
// has one.
#include "billing/data/versionfila.h"
#include "platform/db/money.h"

#include <QString>

#include <optional>
#include <vector>

namespace billing {

struct Honorario {
    qint64 id = 0; // the fee's counter; 0 for a fee not stored yet
    qint32 idCliente = 0;
    qint32 idConcepto = 0;
    QString devengo;
    db::Money importe;
    bool suplido = false;
    QString clave; // the unit key; "" for a fee not charged per unit
};

struct HonorarioEnLista {
    Honorario honorario;
    QString textoConcepto; // the text of the first concept of its code, trimmed; "" for none
};

// The fee detail as typed.
struct EntradaHonorario {
    qint64 id = 0;
    qint32 idCliente = 0;
    QString concepto;     // TxtConcepto
    QString importe;      // txtImporte
    bool suplido = false; // Check5
    bool unitario = false; // ChkUnitario
    QString clave;        // Text2
    QString devengo;      // the accrual code of the period chosen; "" when none was named
};

struct DetalleLeido {
    std::optional<Honorario> honorario;
    QString error; // why it was refused
};

// The concept code typed: the leading number of the text (0 for none), a whole number of the
// 16-bit column; nullopt outside it, refused with MensajeConcepto().
std::optional<qint16> LeerCodigoConcepto(const QString &texto);
QString MensajeConcepto();

// The fee the detail describes: the concept code is the leading number of its text (a whole
// number of the 16-bit column), the amount a Spanish amount (importetecleado.h), the key the
// text as typed when "per unit" is ticked (at most 10 characters) and "" otherwise. Refused
// with a message: a concept code outside the column, an amount that is none or too large, a
// key too long, no accrual period.
DetalleLeido LeerDetalleHonorario(const EntradaHonorario &entrada);

class HonorariosCliente {
public:
    // The client's fees in table order.
    static std::vector<HonorarioEnLista> Leer(qint32 idCliente);
    // The fee of the counter; nullopt when it is gone.
    static std::optional<Honorario> LeerHonorario(qint64 id);
    // The version of the fee of the counter, read now, and that of a fee not stored yet.
    static VersionFila Version(qint64 id);
    static VersionFila Nuevo();
    // Adds the fee (the version of a new one) or writes it over the fee of the version's
    // counter while that is as the version read it; the version then holds the fee stored.
    // Nothing is written when the fee was changed (Cambiada) or is gone (Eliminada).
    static EstadoGrabacion Grabar(const Honorario &honorario, VersionFila &version);
    static void Eliminar(qint64 id);
};

} // namespace billing
