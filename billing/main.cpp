// Brenovia, the billing program.
#include "billing/billing-run/windows/registrofacturacion.h"
#include "billing/cases/windows/registroexpedientes.h"
#include "billing/clients/windows/registroclientes.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/invoices/windows/registrofacturas.h"
#include "billing/remittances/windows/registroremesas.h"
#include "billing/reports/windows/registroinformes.h"
#include "billing/shell/version.h"
#include "billing/shell/windows/frmsplash.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/registroshell.h"
#include "billing/widgets/traeralfrente.h"
#include "platform/fs/programdir.h"
#include "platform/shell/singleinstance.h"
#include "platform/ui/appfont.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/translations.h"
#include "platform/ui/windows/qtservices.h"
#include "platform/ui/windows/unattended.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLoggingCategory>

// Only declares the logging category; its definition lies in another source file, and the
// activation handler below writes to it.
Q_DECLARE_LOGGING_CATEGORY(lcStart)

int main(int argc, char **argv)
{
    // Must come first: the fonts, icon and windows below need a living application object.
    QApplication app(argc, argv);
    ui::loadQtTranslations();
    ui::installQtServices();
    QApplication::setApplicationName(QStringLiteral("brenovia"));
    // The program ends through the exit service only; a relogin replaces the main window.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setApplicationTitle(QStringLiteral("ZVK Brenovia"));
    ui::useDialogFont();
    QApplication::setWindowIcon(QIcon(billing::LogoZvk(64)));
    // Relative paths in the settings are taken from the program folder.
    QDir::setCurrent(fs::programDir());
    // Unattended runs (tests of the whole program) answer boxes and shorten the splash;
    // ZVK_SPLASH_MS=0 shows none.
    ui::installUnattendedAnswers();
    // Stays false when the variable is unset or not a number, which tells that case from a real 0;
    // negative values are ignored too, leaving the duration unchanged.
    bool leida = false;
    const int ms = qEnvironmentVariableIntValue("ZVK_SPLASH_MS", &leida);
    if (leida && ms >= 0)
        billing::frmSplash::EstablecerDuracion(ms);

    // Lives on the stack of main, so it lasts until the event loop has ended.
    shell::SingleInstance instancia(QStringLiteral("brenovia"));
    // A false result ends this start with code 0 before any window is registered.
    if (!billing::ActivarInstanciaPrevia(instancia, nullptr))
        return 0;
    // The main window is looked up at each request, since a relogin may have replaced it.
    QObject::connect(&instancia, &shell::SingleInstance::activationRequested, &app, [] {
        qCInfo(lcStart, "activation requested by a second start");
        billing::TraerAlFrente(billing::MDIForm1::actual());
    });

    // Registration precedes the main window, so the names are known before the user can open
    // anything from it.
    billing::RegistrarShell();
    billing::RegistrarFacturacion();
    billing::RegistrarFacturas();
    billing::RegistrarRemesas();
    billing::RegistrarInformes();
    billing::RegistrarClientes();
    billing::RegistrarDatosFacturacion();
    billing::RegistrarExpedientes();

    billing::MostrarVentanaPrincipal();
    return app.exec();
}
