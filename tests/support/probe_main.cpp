// Helper program for tests.
//   zvk_test_probe argv <file> [args...]   writes each argument on its own line (UTF-8, with
//                                          "\n" in an argument written as "\\n") into <file>,
//                                          which appears whole (written aside, then renamed)
//   zvk_test_probe single <program>        claims the single instance; prints "primary" or
//                                          "secondary", then "activated" on a hand-over
#include "platform/shell/singleinstance.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("argv")) {
        QFile f(args[2] + QStringLiteral(".part"));
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        for (int i = 3; i < args.size(); ++i) {
            QString a = args[i];
            a.replace(QLatin1Char('\n'), QLatin1String("\\n"));
            f.write(a.toUtf8() + '\n');
        }
        f.close();
        QFile::remove(args[2]);
        return f.rename(args[2]) ? 0 : 2;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("single")) {
        shell::SingleInstance instance(args[2]);
        if (!instance.claim()) {
            std::printf("secondary\n");
            return 0;
        }
        std::printf("primary\n");
        std::fflush(stdout);
        QObject::connect(&instance, &shell::SingleInstance::activationRequested, &app, [] {
            std::printf("activated\n");
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        return app.exec();
    }
    return 1;
}
