// Nubrisca, the remote assistance program.
#include "platform/ui/appfont.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/translations.h"
#include "platform/ui/windows/qtservices.h"
#include "platform/ui/windows/unattended.h"
#include "remote/arranque.h"
#include "remote/windows/frmnubrisca.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::loadQtTranslations();
    ui::installQtServices();
    QApplication::setApplicationName(QStringLiteral("nubrisca"));
    ui::setApplicationTitle(QStringLiteral("Nubrisca"));
    ui::useDialogFont();
    // Unattended runs (tests of the whole program) answer the message boxes.
    ui::installUnattendedAnswers();

    // The first argument is the program's own name, so the mode is chosen from what follows it.
    const nubrisca::Arranque modo = nubrisca::ElegirModo(app.arguments().mid(1));
    nubrisca::FrmNubrisca ventana(modo);
    ventana.show();
    // The click handler is called directly, after the window is shown and before app.exec() starts
    // the main event loop; events it leaves queued are handled once that loop runs.
    if (modo.conectarYa)
        ventana.Command1_Click();
    return app.exec();
}
