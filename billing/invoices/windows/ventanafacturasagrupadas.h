#pragma once
// What the grouped-by-client view "FrmFlex3" takes from the window that opens it: the
// statement whose rows it groups (client name, invoice number, date, base, client code,
// ordered by client name and date).
//
//   AbrirVentanaComo<VentanaFacturasAgrupadas>(kFrmFlex3, Apertura::Modal, this,
//       [&](VentanaFacturasAgrupadas &v) { v.setConsulta(ConsultaAgrupadaPorCliente(2024)); });
#include <QString>

namespace billing {

class VentanaFacturasAgrupadas {
public:
    virtual ~VentanaFacturasAgrupadas() = default;
    virtual void setConsulta(const QString &select) = 0;
};

} // namespace billing
