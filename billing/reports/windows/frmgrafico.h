#pragma once
// " Gráfico de evolución": how invoiced sales evolve over a range of years, per year, quarter or
// month, for one client or all (or, through its interface, the delivery notes by kind). The
// caller hands over what to chart (setDatosGrafico) before the window is shown; the figures are
// read when it first shows. "Imprimir" sends a picture of the chart to the default printer.
#include "billing/reports/calculoventas.h"
#include "billing/shell/windows/interfacesventanas.h"

#include <QDialog>

#include <array>

class QChart;
class QChartView;
class QComboBox;
class QGraphicsSimpleTextItem;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace billing {

class frmGrafico : public QDialog, public VentanaGrafico {
    Q_OBJECT
public:
    explicit frmGrafico(QWidget *parent = nullptr);
    static QWidget *Crear(QWidget *parent);

    void setDatosGrafico(const DatosGrafico &datos) override;

    // What is charted. PeriodoGrafico becomes the period last charted.
    qint32 IdClienteGrafico = 0;
    QString PeriodoGrafico;
    qint16 EjercicioDesde = 0;
    qint16 EjercicioHasta = 0;
    QString OrigenGrafico;

    // The chart with its footnote; what "Imprimir" pictures.
    QWidget *MSChart1;
    QChartView *vista;
    QLabel *pie;
    QGroupBox *Frame; // "Período"
    std::array<QRadioButton *, 3> Option{}; // "Anual", "Trimestral", "Mensual"
    QLabel *Label12;
    QComboBox *Combo2; // "BARRAS", "LINEA", "PUNTOS"
    QPushButton *cmdAceptar, *cmdCancelar; // "Imprimir", "Cerrar"

    // The grid charted now.
    const RejillaVentas &rejilla() const { return rejilla_; }
    QChart *grafico() const;

    // Reads the figures and draws them (once, when the window first shows).
    void Form_Load();
    // Draws the grid as `tipo`: "BARRAS", "LINEA", "AREA", "XY", "SALTO" or "PUNTOS".
    void PonerTipo(const QString &tipo);
    void cmdAceptar_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Option_Click(int index);
    void CalcularVentasFacturas(QString &periodo, qint32 idCliente);
    void CalcularVentasAlbaranes();
    void dibujar();
    void colocarRotulosTarta();

    RejillaVentas rejilla_;
    QString tipo_ = QStringLiteral("BARRAS");
    bool cargado_ = false;
    bool leyenda_ = false;
    std::vector<QGraphicsSimpleTextItem *> rotulosTarta_;
};

} // namespace billing
