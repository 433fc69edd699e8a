/*
 * Pictures the main and secondary windows of three further programs, one program after another,
 * inside the process that already runs Brenovia. Each program gets its own application title
 * first, and its windows live in a block of their own, so they are destroyed before the next title
 * is set. A window that fails to load is noted in the shared `Capturador` and the run goes on;
 * main reads those notes at the end and exits with 1.
 */
#include "docs/manual/capturas/otrosprogramas.h"

#include "docs/manual/capturas/capturador.h"
#include "mailer/accionesdocumentos.h"
#include "mailer/windows/frmconfigmsgfactura.h"
#include "mailer/windows/frmconfiguracion.h"
#include "mailer/windows/frmprincipal.h"
#include "mailer/windows/frmservidor.h"
#include "mailer/windows/registrocorreo.h"
#include "platform/ui/messagebox.h"
#include "remote/windows/frmnubrisca.h"
#include "updater/windows/frm_principal.h"
#include "updater/windows/frmconfiguracion.h"

#include <QTabWidget>

namespace {

// A window of its own, shown, pictured and closed.
template <class Ventana>
void retratar(Capturador &c, Ventana &w, const char *imagen)
{
    w.show();
    c.Guardar(&w, QString::fromUtf8(imagen));
    w.hide(); // closing some of them ends their program
}

} // namespace

void CapturarOtrosProgramas(Capturador &c)
{
    ui::setApplicationTitle(QStringLiteral("Corvessa"));
    mailer::RegistrarAccionesDocumentos();
    mailer::RegistrarCorreo();
    {
        frmPrincipal corvessa;
        if (!corvessa.Form_Load())
            c.Fallo(QStringLiteral("Corvessa no se ha abierto"));
        // May: the invoices mailed last month.
        if (auto *meses = corvessa.findChild<QTabWidget *>(QStringLiteral("TabMeses")))
            meses->setCurrentIndex(4);
        // Not through `retratar`: this window stays up while the three built on it are pictured,
        // and is hidden by hand after them.
        c.Guardar(&corvessa, QStringLiteral("corvessa"));
        // Declared after `corvessa`, so it is destroyed before the window it points to.
        FrmServidor servidor(&corvessa);
        retratar(c, servidor, "corvessa-servidor");
        frmConfigMsgFactura mensaje(&corvessa);
        retratar(c, mensaje, "corvessa-mensaje");
        frmConfiguracion avisos(&corvessa);
        retratar(c, avisos, "corvessa-avisos");
        corvessa.hide();
    }

    // The update service's windows, without its service started: no search is made.
    ui::setApplicationTitle(QStringLiteral("ZVK Update"));
    {
        updater::frm_Principal tosvari;
        retratar(c, tosvari, "tosvari");
        updater::frmConfiguracion ajustes(&tosvari);
        retratar(c, ajustes, "tosvari-configuracion");
    }

    ui::setApplicationTitle(QStringLiteral("Nubrisca"));
    {
        nubrisca::FrmNubrisca cliente(nubrisca::Arranque{});
        retratar(c, cliente, "nubrisca");
        // The same window with another start setting; `cliente` still exists here, but hidden.
        nubrisca::FrmNubrisca tecnico(nubrisca::Arranque{true, false});
        retratar(c, tecnico, "nubrisca-tecnico");
    }
    // Back to the title main set at the start.
    ui::setApplicationTitle(QStringLiteral("ZVK Brenovia"));
}
