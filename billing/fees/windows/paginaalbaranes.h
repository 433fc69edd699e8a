#pragma once
// Page 2 of the client window, "  Albaranes  ": the delivery notes of the client shown in one
// of five years (the year tabs, which set TablaAlbaranes for the whole program), with a list
// ("Lista") and the detail of one note ("Detalle"). The list shows typed notes only, of the
// client or of all clients (Check3Alba) and all or only unbilled ones (Check4Alba), the two
// filters the main window's popup menu sets. "Detalle" cannot be chosen while there is no note,
// yet a new note shows it. The page's toolbar ToolbarAlba and the window's "GRABAR" follow
// EstadoBotonesAlbaran. Database failures are shown with their description and number.
#include "billing/clients/windows/paginacliente.h"
#include "billing/data/versionfila.h"

#include <QString>

#include <array>
#include <memory>

class QCheckBox;
class QEvent;
class QLabel;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QToolBar;

namespace velnod {
class Velnod;
}

namespace billing {

class ControlPestanas;
class EtiquetaBoton;
class ListView;

class PaginaAlbaranes : public PaginaCliente, public FiltrosAlbaranes {
public:
    PaginaAlbaranes(AnfitrionClientes &ventana, QWidget *pagina);
    ~PaginaAlbaranes() override;

    // The page's procedures.
    void CargarEjerciciosAlbaranes();
    void CargarAlbaranes();
    void NuevoAlbaran();
    void EliminarAlbaran();
    void GrabarAlbaran();
    void LeerCamposAlbaran(qint64 numero);
    void ToolbarAlba_ButtonClick(const QString &clave);
    void LvAlbaran_DblClick();
    void Label22_Click();
    void CmdBuscarClienteAlba_Click();
    void Command2Alba_Click();

    // The two filters: a new value runs the filters' click handling.
    void setCheck3Alba(bool marcada) override;
    void setCheck4Alba(bool marcada) override;
    bool Check3Alba() const { return check3_; }
    bool Check4Alba() const { return check4_; }
    bool AlbaranNuevo() const { return albaranNuevo_; }
    qint64 IdAlbaranActual() const { return idAlbaranActual_; }

    // PaginaCliente
    void Cargar() override { CargarEjerciciosAlbaranes(); }
    // The new working year's tabs, with the client's notes of that year.
    bool AlCambiarEjercicio() override;
    void Restablecer() override;
    void Grabar() override { GrabarAlbaran(); }
    void Nuevo() override { NuevoAlbaran(); }
    void Eliminar() override { EliminarAlbaran(); }
    std::vector<FilaTecla> Teclas() override;
    QWidget *BarraPestana() override;
    void Disponer(const MedidasVentana &m) override;

    // Controls, under the names the window gives them.
    QToolBar *ToolbarAlba = nullptr;
    QTabBar *SSTab2Abaranes = nullptr; // the five year tabs
    ControlPestanas *sTabAlbaranes = nullptr;
    ListView *LvAlbaran = nullptr;
    QLabel *Label1Alba = nullptr;
    EtiquetaBoton *Label22 = nullptr;
    QWidget *Frame1Alba = nullptr;
    QLabel *Label6Alba = nullptr;
    std::array<velnod::Velnod *, 4> Velnod1Alba{};
    QPushButton *CmdBuscarClienteAlba = nullptr;
    QPlainTextEdit *txtAlba4 = nullptr;
    QPushButton *Command2Alba = nullptr;
    QCheckBox *Check1Alba = nullptr;
    QCheckBox *Check2Alba = nullptr;
    QLabel *Label3Alba = nullptr;
    QLabel *Label4Alba = nullptr;

    static constexpr int kLista = 0, kDetalle = 1;

private:
    void construir(QWidget *pagina);
    // The year tabs: the working year and the four before it, the first selected.
    void ponerEjercicios();
    void sTabAlbaranes_Click(int nueva);
    void SSTab2Abaranes_Click();
    void Check_Click();
    void estado(const std::array<bool, 6> &e);
    void marcarCambio();
    bool filtrar(QObject *objeto, QEvent *evento);
    // Runs a step; a database failure is shown with its description and number.
    bool manejar(const std::function<void()> &paso);
    QString tabla() const;
    int anioMostrado() const;
    void mostrarLista();

    AnfitrionClientes &ventana_;
    bool check3_ = false, check4_ = false;
    bool albaranNuevo_ = false;
    qint64 idAlbaranActual_ = 0;
    VersionFila version_; // of the note the detail shows, as it was read
    int cargando_ = 0;
    std::unique_ptr<QObject> filtro_;
};

} // namespace billing
