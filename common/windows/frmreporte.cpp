#include "common/windows/frmreporte.h"

#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/report/error.h"
#include "platform/report/windows/previewwidget.h"
#include "platform/report/render.h"
#include "platform/report/windows/printing.h"
#include "platform/report/report.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A path as the requesters write it ("\" separators, any case) as it exists here.
QString rutaLocal(const QString &ruta)
{
    return fs::resolvePath(fs::fromWindowsPath(ruta));
}

// The parameters of the report that the request fills, by their exact name.
void pasarParametros(report::Report &informe, const QString &usuario)
{
    for (const QString &nombre : informe.parameterNames()) {
        const QString campo = QStringLiteral("{@%1}").arg(nombre);
        if (campo == QLatin1String("{@Usuario}"))
            informe.setParameter(nombre, usuario);
        else if (campo == QLatin1String("{@TituloInforme}"))
            informe.setParameter(nombre, InformeTitulo);
        else if (campo == QLatin1String("{@DetalleInforme}"))
            informe.setParameter(nombre, InformeSubtitulo);
    }
}

// Lets windows repaint (no user input) until `hasta` milliseconds have passed on `reloj`.
void esperar(const QElapsedTimer &reloj, int hasta)
{
    const qint64 resto = hasta - reloj.elapsed();
    if (resto <= 0)
        return;
    QEventLoop bucle;
    QTimer::singleShot(int(resto), &bucle, &QEventLoop::quit);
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

frmReporte::~frmReporte() = default;

void frmReporte::Cargar()
{
    QElapsedTimer reloj;
    reloj.start();
    ui::WaitCursor espera;

    const bool enCarpeta = !InformeCarpeta.isEmpty();
    const QString carpeta = enCarpeta ? fs::fromWindowsPath(InformeCarpeta) : fs::programDir();
    const QString ruta = rutaLocal(QDir(carpeta).filePath(fs::fromWindowsPath(InformeFichero)));

    if (opciones_.avisarSinPlantilla && !QFileInfo(ruta).isFile()) {
        InformeCarpeta.clear();
        espera.restore();
        ui::MsgBox(QStringLiteral("El informe que desea mostrar no tiene el reporter en el directorio"),
                   ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso"), this);
        return;
    }
    try {
        informe_ = std::make_unique<report::Report>(report::Report::open(ruta));
    } catch (...) {
        InformeCarpeta.clear();
        throw;
    }
    report::Report &informe = *informe_;

    if (enCarpeta) {
        // Produced as stored: its database, query and parameters stay as they are.
        InformeCarpeta.clear();
    } else {
        informe.setDatabase(InformeBaseDatos.isEmpty() ? QString() : rutaLocal(InformeBaseDatos));
        if (!InformeSQL.isEmpty())
            informe.setQuery(InformeSQL);
        pasarParametros(informe, opciones_.usuario);
    }

    if (opciones_.ajustarInforme && !InformeMantenerArea4 && informe.areaCount() > 3) {
        report::Area area = informe.area(3);
        area.keepTogether = false;
        informe.setArea(3, area);
    }

    switch (InformeModo) {
    case ModoFicheroInforme:
    case ModoPdf:
    case ModoHojaCalculo: {
        const report::Format formato = InformeModo == ModoPdf ? report::Format::Pdf
                                       : InformeModo == ModoHojaCalculo ? report::Format::Workbook
                                                                        : report::Format::Saved;
        report::writeFile(informe.run(), formato, rutaLocal(InformeFicheroExportacion));
        cerrado_ = true;
        break;
    }
    case ModoPantalla: {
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
    auto ventana = std::make_unique<frmReporte>(opciones, padre);
    ventana->Cargar();
    if (!ventana->CerradoAlCargar())
        ventana->exec();
}
