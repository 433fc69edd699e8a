// zvk_manual_capturas FOLDER PROGRAM-FOLDER: the pictures of the manual, made from the
// program's own windows on a small demonstration office, without any screen.
#include "docs/manual/capturas/capturador.h"
#include "docs/manual/capturas/capturas.h"
#include "docs/manual/capturas/demostracion.h"

#include "billing/shell/version.h"
#include "platform/ui/appfont.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QIcon>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdio>

namespace {

// The program's own log lines and Qt's warnings are kept, and printed only when a picture
// could not be made.
QStringList gRegistro;
void guardarMensaje(QtMsgType, const QMessageLogContext &contexto, const QString &texto)
{
    gRegistro << (contexto.category && qstrcmp(contexto.category, "default") != 0
                      ? QString::fromLatin1(contexto.category) + QStringLiteral(": ") + texto
                      : texto);
}

} // namespace

int main(int argc, char **argv)
{
    // An offscreen screen of 1280 × 1024 at 96 DPI, whatever display the build has.
    QTemporaryFile pantalla;
    if (!pantalla.open())
        return 1;
    pantalla.write(R"({"screens": [{"name": "manual", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    pantalla.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(pantalla.fileName()));
    qunsetenv("ZVK_MSGBOX_ANSWERS");
    qInstallMessageHandler(guardarMensaje);

    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "uso: zvk_manual_capturas CARPETA-DE-IMAGENES CARPETA-DEL-PROGRAMA\n");
        return 2;
    }
    ui::loadQtTranslations();
    QApplication::setApplicationName(QStringLiteral("brenovia"));
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setApplicationTitle(QStringLiteral("ZVK Brenovia"));
    ui::useDialogFont();
    QApplication::setWindowIcon(QIcon(billing::LogoZvk(64)));

    Demostracion demo(args[2]);
    Capturador capturador(args[1], QDateTime(Demostracion::Hoy(), QTime(9, 30)));
    if (!demo.Preparar()) {
        std::fprintf(stderr, "zvk_manual_capturas: %s\n", qPrintable(demo.Fallo()));
        return 1;
    }
    int resultado = 1;
    QTimer::singleShot(0, &app, [&] {
        resultado = HacerCapturas(capturador, demo) ? 0 : 1;
        QCoreApplication::exit(resultado);
    });
    // A capture that hangs ends the build step instead of holding it.
    QTimer::singleShot(180000, &app, [&] {
        capturador.Fallo(QStringLiteral("las capturas no han terminado en tres minutos"));
        QCoreApplication::exit(1);
    });
    app.exec();
    if (!capturador.Fallos().isEmpty()) {
        for (const QString &f : capturador.Fallos())
            std::fprintf(stderr, "zvk_manual_capturas: %s\n", qPrintable(f));
        for (const QString &c : capturador.Cajas())
            std::fprintf(stderr, "  caja %s\n", qPrintable(c));
        for (const QString &r : gRegistro)
            std::fprintf(stderr, "  %s\n", qPrintable(r));
        return 1;
    }
    return resultado;
}
