#pragma once
// The invoice images window: what the archive folder of one of five years holds — report
// images (".RPT", ".RPT.ZLB") and PDF files — in two lists whose entries the user marks, and
// the actions on the marked entries of the list that last had the focus: open the PDFs,
// convert the report images to PDF through the report viewer, delete. One modeless instance:
//
//   AbrirVentana(kFrmImprimirFacturas, Apertura::SinEsperar, principal);
//
// Temporary files ("*.TMP") of the year's folder are removed when the window opens and at
// every close.
#include "billing/invoices/colacorreo.h"
#include "billing/shell/windows/interfacesventanas.h"
#include "billing/widgets/accionesprograma.h"

#include <QWidget>

#include <map>

class QLabel;
class QListWidget;
class QTabBar;

namespace billing {

class PanelTitulado;

class frmImprimirFacturas : public QWidget, public VentanaEjercicio {
    Q_OBJECT
public:
    // The action labels by index ("Ver", "Eliminar", "Pasar a PDF", "Salir" from the top;
    // index 2 has no label and hands the prepared messages to the mail utility).
    enum Accion : int { PasarPdf = 0, EnviarCorreo = 2, Ver = 3, EliminarDocumentos = 4, Salir = 5 };

    explicit frmImprimirFacturas(QWidget *parent = nullptr);
    ~frmImprimirFacturas() override;

    // Fills both lists and the information text for a year ("  2024  " or "2024").
    void ContarDocumentos(const QString &anio);
    // The new working year's tabs, its documents listed (VentanaEjercicio).
    void CambioDeEjercicio() override;
    // The actions.
    void opcMenu_Click(int index);
    void Eliminar();
    void ImprimirPDF();
    void PasarAPDF();
    // Converts one report file of `carpeta` (ending in its separator) to PDF through the
    // viewer; false when it gave none.
    bool ConvertirAPDF(const QString &fichero, const QString &carpeta);
    void BorrarTemporales();
    void EnviarCorreoPendiente();

    // The year folder of the selected tab, ending in its separator.
    QString CarpetaAnio() const;

    QTabBar *TabStrip1;
    QListWidget *List1; // "En formato RPT"
    QListWidget *List2; // "En formato PDF"
    QLabel *lblInfo;
    PanelTitulado *PanelAcciones, *PanelInformacion;
    std::map<int, EtiquetaBoton *> opcMenu;
    // "1" while the RPT list had the focus last, "2" for the PDF list.
    QString ListaActiva = QStringLiteral("1");
    // The prepared messages of the hand-off to the mail utility.
    ColaCorreo Correo;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The year tabs: the working year and the four before it, the first selected.
    void ponerEjercicios();
    static QStringList marcadas(const QListWidget *lista);
    void ejecutar(const std::function<void()> &accion);

    AccionesPrograma acciones_;
};

} // namespace billing
