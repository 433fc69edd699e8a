#pragma once
// The summary panels of the client record (a part of page 0): under "Información de
// interés" the list lv_info with the client's invoices pending collection (in red) and the
// net amount invoiced per year (InfoInteres), where a double click on a pending invoice asks
// and marks that invoice collected; under "Contactos" the list lvcontactos with the client's
// contacts by description, where a click shows the number as the list's tooltip and a double
// click writes an e-mail to an "E" row's address or opens the contacts page. Both are filled
// whenever the record shows a client and emptied for a new record.
#include "billing/clients/infointeres.h"
#include "billing/clients/windows/paginacliente.h"

#include <vector>

class QGroupBox;
class QLabel;
class QWidget;

namespace billing {

class ListView;

class ResumenCliente : public ComplementoFicha {
public:
    ResumenCliente(AnfitrionClientes &ventana, QWidget *ficha);

    QGroupBox *Frame3 = nullptr;
    ListView *lv_info = nullptr;
    QLabel *Label1_9 = nullptr;
    ListView *lvcontactos = nullptr;

    void CargarInfoInteres();
    void CargarContactosFicha();
    void lv_info_DblClick();
    void lvcontactos_Click();
    void lvcontactos_DblClick();

    // ComplementoFicha
    void AlLeerCampos(const db::Row &cliente) override;
    void AlDecidirEstado(EstadoCarga estado) override;
    void Disponer(const MedidasVentana &m) override;

private:
    void vaciar();

    AnfitrionClientes &ventana_;
    // What each row of lv_info stands for (a row's tag is its place here).
    std::vector<FilaInfoInteres> filas_;
};

} // namespace billing
