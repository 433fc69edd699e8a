/*
 * Shows the about box and, on request, starts a system information program. The button leads to
 * StartSysInfo, which asks ProgramaInformacionSistema for a program and reports a failure to the
 * user. That search takes the setting from the ini file first and tries the known tools in order
 * when the setting is empty. Nothing is cached, so a changed setting counts from the next click.
 */
#include "billing/shell/windows/frmacercade.h"

#include "billing/data/ficheroini.h"
#include "billing/shell/version.h"
#include "billing/shell/windows/nombresventanas.h"
#include "common/settingsfile.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/shell/shell.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace billing {

namespace {

// Graphical system information tools, in order of preference.
const QStringList kHerramientas = {QStringLiteral("hardinfo"), QStringLiteral("kinfocenter")};

// Turns a program name or path into the full path of an executable, or an empty string when there
// is none. A bare "hardinfo" is searched on PATH, while text with a slash is taken as a path and
// PATH is not consulted.
QString ejecutable(const QString &programa)
{
    if (!programa.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(programa);
    const QFileInfo f(fs::resolvePath(programa));
    // Folders usually carry the execute permission as well, so the test for a regular file is
    // needed to turn them down.
    return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
}

} // namespace

QString ProgramaInformacionSistema()
{
    // The conversion from a Windows path comes first, because ejecutable looks for forward slashes
    // to tell a path from a name.
    const QString ajuste = fs::fromWindowsPath(
        LeerIni(ArchivoIni(), kFacturacion,
                QString::fromLatin1(kClaveInformacionSistema), QString()));
    // A setting that is present decides alone. If its program cannot be found the result is empty,
    // and the known tools are not tried in its place.
    if (!ajuste.isEmpty())
        return ejecutable(ajuste);
    // The first tool found wins, so the order of the list is the order of preference.
    for (const QString &h : kHerramientas) {
        if (const QString e = ejecutable(h); !e.isEmpty())
            return e;
    }
    return {};
}

FrmAcercaDe::FrmAcercaDe(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmAcercaDe);
    setWindowTitle(QStringLiteral("Acerca de ") + ui::applicationTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(LogoZvk(64));
    lblTitle = ui::titleLabel(ui::applicationTitle(), this, 4);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblVersion = new QLabel(TextoVersion(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblDescription = new QLabel(
        QStringLiteral("Gestión de clientes y facturación para despachos profesionales: honorarios, "
                       "albaranes, facturas con IVA y retención, remesas, asientos y expedientes."),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblDisclaimer = new QLabel(
        QStringLiteral("Este programa se usa bajo licencia de la suite ZVK. Haga copias de seguridad "
                       "de sus datos con regularidad."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);

    auto *linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);

    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&Información..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // An auto-default button becomes the default while it has the focus; switching that off leaves
    // cmdOK as the button that Enter presses.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &FrmAcercaDe::StartSysInfo);

    auto *cabecera = new QGridLayout;
    // The logo spans the three rows of title, version and description, and the text column takes
    // the spare width.
    cabecera->addWidget(imgLogo, 0, 0, 3, 1, Qt::AlignTop);
    cabecera->addWidget(lblTitle, 0, 1);
    cabecera->addWidget(lblVersion, 1, 1);
    cabecera->addWidget(lblDescription, 2, 1);
    cabecera->setColumnStretch(1, 1);
    auto *pie = new QHBoxLayout;
    pie->addWidget(lblDisclaimer, 1);
    auto *botones = new QVBoxLayout;
    botones->addWidget(cmdOK);
    botones->addWidget(cmdSysInfo);
    pie->addLayout(botones);
    auto *capas = new QVBoxLayout(this);
    capas->addLayout(cabecera);
    capas->addWidget(linea);
    capas->addLayout(pie);
    capas->setSizeConstraint(QLayout::SetFixedSize);
    // The description wraps and the window cannot be resized, so this minimum keeps the text from
    // being laid out in a narrow column.
    lblDescription->setMinimumWidth(320);
}

QWidget *FrmAcercaDe::Crear(QWidget *parent)
{
    // The attribute is set here and not in the constructor, so a box built directly is not deleted
    // when it closes.
    auto *caja = new FrmAcercaDe(parent);
    caja->setAttribute(Qt::WA_DeleteOnClose);
    return caja;
}

void FrmAcercaDe::StartSysInfo()
{
    const QString programa = ProgramaInformacionSistema();
    // The empty result is tested first, so startProgram is not called without a program. Both
    // failures give the same message, and the about box stays open.
    if (programa.isEmpty() || !shell::startProgram(programa))
        ui::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), ui::vbOKOnly, QString(), this);
}

} // namespace billing
