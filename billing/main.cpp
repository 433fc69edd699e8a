// Brenovia, the billing program.
#include "platform/shell/singleinstance.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMdiArea>

Q_LOGGING_CATEGORY(lcStart, "zvk.start")

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brenovia"));
    ui::setApplicationTitle(QStringLiteral("ZVK Brenovia"));

    shell::SingleInstance instance(QStringLiteral("brenovia"));
    if (!instance.claim())
        return 0;

    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("ZVK Brenovia"));
    frame.setCentralWidget(new QMdiArea(&frame));
    frame.resize(1024, 700);
    QObject::connect(&instance, &shell::SingleInstance::activationRequested, &frame, [&frame] {
        qCInfo(lcStart, "activation requested by a second start");
        if (frame.isMinimized())
            frame.showNormal();
        frame.raise();
        frame.activateWindow();
    });
    frame.show();
    return app.exec();
}
