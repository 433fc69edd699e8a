#pragma once
// Page 3 of the client window, " A cta.  ": the payments on account of the client shown, the
// pending ones or all (Check7, which the main window's popup menu sets), a detail panel to
// enter or change one, deletion, and the printed receipt of the selected payment. The detail
// keeps the payment it opened (0 for a new one): a save writes only that payment, whatever
// rows are clicked meanwhile. "Cerrar" hides the panel and keeps its changes, so a later save
// still writes them.
#include "billing/clients/windows/paginacliente.h"
#include "billing/data/versionfila.h"

#include <QString>

#include <array>
#include <memory>

class QCheckBox;
class QEvent;
class QLabel;
class QObject;
class QPushButton;
class QToolBar;

namespace velnod {
class Velnod;
}

namespace billing {

class ListView;

class PaginaEntregas : public PaginaCliente, public OpcionesEntregas {
public:
    PaginaEntregas(AnfitrionClientes &ventana, QWidget *pagina);
    ~PaginaEntregas() override;

    // The page's procedures.
    void IniciarEntregas();
    void CargarEntregas();
    void MostrarDetalleEntrega(bool mostrar);
    void NuevaEntrega();
    void EditarEntrega();
    // The detail filled with the stored payment of that code (emptied when it is gone).
    void mostrarEntrega(qint64 id);
    // False when another seat changed the payment since it was read: nothing written, the
    // detail kept open with what was typed.
    bool GrabarEntrega();
    void EliminarEntrega();
    void LimpiarDetalleEntrega();
    void ToolEntregas_ButtonClick(const QString &clave);
    void cmdcerrarentrega_Click();
    void cmdgrabarentrega_Click();

    // OpcionesEntregas: the filter (a new value refills the list) and the receipt.
    void setCheck7(bool marcada) override;
    bool Check7() const { return check7_; }
    void ImpresionRecibo() override;

    qint64 IdEntregaActual() const { return idEntregaActual_; }
    qint64 EntregaDelDetalle() const { return idDetalle_; }
    bool EntregaModificada() const { return modificada_; }

    // PaginaCliente
    void Cargar() override { IniciarEntregas(); }
    void Restablecer() override;
    void Grabar() override { GrabarEntrega(); }
    void Nuevo() override { NuevaEntrega(); }
    void Eliminar() override { EliminarEntrega(); }
    std::vector<FilaTecla> Teclas() override;
    QWidget *BarraPestana() override;
    void Disponer(const MedidasVentana &m) override;

    // Controls, under the names the window gives them.
    QLabel *Label7 = nullptr;
    ListView *LvEntregasCuenta = nullptr;
    QToolBar *ToolEntregas = nullptr;
    QWidget *PicEntregas = nullptr;
    QLabel *Label8 = nullptr;
    std::array<velnod::Velnod *, 4> Velnod2{}; // 1 description, 2 amount, 3 date (0 unused)
    QCheckBox *Check6 = nullptr;
    QPushButton *cmdcerrarentrega = nullptr;
    QPushButton *cmdgrabarentrega = nullptr;

private:
    void construir(QWidget *pagina);
    void cambio();
    bool filtrar(QObject *objeto, QEvent *evento);
    bool manejar(const std::function<void()> &paso);

    AnfitrionClientes &ventana_;
    bool check7_ = false;
    qint64 idEntregaActual_ = 0;
    qint64 idDetalle_ = 0;
    VersionFila version_; // of the payment the detail holds, as it was read
    bool modificada_ = false;
    std::unique_ptr<QObject> filtro_;
};

} // namespace billing
