#include "billing/fees/windows/menulista.h"

#include "billing/clients/windows/frmclientes.h"
#include "billing/shell/windows/mdiform1.h"
#include "platform/ui/twips.h"

namespace billing {

void MostrarMenuDeLista(AnfitrionClientes &ventana, QWidget *lista, const QPoint &puntero, const QString &menu)
{
    MDIForm1 *principal = MDIForm1::actual();
    if (!principal)
        return;
    ModeloTwips &g = ventana.Twips();
    int x = g[lista].Left() + ui::pixelsToTwipsX(puntero.x());
    int y = g[lista].Top() + ui::pixelsToTwipsY(puntero.y());
    if (auto *clientes = qobject_cast<FrmClientes *>(ventana.Ventana())) {
        x += g[clientes->picclientes].Width();
        y += g[clientes->picclientes].Top();
    }
    principal->MostrarMenuContextual(menu, ventana.Ventana()->mapToGlobal(QPoint(ui::twipsToPixelsX(x), ui::twipsToPixelsY(y))));
}

} // namespace billing
