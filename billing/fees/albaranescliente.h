#pragma once
// The delivery notes of one year's table ("Albaranes" followed by the four-digit year) as the
// client window keeps them: the typed notes of a client or of all clients, never the fee lines
// the billing run writes (type "H"). Table names are the program's own (NombreTabla); keys and
// values go into the statements bound; every operation works on BdPrincipal and throws
// db::Error unless it says otherwise.
//
//   const QString tabla = AlbaranesCliente::NombreTabla(2026);          // "Albaranes2026"
//   CargarListaDesdeSql(LvAlbaran, AlbaranesCliente::SelectLista(tabla, filtro), 0, ...);
//   VersionFila version = AlbaranesCliente::Version(tabla, id);        // before the note is read
//   if (AlbaranesCliente::Grabar(tabla, albaran, version) == EstadoGrabacion::Grabada) ...
#include "billing/data/versionfila.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace billing {

struct Albaran {
    qint64 id = 0; // IdAlbaran; 0 for a note not stored yet
    qint32 idCliente = 0;
    QDate fecha;
    QString texto;
    db::Money importe;
    bool suplido = false;
    bool facturado = false;
    std::optional<qint64> idFactura; // read only here
};

// Which notes a list shows.
struct FiltroAlbaranes {
    qint32 idCliente = 0;
    bool todosLosClientes = false; // Check3Alba
    bool soloPendientes = false;   // Check4Alba
};

class AlbaranesCliente {
public:
    // The type condition of the typed notes.
    static inline const QString kTecleados = QStringLiteral("(Tipo IS NULL OR Tipo <> 'H')");

    // "Albaranes" followed by the year's four digits; "" for a year that has not four digits.
    static QString NombreTabla(int anio);
    // The year of a table name, its last four characters; 0 when they are not four digits.
    static int AnioDeTabla(const QString &tabla);

    // The list's SELECT (key, number, date, text, amount, invoiced) in number order.
    static QString SelectLista(const QString &tabla, const FiltroAlbaranes &filtro);
    // The typed notes of the filter's client (or of all clients), invoiced ones too.
    static int Contar(const QString &tabla, const FiltroAlbaranes &filtro);
    // Whether the client has unbilled typed notes in the year's table; false on any database
    // error (a table that does not exist).
    static bool HayPendientesCliente(int anio, qint32 idCliente);
    // The number a new note is shown with: the highest number of the whole table plus 1 (fee
    // lines count), 1 for none. The stored number is the table's own.
    static qint64 NumeroPropuesto(const QString &tabla);

    static std::optional<Albaran> Leer(const QString &tabla, qint64 id);
    // The version of the note of that number, read now, and that of a note not stored yet.
    static VersionFila Version(const QString &tabla, qint64 id);
    static VersionFila Nuevo(const QString &tabla);
    // Adds the note to `tabla` (the version of a new one) or writes it over the note the
    // version read, in the table it was read from, while that is as read; the version then
    // holds the note stored (its number is the version's key). Nothing is written when the
    // note was changed (Cambiada) or is gone (Eliminada).
    static EstadoGrabacion Grabar(const QString &tabla, const Albaran &albaran, VersionFila &version);
    static void Eliminar(const QString &tabla, qint64 id);
    // The name of a client ("" when there is none).
    static QString NombreCliente(qint32 idCliente);
};

} // namespace billing
