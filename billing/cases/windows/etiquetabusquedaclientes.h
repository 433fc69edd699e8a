#pragma once
// The client window's status label of the next-match searches (`lblcadena`): "Pulse F3 para
// siguiente resultado" after a match, empty after a search that found nothing. One label of
// the window, shared by its obligations and case-file pages: the first page that asks makes
// it; it stands under the main tab control, as wide as it.
class QLabel;

namespace billing {

class AnfitrionClientes;
struct MedidasVentana;

QLabel *EtiquetaBusquedaClientes(AnfitrionClientes &ventana);
// Its place in the window's layout pass.
void DisponerEtiquetaBusqueda(AnfitrionClientes &ventana, const MedidasVentana &m);

} // namespace billing
