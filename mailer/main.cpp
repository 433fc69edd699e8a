// Corvessa, the e-mail sender.
#include "mailer/accionesdocumentos.h"
#include "mailer/windows/frmprincipal.h"
#include "mailer/windows/registrocorreo.h"
#include "platform/fs/programdir.h"
#include "platform/ui/appfont.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/translations.h"
#include "platform/ui/windows/qtservices.h"
#include "platform/ui/windows/unattended.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    // The application object comes before the Qt set-up and the window, since Qt widgets cannot be
    // created without it.
    QApplication app(argc, argv);
    ui::loadQtTranslations();
    ui::installQtServices();
    QApplication::setApplicationName(QStringLiteral("corvessa"));
    ui::setApplicationTitle(QStringLiteral("Corvessa"));
    ui::useDialogFont();
    // Makes relative paths start at the program folder, wherever the program was launched from.
    QDir::setCurrent(fs::programDir());
    ui::installUnattendedAnswers();

    mailer::RegistrarAccionesDocumentos();
    mailer::RegistrarCorreo();
    frmPrincipal principal;
    // When loading the window fails, the program ends with code 0 and the event loop never starts.
    if (!principal.Form_Load())
        return 0;
    return app.exec();
}
