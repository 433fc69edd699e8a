#pragma once
// The remittance window: which invoices, which remittance, the ordering party and its bank
// data, the receipt format and the output file; "Aceptar" runs the remittance
// (procesoremesa.h), which writes the Norma 19 file. Shown modally by the main window.
#include "billing/remittances/procesoremesa.h"

#include <QDialog>
#include <array>
#include <map>

class QButtonGroup;
class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velnod {
class Velnod;
}

namespace billing {

class PicCabeza;

class FrmRemesas : public QDialog, private AnfitrionRemesa {
    Q_OBJECT
public:
    explicit FrmRemesas(QWidget *parent = nullptr);
    ~FrmRemesas() override;

    // The default output file: "RECIBOS.DAT" in the user's home folder.
    static QString FicheroPorDefecto();

    // The window's fields as the run reads them, and written back once it has normalised
    // them.
    CamposRemesa Campos() const;
    void PonerCampos(const CamposRemesa &campos);

    // Handlers, under the names the window gives them.
    void cmdAceptar_Click();
    void cmdCalendario_Click(int indice);
    void CmdListaFactura_Click(int indice);
    void Command1_Click();
    void OptionCuenta_Click(int cuenta); // Option3 .. Option6: accounts 1 to 4
    void mWcalendario2_DateClick(const QDate &fecha);

    // Controls. txt holds the indexes 0 to 6, 12 and 13; Label1 the captions by index.
    std::map<int, QLineEdit *> txt;
    std::map<int, QLabel *> Label1;
    std::array<velnod::Velnod *, 4> Velnod1{};
    QRadioButton *Option1, *Option2;
    std::array<QRadioButton *, 4> OptionCuenta{}; // Option3 to Option6
    std::array<QRadioButton *, 2> OpcFormatoRecibo{};
    std::array<QPushButton *, 2> cmdCalendario{};
    std::array<QPushButton *, 2> CmdListaFactura{};
    QPushButton *Command1;
    QPushButton *cmdAceptar;
    QPushButton *cmdCerrar;
    QCalendarWidget *mWcalendario2;
    PicCabeza *cabecera;

    // Which date field the calendar fills: 0 creation date, 1 charge date.
    int IndiceCalendario = 0;

    // The run of the last "Aceptar".
    const ProcesoRemesa &Proceso() const { return proceso_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void MostrarInforme() override;
    void txt_GotFocus(int indice);
    void txt_LostFocus(int indice, Qt::FocusReason motivo);
    int indiceDe(QObject *objeto) const;
    void ocultarCalendario(QWidget *nuevoFoco);

    ProcesoRemesa proceso_;
    bool comprobandoFecha_ = false;
};

} // namespace billing
