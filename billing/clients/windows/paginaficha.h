#pragma once
// Page 0 of the client window: the client record. Its fields show and edit one row of
// CLIENTES (the mapping is FichaCliente's); it reads the row into the fields, empties them for
// a new client, saves, starts a new client and deletes a client with every row that belongs
// to it (TablaClientes), and checks the code, tax identifier, cease date and group as the
// fields are left. Enter and Down move to the next field, Up to the previous one (not from
// the code), except where the notes use them; "+" is never typed into a field (it is the
// window's new-row key). Any change of a field marks the record modified ("GRABAR" enabled).
#include "billing/clients/fichacliente.h"
#include "billing/clients/windows/paginacliente.h"

#include <QString>

#include <array>
#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QWidget;

namespace velnod {
class Velnod;
}

namespace billing {

class FrmClientes;

class PaginaFicha : public PaginaCliente {
public:
    PaginaFicha(FrmClientes &ventana, QWidget *pagina);
    ~PaginaFicha() override;

    // Fields: txt(0) to txt(8) and txt(12), txt(13) are line fields (9 to 11 do not exist),
    // txt(14) the notes; Label1(n) their captions (the link code's is Label1(16), the bank
    // account's Label1(10)).
    std::array<QLineEdit *, 14> txt{};
    QPlainTextEdit *txtNotas = nullptr;
    std::map<int, QLabel *> Label1;
    std::array<velnod::Velnod *, 1> Velnod1{};
    QCheckBox *Check1 = nullptr;            // "Girar recibo"
    QCheckBox *Check2 = nullptr;            // "Sin retención"
    QCheckBox *Check3 = nullptr;            // "Sin IVA"
    QCheckBox *chkFacturaporEmail = nullptr; // "Enviar facturas por e-mail"
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;

    // The text of txt(i), notes (14) included; and setting it from the program (a text longer
    // than the field's entry limit is kept whole).
    QString Texto(int indice) const;
    void PonerTexto(int indice, const QString &texto);
    // What the fields hold.
    FichaCliente Campos() const;

    // Fills the fields from the window's client row.
    void LeerCampos();
    void LimpiarCampos();
    // Saves the record; false when nothing was saved (refused or failed, with its message).
    bool GrabarCliente();
    void NuevoCliente();
    void EliminarCliente();
    // The checks on leaving the tax identifier (6: red text when not valid) and the group
    // (7: capitals).
    void ValidarCampos(int indice, bool &cancelar);
    // The four option boxes cleared (a new client).
    void DesmarcarOpciones();
    // A part of the record that the window makes itself, after or (`primero`) before the
    // parts registered.
    void AnadirComplemento(std::unique_ptr<ComplementoFicha> complemento, bool primero = false);

    // PaginaCliente
    void Cargar() override;
    void Grabar() override { GrabarCliente(); }
    void Nuevo() override { NuevoCliente(); }
    void Eliminar() override { EliminarCliente(); }
    std::vector<FilaTecla> Teclas() override;
    void AlDecidirEstado(EstadoCarga estado) override;
    void Disponer(const MedidasVentana &m) override;

private:
    void construir(QWidget *pagina);
    QLineEdit *campo(int indice, QWidget *marco, const QString &titulo, int izquierda, int arriba, int ancho,
                     int limite);
    bool filtrarCampo(QObject *objeto, QEvent *evento);
    void alSalirDe(int indice);
    void moverFoco(QWidget *desde, int paso);
    int indiceDe(const QObject *objeto) const;

    FrmClientes &ventana_;
    std::vector<QWidget *> ordenTab_;
    std::map<int, int> limites_;
    std::vector<std::unique_ptr<ComplementoFicha>> complementos_;
    std::unique_ptr<QObject> filtro_;
};

} // namespace billing
