// Tosvari, the update service.
#include "platform/fs/programdir.h"
#include "platform/ui/appfont.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/translations.h"
#include "platform/ui/windows/qtservices.h"
#include "platform/ui/windows/unattended.h"
#include "updater/windows/frm_principal.h"
#include "updater/windows/iconostosvari.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::loadQtTranslations();
    ui::installQtServices();
    QApplication::setApplicationName(QStringLiteral("tosvari"));
    // The program ends through the exit service only: a hidden window in resident mode
    // must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setApplicationTitle(QStringLiteral("ZVK Update"));
    ui::useDialogFont();
    QApplication::setWindowIcon(updater::IconoTosvari(updater::kIconoPrograma));
    QDir::setCurrent(fs::programDir());
    ui::installUnattendedAnswers();

    updater::frm_Principal ventana;
    ventana.Servicio().Cargar(app.arguments().mid(1).join(QLatin1Char(' ')));
    return app.exec();
}
