#pragma once
// The journal-entry template "asiento.cfg" of the program folder, which the office prepares
// with a text editor: one record per line, "side|account|subaccount|description|amount",
// applied to every invoice of a generation. Read once per generation: UTF-8 when the file is
// valid UTF-8, else Windows-1252; lines end in CR LF or LF.
//
//   const PlantillaAsiento plantilla = PlantillaAsiento::Leer(fs::programFile("asiento.cfg"));
//   plantilla.Aplicar(factura, QStringLiteral("001"), apuntes, avisar);
//
// Kinds of line, in this order: fewer than two characters (malformed: a message, skipped);
// "//" (a comment); a line without "|" (ends the file for the invoice); a record. A record's
// side, trimmed and in capitals, must be D or H, else "Fichero de configuración mal generado"
// and the rest of the file is ignored for the invoice; so too for an amount field that is
// neither a key ("LIQUIDO", "BASE", "IVA", "SUPLIDOS" (absolute), "RETENCION") nor a number.
// A record lacking one of its first four "|" ends the file for the invoice without a message;
// a fifth "|" ends the amount. A subaccount beginning with C becomes the client's code
// zero-filled to the field's length; every "#" of the description the invoice's number.
// Zero amounts give no line; the others are rounded half to even to two decimals.
#include "billing/remittances/apunte.h"
#include "platform/db/money.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace billing {

// The invoice values a template reads.
struct FacturaAsiento {
    std::int32_t numero = 0;
    QString serie;
    std::int32_t cliente = 0;
    db::Money base, iva, irpf, liquido, suplido;
};

class PlantillaAsiento {
public:
    static constexpr qint64 kTamanoMaximo = 1 << 20; // bytes read of the file at most

    // The template at `ruta`; a missing file (or one that is no regular file) gives a template
    // that exists not, which yields no line.
    static PlantillaAsiento Leer(const QString &ruta);
    // The template of a text already read.
    static PlantillaAsiento DeTexto(const QString &texto);

    bool Existe() const { return existe_; }

    // Adds the lines of `factura` for entry `asiento` ("001") to `apuntes`; every message goes
    // to `aviso`, once for each line that causes it.
    void Aplicar(const FacturaAsiento &factura, const QString &asiento, std::vector<Apunte> &apuntes,
                 const std::function<void(const QString &)> &aviso) const;

    // The amount as the lists write it: half to even to cents, decimal comma, no grouping,
    // no trailing zeros ("1250,5", "118", "-12,5").
    static QString TextoImporte(db::Money importe);

private:
    enum class Tipo { Corta, Comentario, Fin, MalGenerada, Registro };
    enum class Importe { Liquido, Base, Iva, Suplidos, Retencion, Fijo };
    struct Linea {
        Tipo tipo = Tipo::Fin;
        bool debe = false;
        QString cuenta;
        QString subcuenta;
        bool subcuentaCliente = false;
        QString descripcion;
        Importe importe = Importe::Fijo;
        db::Money fijo;
    };
    static Linea analizar(const QString &linea);

    std::vector<Linea> lineas_;
    bool existe_ = false;
};

} // namespace billing
