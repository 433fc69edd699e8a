#pragma once
// The catalogue of billing concepts: a child window of the main window on the record-window
// frame (header, action labels, "Detalles" panel, list and detail tabs) over CONCEPTOS. Each
// command opens a new window. Concepts no fee uses are listed in red; a code already held by
// another concept is refused on saving.
#include "billing/data/versionfila.h"
#include "billing/widgets/ventanaregistros.h"

#include <array>

class QLabel;
class QLineEdit;

namespace billing {

class frmConceptos : public VentanaRegistros {
    Q_OBJECT
public:
    explicit frmConceptos(QWidget *parent = nullptr);

    // The public procedures of the window.
    void LlenarLista();
    void GrabarCambios();

    // Controls, under the names the window gives them.
    QLabel *lbl_info; // the count, in PanelXP2
    std::array<QLineEdit *, 3> txt{}; // code, text, short text
    std::array<QLabel *, 3> lbltxt{};
    QLabel *Label4;

private:
    VersionFila version_; // of the concept the detail shows, as it was read
};

} // namespace billing
