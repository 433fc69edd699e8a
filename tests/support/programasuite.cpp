/*
 * Starts a suite program with a prepared environment and gathers its output in `salida`. espera()
 * searches all that was gathered so far, so a text printed before the call is found at once.
 */
#include "tests/support/programasuite.h"

#include "tests/support/tempdir.h"

#include <QElapsedTimer>

namespace test {

ProgramaSuite::ProgramaSuite(const QString &programa, const QString &respuestas, const QString &carpeta)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zvk.*.info=true"));
    env.insert(QStringLiteral("ZVK_SPLASH_MS"), QStringLiteral("50"));
    env.insert(QStringLiteral("ZVK_MSGBOX_ANSWERS"), respuestas);
    if (!carpeta.isEmpty())
        env.insert(QStringLiteral("ZVK_PROGRAM_DIR"), carpeta);
    proceso.setProcessEnvironment(env);
    // Log lines on stderr and text on stdout arrive as one stream, which espera() can search.
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    proceso.start(suiteDir() + QLatin1Char('/') + programa, {});
}

ProgramaSuite::~ProgramaSuite()
{
    if (proceso.state() != QProcess::NotRunning) {
        proceso.kill();
        proceso.waitForFinished(5000);
    }
}

bool ProgramaSuite::espera(const QByteArray &texto, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !salida.contains(texto)) {
        proceso.waitForReadyRead(100);
        salida += proceso.readAll();
        if (proceso.state() == QProcess::NotRunning) {
            // Takes what the process wrote between the read above and its end, since the text may
            // be in its last lines.
            salida += proceso.readAll();
            break;
        }
    }
    return salida.contains(texto);
}

} // namespace test
