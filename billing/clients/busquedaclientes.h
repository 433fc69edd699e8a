#pragma once
// The client list's rows: the clients of the list's mode read in code order and searched in
// memory. A client is listed when the search text (in capitals, without blanks around it) is
// empty or is part of its name (in capitals, without blanks around it), of its group (in
// capitals) or of its code written with six digits: "12" finds 000012, 001200 and every
// name or group holding "12".
//
//   const ResultadoBusqueda r = BusquedaClientes::Buscar(BdPrincipal, soloEnAlta, texto);
//   for (const ClienteEnLista &c : r.filas) lista.addRow(c.codigo, {c.nombre}, c.idCliente);
//   titulo = BusquedaClientes::Titulo(soloEnAlta, int(r.filas.size()));
#include "platform/db/database.h"

#include <QString>

#include <vector>

namespace billing {

struct ClienteEnLista {
    qint32 idCliente = 0;
    QString codigo; // "000012"
    QString nombre; // the name followed by one blank
    bool cesado = false;
};

struct ResultadoBusqueda {
    // Whether the mode has any client at all (the search apart).
    bool hayClientes = false;
    std::vector<ClienteEnLista> filas;
};

class BusquedaClientes {
public:
    // Active clients only (no cease date) when `soloEnAlta`, else every client. The statement
    // holds no text of the user's.
    static ResultadoBusqueda Buscar(const db::Database &bd, bool soloEnAlta, const QString &busqueda);
    // The list's heading for a mode with clients: "Lista de clientes en alta (3)" or
    // "Lista de clientes  (3)".
    static QString Titulo(bool soloEnAlta, int filas);
    // The heading of a mode without clients.
    static QString TituloSinClientes() { return QStringLiteral("Lista de clientes"); }
};

} // namespace billing
