#pragma once
// A stand-in for the generic table editor: registered as "frm_buscador", it records what it
// was asked and answers with `respuesta` ("" as a cancel).
#include "billing/shell/windows/interfacesventanas.h"
#include "billing/shell/windows/registroventanas.h"

#include <QDialog>
#include <QMetaObject>

namespace remtest {

class BuscadorFalso : public QDialog, public billing::VentanaBuscador {
public:
    BuscadorFalso()
    {
        billing::RegistrarVentana(QStringLiteral("frm_buscador"), [this](QWidget *) { return this; });
    }
    void setTag(const QString &select) override { tag = select; }
    void Solover(bool soloVer) override { soloVerPedido = soloVer; }
    void setEleccion(billing::EleccionBuscador *e) override { eleccion = e; }
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        if (eleccion)
            eleccion->texto = respuesta;
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    }
    QString tag, respuesta;
    bool soloVerPedido = false;
    billing::EleccionBuscador *eleccion = nullptr;
};

} // namespace remtest
