#include "billing/reports/windows/registroinformes.h"

#include "billing/reports/windows/frmgrafico.h"
#include "billing/reports/windows/frminfalbaranes.h"
#include "billing/reports/windows/frminformeobligaciones.h"
#include "billing/reports/windows/frmlistaclientes.h"
#include "billing/reports/windows/frmlistaexpedientes.h"
#include "billing/reports/windows/frmlistafacturas.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

void RegistrarInformes()
{
    RegistrarVentana(QStringLiteral("FrmListaFacturas"), &FrmListaFacturas::Crear);
    RegistrarVentana(QStringLiteral("frmInformeObligaciones"), &frmInformeObligaciones::Crear);
    RegistrarVentana(QStringLiteral("frmListaExpedientes"), &frmListaExpedientes::Crear);
    RegistrarVentana(QStringLiteral("frmListaClientes"), &frmListaClientes::Crear);
    RegistrarVentana(QStringLiteral("frmINFAlbaranes"), &frmINFAlbaranes::Crear);
    RegistrarVentana(QStringLiteral("frmGrafico"), &frmGrafico::Crear);
}

} // namespace billing
