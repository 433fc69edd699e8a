#pragma once
// The catalogue of obligations: a child window of the main window on the record-window frame
// (header, action labels, "Detalles" panel, list and detail tabs) over OBLIGACIONES.
#include "billing/data/versionfila.h"
#include "billing/widgets/ventanaregistros.h"

class QLabel;
class QLineEdit;

namespace billing {

class FrmObligaciones : public VentanaRegistros {
    Q_OBJECT
public:
    explicit FrmObligaciones(QWidget *parent = nullptr);

    // Controls of the detail, under the names the window gives them.
    QLabel *gradiente1;
    QLabel *lbldescrip;
    QLineEdit *txtObligacion;
    QLabel *lblAyuda;

private:
    VersionFila version_; // of the obligation the detail shows, as it was read
};

} // namespace billing
