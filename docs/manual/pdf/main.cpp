// zvk_manual_pdf SOURCE.md PICTURES-FOLDER OUTPUT.pdf: the user manual as a PDF file.
#include "docs/manual/pdf/manualpdf.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Lays out text and pictures only: no screen is needed, nor wanted on a build machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "uso: zvk_manual_pdf FUENTE.md CARPETA-DE-IMAGENES SALIDA.pdf\n");
        return 2;
    }
    ManualPdf manual(args[1], args[2]);
    if (!manual.Escribir(args[3])) {
        std::fprintf(stderr, "zvk_manual_pdf: %s\n", qPrintable(manual.Fallo()));
        return 1;
    }
    return 0;
}
