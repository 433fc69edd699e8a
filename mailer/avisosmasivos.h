#pragma once
// The mass notice: its recipients (the billing clients with an e-mail contact, ticked by a
// filter over their control codes, or the rows of the alternative address source) and the run
// that mails the notice on screen to every ticked row and reports the results.
//
//   ventana.cargar(CargarClientesConEmail(filtro));
//   EnviarAvisos(ventana);
#include <QString>
#include <vector>

class QWidget;

namespace mailer {

struct Destinatario {
    QString texto; // "Destinatario"
    QString email; // "Email" as listed
    QString tag;   // the client code; "" for the alternative source
    bool marcado = false;
};

// Active clients (no cease date) with at least one e-mail contact, by code: the first preferred
// address, else the last. Ticked when the trimmed filter is part of their Grupo, case counting.
std::vector<Destinatario> CargarClientesConEmail(const QString &filtro);
// The rows of the alternative source, in stored order: the name column (the tax-identifier
// column when no name column is set) and the address column. Nothing when the table or one of
// its columns is not in the database.
std::vector<Destinatario> CargarDestinatariosAlternativos();

// What the run needs of the notice window.
class VentanaAvisos {
public:
    virtual ~VentanaAvisos() = default;
    virtual QWidget *ventana() = 0;
    virtual int filas() const = 0;
    virtual bool marcada(int fila) const = 0;
    virtual QString texto(int fila) const = 0;
    virtual QString email(int fila) const = 0;
    // The notice on screen.
    virtual QString asunto() const = 0;
    virtual QString mensaje() const = 0;
    virtual int confirmacion() const = 0; // the check box: 0, 1 or 2
    // Set by Esc, read before each row.
    virtual bool cancelado() const = 0;
    virtual void setCancelado(bool cancelado) = 0;
    // Shows the report request in force; the engine's failures reach the caller.
    virtual void mostrarInforme() = 0;
};

// Asks, then mails the notice to every ticked row (to its address trimmed and in small
// letters), counts what was sent and not sent, and shows the rows sent in the report
// "Comunicaciones masivas".
void EnviarAvisos(VentanaAvisos &ventana);

} // namespace mailer
