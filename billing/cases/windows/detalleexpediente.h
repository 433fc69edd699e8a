#pragma once
// The detail of one case file, as both case-file windows show it: the case-file data frame
// (`fraLista`: code, description, dates, provision of funds, its caption `Label12`), built on
// the detail tab of the window's list/detail controller. The window gives the variant of its
// column (varianteexpedientes.h), its client and its controller:
//
//   detalle = new DetalleExpediente(VentanaExpedientes::Cliente, *this, paginaDetalle, colocar);
//   g.vaciarDetalle = [this] { detalle->Vaciar(); };
//   g.llenarDetalle = [this](const QVariant &id) { detalle->Mostrar(id.toInt()); };
//   g.guardarDetalle = [this](bool, const QVariant &) { return detalle->GrabarExpedienteOTarea(); };
//
// The case file on display is the detail's own (IdExpediente()); it is copied into the
// program-wide IdExpedienteActual whenever it changes, for the windows that read it there, and
// never read back from it, so another window changing that value moves nothing here. The same
// holds for the client: the window's own, never IdClienteActual.
//
// The mark of unsaved changes (ExpedienteModificado) is the controller's "Grabar" mark. Every
// field change sets it, also a write from code; loading and saving clear it afterwards.
#include "billing/cases/expedientes.h"
#include "billing/cases/varianteexpedientes.h"
#include "billing/cases/windows/camposvelnod.h"

#include <QObject>
#include <QVariant>

#include <array>
#include <optional>

class QFrame;
class QLabel;

namespace velnod {
class Velnod;
}

namespace billing {

class ControladorRegistros;

// What the window holding the detail gives it.
class AnfitrionExpedientes {
public:
    virtual ~AnfitrionExpedientes() = default;
    // Parent of the boxes the detail shows.
    virtual QWidget *Ventana() = 0;
    // The window's client: the case files it lists, stores and shows (0: generic ones).
    virtual qint32 ClienteExpedientes() const = 0;
    // The controller of the window's list and tabs.
    virtual ControladorRegistros &Controlador() = 0;
};

class DetalleExpediente : public QObject {
    Q_OBJECT
public:
    DetalleExpediente(VentanaExpedientes ventana, AnfitrionExpedientes &anfitrion, QWidget *pagina,
                      const Colocar &colocar);

    const VarianteExpedientes &Variante() const { return variante_; }
    // The case file on display; 0 while a new one is not stored.
    qint32 IdExpediente() const { return id_; }
    bool ExpedienteModificado() const;

    // The detail for a new case file: nothing on display, fields blank (the provision of
    // funds "0"), caption "Expediente sin determinar"; a window without a client hides the
    // dates, the provision of funds and their buttons.
    void Vaciar();
    // Shows the stored case file `id` (ActualizarListaeXPE); false when it is gone, after
    // telling the user.
    bool Mostrar(qint32 id);
    bool ActualizarListaeXPE();
    // Saves the detail (GrabarExpedienteOTarea), refills the window's list and shows the
    // saved case file again. The saved case file's key; nullopt when it was gone meanwhile
    // (the user is told, the list tab shown and refilled, nothing written).
    std::optional<QVariant> GrabarExpedienteOTarea();
    // GrabarExpeExpediente: the case file alone. nullopt when it was gone.
    std::optional<Expediente> GrabarExpeExpediente();

    // Controls, under the names the windows give them.
    QFrame *fraLista;
    QLabel *Label1_15; // " Datos del expediente"
    QLabel *Label12;   // "Expediente n/serie"; hidden in a variant without it
    // The case-file fields by index: 0 " Código", 1 " Descripción", 2 " Inicio",
    // 3 " Finalización", 4 " Provisiones de fondos", 9 " Fecha tope aviso" (others null).
    std::array<velnod::Velnod *, 10> Velnod1Ex{};

private:
    void Velnod1Ex_GotFocus(int indice);
    void ponerId(qint32 id);
    void mostrarCampos(bool conCliente);
    CamposExpediente campos() const;
    void rotulo(const QString &texto);

    const VarianteExpedientes &variante_;
    AnfitrionExpedientes &anfitrion_;
    qint32 id_ = 0;
};

} // namespace billing
