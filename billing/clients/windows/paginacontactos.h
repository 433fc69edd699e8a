#pragma once
// Page 6 of the client window, "  Contacto  ": the client's telephones, fax numbers and
// e-mail addresses (TablaTelefonos). A list with the contacts, a detail frame that edits one
// contact at a time (shown over the list's lower part, the list disabled while it shows) and
// the page's toolbar: "AÑADIR", "MODIFICAR", "ELIMINAR" and "SALIR". The type box's text
// decides the detail's look: "E-mail" relabels the number field, enables "Enviar mail" and
// shows the tick for invoices by e-mail (which keeps its state while hidden and is stored
// whatever the type). Enter and Down move to the next control from the detail's text fields,
// Up to the previous one (not from the number); the numeric pad's "+" is "AÑADIR". Every
// change of page closes the detail without saving.
#include "billing/clients/windows/paginacliente.h"
#include "billing/data/versionfila.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QToolBar;
class QWidget;

namespace billing {

class ListView;

class PaginaContactos : public PaginaCliente {
public:
    PaginaContactos(AnfitrionClientes &ventana, QWidget *pagina);
    ~PaginaContactos() override;

    // Controls. TxtTelefono and LblTelefono are arrays with elements 0 (number or address)
    // and 2 (description).
    QToolBar *ToolTelefonos = nullptr;
    QLabel *Label5 = nullptr;
    ListView *ListView1 = nullptr;
    QFrame *FraDatosTele = nullptr;
    QLabel *Label2Tel = nullptr;
    QLabel *Label1Tel = nullptr;
    QComboBox *Combo1Tele = nullptr;
    std::array<QLineEdit *, 3> TxtTelefono{};
    std::array<QLabel *, 3> LblTelefono{};
    QCheckBox *chkDireccionParaFacturas = nullptr;
    QPushButton *CmdAceptarTele = nullptr;
    QPushButton *CmdCancelarTele = nullptr;
    QPushButton *Command1 = nullptr;

    // A button of the page's toolbar by its key; nullptr for none.
    QAction *boton(const QString &clave) const;
    // The toolbar's buttons, by key (compared in capitals).
    void ToolTelefonos_ButtonClick(const QString &clave);

    void CargarListaTelefonos();
    void CargarPestanaContactos();
    void NuevoTelefono();
    void EditarTelefono();
    // The detail filled with the stored contact (gone: told, and the detail closed).
    void mostrarContacto(qint64 id);
    void EliminarTelefono();
    void MostrarDetalleTelefono(bool mostrar);
    // "Aceptar", "Cerrar" and "Enviar mail".
    void CmdAceptarTele_Click();
    void CmdCancelarTele_Click();
    void Command1_Click();
    // Whether the detail holds a new contact.
    bool AltaTelefono() const { return !idEditado_; }

    // PaginaCliente
    void Cargar() override { CargarPestanaContactos(); }
    void Restablecer() override { MostrarDetalleTelefono(false); }
    std::vector<FilaTecla> Teclas() override;
    QWidget *BarraPestana() override;
    void AlDecidirEstado(EstadoCarga estado) override;
    void Disponer(const MedidasVentana &m) override;

private:
    void construir(QWidget *pagina);
    void construirDetalle();
    // The type box's text or choice: the label, "Enviar mail" and the tick for e-mail.
    void Combo1Tele_Change();
    bool filtrarCampo(QObject *objeto, QEvent *evento);
    bool filtrarLista(QObject *objeto, QEvent *evento);
    void ponerTipo(int entrada, const QString &texto);
    // The list without rows, with nothing to edit or delete.
    void vaciarLista();
    // The contact edited is gone: said, and the list filled again.
    void contactoDesaparecido();

    AnfitrionClientes &ventana_;
    std::optional<qint64> idEditado_; // the contact the detail edits; none for a new one
    VersionFila version_;             // of that contact, as it was read
    std::unique_ptr<QObject> filtro_;
};

} // namespace billing
