#pragma once
// The action labels of a record window (`LblMenu`, or the journal window's `lbl_cmd`): labels
// that act as buttons, numbered by index, in one or several panels. A click on an enabled
// label raises accion(index); a disabled label ignores clicks. The pointer moving over a
// label makes it bold and underlined and takes that mark from the label that had it; leaving
// the labels removes nothing, the mark moves with the next label the pointer crosses.
//
//   AccionesPrograma acciones;
//   acciones.Agregar(1, new EtiquetaBoton(QStringLiteral("Generar asiento contable"), panel));
//   connect(&acciones, &AccionesPrograma::accion, this, &FrmAsientoContable::lbl_cmd_Click);
//
// As MandosRegistro, index n is the command AccionRegistro(n).
#include "billing/widgets/etiquetaboton.h"
#include "billing/widgets/mandosregistro.h"

#include <QObject>
#include <map>

namespace billing {

class AccionesPrograma : public QObject, public MandosRegistro {
    Q_OBJECT
public:
    explicit AccionesPrograma(QObject *parent = nullptr) : QObject(parent) {}

    // Takes the label as action `indice` (the label stays its parent's child).
    void Agregar(int indice, EtiquetaBoton *etiqueta);
    EtiquetaBoton *Etiqueta(int indice) const;
    int Cantidad() const { return int(etiquetas_.size()); }

    // The hover mark on the label `indice` (bold and underlined), off every other one.
    void LblMenu_MouseMove(int indice);
    // A mark that only underlines, leaving the labels' weight alone.
    void setMarcaSoloSubrayado(bool si) { soloSubrayado_ = si; }
    // The label that carries the mark; -1 when none does.
    int Resaltada() const;

    void habilitar(AccionRegistro accion, bool si) override;
    bool habilitada(AccionRegistro accion) const override;

signals:
    void accion(int indice);

private:
    std::map<int, EtiquetaBoton *> etiquetas_;
    bool soloSubrayado_ = false;
};

} // namespace billing
