#pragma once
// The generic case files ("Expedientes genéricos"): the case files of client 0 that serve as
// templates, with their tasks, on the record-window frame. The list shows code and
// description and is filtered while typing (description trimmed and in capitals, or the code
// as stored); the detail is the case-file component's generic column (no number, series or
// warning date; no completion marks, balance, dates or provision of funds).
//
// The window's client is always 0, its own: it never reads the program-wide IdClienteActual,
// which the client window sets for its payments and templates while this window may be open.
#include "billing/cases/windows/detalleexpediente.h"
#include "billing/widgets/ventanaregistros.h"

namespace billing {

class FrmExpedientes2 : public VentanaRegistros, public AnfitrionExpedientes {
    Q_OBJECT
public:
    explicit FrmExpedientes2(QWidget *parent = nullptr);

    DetalleExpediente &Detalle() const { return *detalle_; }

    // AnfitrionExpedientes
    QWidget *Ventana() override { return this; }
    qint32 ClienteExpedientes() const override { return 0; }
    ControladorRegistros &Controlador() override { return VentanaRegistros::Controlador(); }

private:
    void disponerDetalle(int ancho, int alto);

    DetalleExpediente *detalle_ = nullptr;
};

} // namespace billing
