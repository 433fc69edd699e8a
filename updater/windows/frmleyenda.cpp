/*
 * Builds a small fixed-size tool window on a white ground, pairing one icon with one word per
 * module state. All the work happens in the constructor: the pictures come from IconoFila, keyed
 * by the same state constants as the rows. Nothing changes afterwards.
 */
#include "updater/windows/frmleyenda.h"

#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"
#include "updater/listamodulos.h"
#include "updater/windows/fuentetahoma.h"
#include "updater/windows/iconostosvari.h"

#include <QGroupBox>
#include <QLabel>

namespace updater {

FrmLeyenda::FrmLeyenda(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FrmLeyenda"));
    setWindowTitle(QStringLiteral(" Leyenda"));
    // Closing deletes the object, so a pointer kept by the opener dangles from then on unless it
    // is guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette blanca = palette();
    blanca.setColor(QPalette::Window, Qt::white);
    setPalette(blanca);
    setFixedSize(ui::twipsToPixelsX(1770), ui::twipsToPixelsY(1755));

    auto *marco = new QGroupBox(this);
    marco->setObjectName(QStringLiteral("Frame1"));
    // The selector matches by object name, which keeps the border off the labels inside the frame.
    marco->setStyleSheet(QStringLiteral("#Frame1 { border: 1px solid rgb(160, 160, 160); }"));
    ui::placeInTwips(marco, 60, 0, 1650, 1695);
    struct Fila {
        int icono;
        const char *texto;
    };
    const Fila filas[] = {{kModuloNuevo, "Nuevo"},
                          {kModuloObsoleto, "Obsoleto"},
                          {kModuloDesactualizado, "Desactualizado"},
                          {kModuloActualizado, "Actualizado"}};
    const QFont tahoma = FuenteTahoma(8);
    int top = 240;
    for (const Fila &f : filas) {
        auto *icono = new QLabel(marco);
        icono->setPixmap(IconoFila(f.icono));
        ui::placeInTwips(icono, 105, top, 240, 240);
        auto *texto = new QLabel(QString::fromUtf8(f.texto), marco);
        texto->setObjectName(QStringLiteral("lblLeyenda%1").arg(f.icono));
        texto->setFont(tahoma);
        ui::placeInTwips(texto, 420, top, 1200, 240);
        // Rows start at 240, 585, 930 and 1275 twips; the last ends at 1515, inside the 1695 of
        // the frame.
        top += 345;
    }
}

} // namespace updater
