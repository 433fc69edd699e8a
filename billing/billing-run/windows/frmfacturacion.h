#pragma once
// The billing window "FrmFacturación": the user chooses the clients, the delivery notes, the
// month of fees, the series, number and date of the first invoice and the copies, and starts
// the run (procesarfacturacion.h) with screen output ("Vista previa") or printer output
// ("Imprimir"; with "Generar E-Factura" ticked, the electronic-invoice output). Opened with
// setPrefacturacion(true), it is the pre-billing report: only the preview, which saves nothing.
#include "billing/billing-run/procesarfacturacion.h"
#include "billing/shell/windows/interfacesventanas.h"

#include <QDialog>

#include <array>
#include <memory>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace billing {

class FrmFacturacion : public QDialog, public AnfitrionFacturacion, public VentanaFacturacion {
    Q_OBJECT
public:
    explicit FrmFacturacion(QWidget *parent = nullptr);
    ~FrmFacturacion() override;
    // A new window for each opening, destroyed when it closes.
    static QWidget *Crear(QWidget *parent);

    // Fields 0 to 7 and their captions (see the run's EntradaFacturacion).
    std::array<QLineEdit *, 8> Text{};
    std::array<QLabel *, 8> Label1{};
    QRadioButton *Option1 = nullptr; // "Todos"
    QRadioButton *Option2 = nullptr; // "Un bloque"
    QRadioButton *Option3 = nullptr; // "Todos los pendientes"
    QRadioButton *Option4 = nullptr; // "Los comprendidos entre las fechas..."
    QRadioButton *Option5 = nullptr; // "Archivo por factura"
    QRadioButton *Option6 = nullptr; // "Archivo por período"
    QRadioButton *OptPantalla = nullptr;
    QRadioButton *OptImpresora = nullptr;
    QRadioButton *OptEFactura = nullptr;
    QCheckBox *chkFichero = nullptr; // "Grabar copia"
    QCheckBox *Check1 = nullptr;     // "Generar E-Factura": billing mode only, unticked
    QComboBox *Combo1 = nullptr;     // the month of fees
    QPushButton *cmdLupa1 = nullptr;
    QPushButton *cmdLupa2 = nullptr;
    // Calendar buttons: 0 the invoice date, 1 and 2 the delivery-note dates.
    std::array<QPushButton *, 3> cmdfecha{};
    QCalendarWidget *mwCalendario = nullptr;
    QWidget *UpDown1 = nullptr; // steps the copies
    QWidget *UpDown2 = nullptr;
    QPushButton *Command2 = nullptr; // "Vista previa"
    QPushButton *Command1 = nullptr; // "Imprimir"
    QPushButton *cmdCerrar = nullptr;
    QLabel *Label11 = nullptr; // title
    QLabel *Label19 = nullptr; // run status
    QProgressBar *ProgressBar1 = nullptr;
    // The groups that lie outside the window's area.
    QWidget *grupoSalida = nullptr;
    QWidget *grupoCopias = nullptr;
    // What the pre-billing layout hides, with Command1 and Check1.
    std::vector<QWidget *> archivo;

    void ActivarBotones();
    void BuscarClientes(int Index);
    void Command2_Click();
    void Command1_Click();
    void cmdCerrar_Click();
    // Steps the copies field by `paso` within 0 to 99.
    void UpDown1_Change(int paso);
    void cmdfecha_Click(int Index);
    void mwCalendario_DateClick(const QDate &fecha);

    // The window's values as the run reads them.
    EntradaFacturacion Entrada() const;
    // Whether a run is going on.
    bool EnProceso() const { return enProceso_; }
    // VentanaFacturacion: the pre-billing layout, or the billing one (as it opens).
    void setPrefacturacion(bool prefacturacion) override;

    // AnfitrionFacturacion
    void MostrarProgreso(int maximo, const QString &estado) override;
    void AvanzarProgreso(int valor) override;
    void OcultarProgreso() override;
    void EnfocarCerrar() override;
    void PonerSiguienteNumero(const QString &numero) override;
    QWidget *Ventana() override { return this; }

    void done(int r) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Ejecutar();
    void salirDeCampo(int indice);
    void focoCambiado(QWidget *antes, QWidget *ahora);

    int botonCalendario_ = 0;
    bool enProceso_ = false;
    bool prefacturacion_ = false;
    // The printer chosen in the print dialog of the last "Imprimir".
    std::unique_ptr<QPrinter> impresora_;
};

} // namespace billing
