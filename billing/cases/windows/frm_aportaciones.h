#pragma once
// The payments on account of one client and one case file ("Pagos a cuenta"), modal: the
// list (date, reason, amount) and the entry fields below it, shown for a new or an edited
// payment and hidden otherwise (the list then covers them), a toolbar NUEVO, EDITAR,
// ELIMINAR, GRABAR, SALIR. Esc hides the entry fields, or closes the window when they are
// hidden; F9 (on its release) stores.
//
//   frm_aportaciones pagos(cliente, expediente, this);
//   pagos.exec();
#include "billing/data/versionfila.h"

#include <QDialog>

#include <array>

class QAction;
class QToolBar;

namespace velnod {
class Velnod;
}

namespace billing {

class ListView;
class PicCabeza;

class frm_aportaciones : public QDialog {
    Q_OBJECT
public:
    frm_aportaciones(qint32 idCliente, qint32 idExpediente, QWidget *parent = nullptr);

    void RefrescarAportaciones();
    void MostrarPanelEdicion(bool mostrar);
    void NuevaAportacion();
    void EditarAportacion();
    void GrabarAportacion();
    void EliminarAportacion();
    void Toolbar1_ButtonClick(const QString &clave);
    bool PanelVisible() const;

    qint64 IdAportacionActual = 0;
    bool AportacionModificada = false;

    // Controls.
    PicCabeza *cabecera;
    QToolBar *Toolbar1;
    ListView *ListView1;
    // 0 " Fecha", 1 " Motivo", 2 " Aportación".
    std::array<velnod::Velnod *, 3> Velnod1{};
    QAction *boton(const QString &clave) const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void marcar(bool modificada);
    // The panel filled with the stored payment (nothing when it is gone).
    void mostrarAportacion(qint64 id);

    qint32 idCliente_;
    qint32 idExpediente_;
    VersionFila version_; // of the payment in the edit panel, as it was read
};

} // namespace billing
