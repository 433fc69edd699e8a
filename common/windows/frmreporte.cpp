/*
 * Turns the report request in force into a file, a printout or an on-screen preview.
 * SolicitarInforme creates a window and has Cargar do the whole load before the window is shown;
 * Cargar either leaves it open for a modal preview or sets cerrado_ once the output is done.
 * InformeModo picks the output, so the request's variables must be filled in before the call.
 */
#include "common/windows/frmreporte.h"

#include "common/preparacioninforme.h"
#include "common/reinicioprograma.h"
#include "platform/fs/paths.h"
#include "platform/report/error.h"
#include "platform/report/windows/previewwidget.h"
#include "platform/report/render.h"
#include "platform/report/windows/printing.h"
#include "platform/report/report.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The wait as the program starts with it (read before any code changes it).
const bool reiniciable = (AlReiniciarPrograma([inicial = EsperaVisorMs] { EsperaVisorMs = inicial; }), true);

// Lets windows repaint (no user input) until `hasta` milliseconds have passed on `reloj`.
void esperar(const QElapsedTimer &reloj, int hasta)
{
    // Only what is left of the time is waited: with `hasta` at 2000 and 1400 ms gone the wait
    // lasts 600 ms, and with 2300 ms gone there is none.
    const qint64 resto = hasta - reloj.elapsed();
    if (resto <= 0)
        return;
    QEventLoop bucle;
    // A precise timer: a coarse one (Qt's choice from two seconds on) may end 5 % early.
    QTimer::singleShot(int(resto), Qt::PreciseTimer, &bucle, &QEventLoop::quit);
    // User input stays queued meanwhile and is delivered later, so a click cannot start another
    // action in the middle of the load.
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

frmReporte::frmReporte(OpcionesVisor opciones, QWidget *parent)
    : QDialog(parent), opciones_(std::move(opciones))
{
    setObjectName(QStringLiteral("frmReporte"));
    setWindowTitle(QStringLiteral("Impresión de informes"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    crViewer_ = new report::PreviewWidget(this);
    crViewer_->setObjectName(QStringLiteral("crViewer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(crViewer_);
    resize(900, 680);
    setWindowState(Qt::WindowMaximized);
}

// Defined here because the header only forward-declares report::Report, and the unique_ptr needs
// the complete type to delete it.
frmReporte::~frmReporte() = default;

void frmReporte::Cargar()
{
    QElapsedTimer reloj;
    reloj.start();
    ui::WaitCursor espera;

    const QString ruta = RutaPlantillaPeticion();
    if (opciones_.avisarSinPlantilla && !QFileInfo(ruta).isFile()) {
        InformeCarpeta.clear();
        // The hourglass goes before the box, which waits for the user. Returning here leaves
        // informe_ null and cerrado_ false, so the window still opens, empty.
        espera.restore();
        ui::MsgBox(QStringLiteral("El informe que desea mostrar no tiene el reporter en el directorio"),
                   ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso"), this);
        return;
    }
    informe_ = std::make_unique<report::Report>(
        PrepararInformePeticion(ruta, opciones_.usuario, opciones_.ajustarInforme));
    report::Report &informe = *informe_;

    switch (InformeModo) {
    case ModoFicheroInforme:
    case ModoPdf:
    case ModoHojaCalculo: {
        const report::Format formato = InformeModo == ModoPdf ? report::Format::Pdf
                                       : InformeModo == ModoHojaCalculo ? report::Format::Workbook
                                                                        : report::Format::Saved;
        report::writeFile(informe.run(), formato,
                          fs::resolvePath(fs::fromWindowsPath(InformeFicheroExportacion)));
        cerrado_ = true;
        break;
    }
    case ModoPantalla: {
        // The report runs before the wait, so its running time counts towards EsperaVisorMs.
        report::Document documento = informe.run();
        esperar(reloj, EsperaVisorMs);
        crViewer_->setDocument(std::move(documento));
        break;
    }
    case ModoImpresora:
        report::printDirect(informe.run());
        cerrado_ = true;
        break;
    default:
        break;
    }
}

void SolicitarInforme(const OpcionesVisor &opciones, QWidget *padre)
{
    // The unique_ptr frees the window also when Cargar throws, instead of leaving it to `padre`.
    auto ventana = std::make_unique<frmReporte>(opciones, padre);
    ventana->Cargar();
    if (!ventana->CerradoAlCargar())
        ventana->exec();
}
