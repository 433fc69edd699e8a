#pragma once
// The deadline warning ("  Expedientes sobre aviso"), modal: the unfinished tasks due up to
// today plus the days of the settings (avisotareas.h), and "Imprimir" for the same list as
// report "9Fac0021.rpt". The window exists only with something to show: Crear() gives none
// while the warning is off or nothing is due, so nothing flashes.
//
//   if (auto *aviso = frm_AvisoTarea::Crear(padre)) aviso->exec();
#include "billing/cases/avisotareas.h"

#include <QDialog>

#include <vector>

class QPushButton;

namespace billing {

class ListView;
class PicCabeza;

class frm_AvisoTarea : public QDialog {
    Q_OBJECT
public:
    // The window filled, or nullptr when the warning is off or nothing is due.
    static frm_AvisoTarea *Crear(QWidget *padre);

    void cmdImprimir_Click();

    PicCabeza *cabecera;
    ListView *Lv;
    QPushButton *cmdImprimir;
    QPushButton *cmdCerrar;

private:
    frm_AvisoTarea(const std::vector<TareaAviso> &tareas, QWidget *padre);
};

} // namespace billing
