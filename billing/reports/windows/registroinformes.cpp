#include "billing/reports/windows/registroinformes.h"

#include "billing/reports/windows/frmgrafico.h"
#include "billing/reports/windows/frminfalbaranes.h"
#include "billing/reports/windows/frminformeobligaciones.h"
#include "billing/reports/windows/frmlistaclientes.h"
#include "billing/reports/windows/frmlistaexpedientes.h"
#include "billing/reports/windows/frmlistafacturas.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

void RegistrarInformes()
{
    RegistrarVentana(kFrmListaFacturas, &FrmListaFacturas::Crear);
    RegistrarVentana(kFrmInformeObligaciones, &frmInformeObligaciones::Crear);
    RegistrarVentana(kFrmListaExpedientes, &frmListaExpedientes::Crear);
    RegistrarVentana(kFrmListaClientes, &frmListaClientes::Crear);
    RegistrarVentana(kFrmINFAlbaranes, &frmINFAlbaranes::Crear);
    RegistrarVentana(kFrmGrafico, &frmGrafico::Crear);
}

} // namespace billing
