/*
 * Keeps the action labels in a map ordered by index and turns their signals into accion() and the
 * hover mark. No field remembers the marked label: the underline of its font is the mark, which
 * LblMenu_MouseMove writes and Resaltada reads back.
 */
#include "billing/widgets/accionesprograma.h"

namespace billing {

void AccionesPrograma::Agregar(int indice, EtiquetaBoton *etiqueta)
{
    etiquetas_[indice] = etiqueta;
    // The label is looked up again at the click, so the enabled state tested is the current one.
    connect(etiqueta, &EtiquetaBoton::clicked, this, [this, indice] {
        if (EtiquetaBoton *e = Etiqueta(indice); e && e->isEnabled())
            emit accion(indice);
    });
    connect(etiqueta, &EtiquetaBoton::encima, this, [this, indice] { LblMenu_MouseMove(indice); });
}

EtiquetaBoton *AccionesPrograma::Etiqueta(int indice) const
{
    const auto it = etiquetas_.find(indice);
    return it == etiquetas_.end() ? nullptr : it->second;
}

void AccionesPrograma::LblMenu_MouseMove(int indice)
{
    // Labels already in the wanted state are skipped, so setFont runs only on the label that gains
    // the mark and the one that loses it.
    for (const auto &[i, etiqueta] : etiquetas_) {
        QFont f = etiqueta->font();
        if (i == indice) {
            if (f.underline())
                continue;
            if (!soloSubrayado_)
                f.setBold(true);
            f.setUnderline(true);
        } else {
            if (!f.underline())
                continue;
            if (!soloSubrayado_)
                f.setBold(false);
            f.setUnderline(false);
        }
        etiqueta->setFont(f);
    }
}

int AccionesPrograma::Resaltada() const
{
    for (const auto &[i, etiqueta] : etiquetas_)
        if (etiqueta->font().underline())
            return i;
    return -1;
}

void AccionesPrograma::habilitar(AccionRegistro accion, bool si)
{
    if (EtiquetaBoton *e = Etiqueta(int(accion)))
        e->setEnabled(si);
}

bool AccionesPrograma::habilitada(AccionRegistro accion) const
{
    const EtiquetaBoton *e = Etiqueta(int(accion));
    return e && e->isEnabled();
}

} // namespace billing
