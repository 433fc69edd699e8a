#pragma once
// A program of build/suite as a real process: offscreen, its log categories on, a short
// splash, its message boxes written to its output and answered with `respuestas` (the words
// of ZVK_MSGBOX_ANSWERS, "aceptar,si"), on the program folder `carpeta` when one is given
// (else the one ZVK_PROGRAM_DIR names). Killed when the object goes.
//
//   test::ProgramaSuite b(QStringLiteral("brenovia"), QStringLiteral("aceptar"), carpeta);
//   ASSERT_TRUE(b.espera("zvk.start: login")) << b.salida.constData();
#include <QByteArray>
#include <QProcess>
#include <QString>

namespace test {

class ProgramaSuite {
public:
    ProgramaSuite(const QString &programa, const QString &respuestas, const QString &carpeta = {});
    ~ProgramaSuite();
    ProgramaSuite(const ProgramaSuite &) = delete;
    ProgramaSuite &operator=(const ProgramaSuite &) = delete;

    // Waits until the output holds `texto`; false when the program ended first or `ms` ran out.
    bool espera(const QByteArray &texto, int ms = 30000);

    QProcess proceso;
    QByteArray salida;
};

} // namespace test
