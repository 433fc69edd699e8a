#pragma once
// The notes window: the invoice note of the current client (IdClienteActual when the window
// is made) in one text box, on the window's one tab "Factura" (NotasFactura, the note the
// client window's notes page edits). Nothing in the program opens it; it is registered as
// "frmNotas". The window sees keys before its controls: F9 saves, Ctrl+G saves while the
// save button is enabled, Esc asks about unsaved changes and closes unless cancelled, Ctrl+S
// closes at once. Its layout follows its outer size, never below 6000 × 6000 twips, and only
// lays out: what was typed stays.
#include "billing/clients/windows/modelotwips.h"
#include "billing/data/versionfila.h"

#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QEvent;
class QPlainTextEdit;
class QToolBar;

namespace billing {

class ControlPestanas;

class frmNotas : public QWidget {
    Q_OBJECT
public:
    explicit frmNotas(QWidget *parent = nullptr);
    ~frmNotas() override;

    // The client whose note is edited; the second tab's key (nothing sets it); whether the
    // text changed since the last load or save; whether the client has no note row yet.
    qint32 IdClienteNotas = 0;
    qint32 IdEmpresaNotas = 0;
    bool NotaModificada = false;
    bool NotaNueva = false;

    QToolBar *Toolbar1 = nullptr;
    QToolBar *Toolbar2 = nullptr;
    ControlPestanas *TabStrip1 = nullptr;
    std::array<QWidget *, 1> picOptions{};
    std::array<QPlainTextEdit *, 1> txt{};

    // Toolbar2's buttons by position: 1 save, 3 exit (2 separates them).
    QAction *boton(int posicion) const;

    // Asks "¿Guardar cambios en los datos?" when the text changed: Yes saves, No drops the
    // changes, Cancel sets `Cancelar`.
    void ControlarSiHayDatosModificados(bool &Cancelar);
    // Loads the note of the selected tab into txt(0).
    void CargarLosDatosQueSean();
    // The selected tab's panel placed inside the tab strip, then its note loaded.
    void TabStrip1_Click();
    void Toolbar2_ButtonClick(int posicion);
    // The caption, each time the window is activated.
    void Form_Activate();
    void Form_Resize();

    // Sizes of the design, in twips.
    static constexpr int Ancho = 8535, Alto = 5585, Izquierda = 900, Arriba = 900;
    static constexpr int Minimo = 6000;

protected:
    bool event(QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void GuardarNota();
    bool previsualizarTecla(QObject *objeto, QEvent *evento);

    ModeloTwips twips_;
    bool colocada_ = false;
    bool disponiendo_ = false;
    std::unique_ptr<QObject> filtroTeclas_;
    VersionFila version_; // the client's note as it was read; none when it could not be read
};

} // namespace billing
