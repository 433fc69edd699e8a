/*
 * Shows and stores the invoice note of the window's current client. CargarNotas reads the text
 * together with its row version, and GrabarNotas passes that version back, so a note changed
 * elsewhere in the meantime is detected instead of overwritten. Loading fills the box through the
 * same signal as typing, which is why the change mark is removed after it.
 */
#include "billing/clients/windows/paginanotas.h"

#include "billing/clients/notasfactura.h"
#include "billing/clients/windows/modelotwips.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "platform/ui/messagebox.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace billing {

PaginaNotas::PaginaNotas(AnfitrionClientes &ventana, QWidget *pagina) : ventana_(ventana)
{
    ModeloTwips &g = ventana_.Twips();
    Label9 = new QLabel(QStringLiteral(" Notas en factura"), pagina);
    Label9->setObjectName(QStringLiteral("Label9"));
    g.Colocar(Label9, 180, 480, 12175, 255);
    TxtNotas = new QPlainTextEdit(pagina);
    TxtNotas->setObjectName(QStringLiteral("TxtNotas"));
    TxtNotas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtNotas->setTabChangesFocus(true);
    g.Colocar(TxtNotas, 180, 720, 12215, 6895);
    QObject::connect(TxtNotas, &QPlainTextEdit::textChanged, TxtNotas, [this] { ventana_.MarcarCambios(); });
}

void PaginaNotas::CargarNotas()
{
    TxtNotas->clear();
    // Forgotten before reading, so a failed load cannot leave the previous client's version
    // behind.
    version_ = VersionFila();
    VersionFila version;
    if (!EjecutarEnVentana(
            ventana_.Ventana(),
            [&] {
                NotasFactura notas(BdPrincipal);
                // The version is read before the text: a change made between the two reads leaves
                // an old version here, and the save then reports it.
                version = notas.Version(ventana_.IdClienteFicha());
                TxtNotas->setPlainText(notas.Leer(ventana_.IdClienteFicha()).value_or(QString()));
            },
            QString()))
        return;
    // Kept only once both reads have succeeded.
    version_ = std::move(version);
    ventana_.QuitarCambios();
}

bool PaginaNotas::GrabarNotas()
{
    try {
        if (NotasFactura(BdPrincipal).Grabar(ventana_.IdClienteFicha(), TxtNotas->toPlainText(), version_)
            == EstadoGrabacion::Cambiada) {
            // Nothing written: the text stays as typed, unless the stored note is read again.
            if (PreguntarReleerRegistro(ventana_.Ventana()))
                CargarNotas();
            return false;
        }
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, {}, ventana_.Ventana());
        return false;
    }
    ventana_.QuitarCambios();
    return true;
}

void PaginaNotas::AlEntrar() { TxtNotas->setFocus(Qt::OtherFocusReason); }

void PaginaNotas::Disponer(const MedidasVentana &m)
{
    ModeloTwips &g = ventana_.Twips();
    g[TxtNotas].PonerAncho(m.TW - 400);
    g[Label9].PonerAncho(m.TW - 440);
    g[TxtNotas].PonerAlto(m.TH - 800);
}

} // namespace billing
