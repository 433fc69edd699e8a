#pragma once
// The carry-over of unbilled delivery notes from the previous year's table into the current
// one (TablaAlbaranes, the year the client window's year tabs chose last), in two forms that
// differ only as this table says:
//
//   form        check before asking             question               rows moved
//   all         typed notes unbilled            "... del ejercicio P"  every unbilled row, fee
//                                                                      lines ("H") included
//   one client  the client's typed notes        "... de este cliente   the client's unbilled
//               unbilled                        del ejercicio P"       typed notes, by number
//
// A moved note is a new row of the current table (its number the table's own) with every
// column of the old row but its number, dated 1 January of the current year; the old row goes.
// The whole move is one transaction: a failure rolls everything back and is reported with its
// description and number.
//
//   MoverAlbaranesPendientes(FormaTraspaso::TodosLosClientes);   // the main window's menu
#include <QString>

class QWidget;

namespace billing {

enum class FormaTraspaso { TodosLosClientes, Cliente };

// Whether the year's table holds unbilled typed notes of any client; false on any database
// error (a table that does not exist).
bool HayAlbaranesPendientes(int anio);

// Runs the carry-over with its messages (boxes parented to `ventana`); `idCliente` is the
// client of the one-client form. The number of notes moved; 0 when nothing was moved (nothing
// pending, No, a failure).
int MoverAlbaranesPendientes(FormaTraspaso forma, qint32 idCliente = 0, QWidget *ventana = nullptr);

} // namespace billing
