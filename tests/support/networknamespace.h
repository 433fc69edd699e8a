#pragma once
// Runs the calling test in a network namespace of its own, with only its loopback up, so
// that it may listen on the fixed ports of a protocol while other tests of this machine run:
//
//   TEST(Programa, UsaSusPuertosFijos)
//   {
//       if (!test::inOwnNetworkNamespace())
//           return; // it ran (or was skipped) in the namespace, and its result is reported
//       ...          // here only inside the namespace
//   }
//
// The test executable is started again under `unshare` for that one test. Where namespaces
// are refused (no unshare, no ip, no user namespaces) the test is skipped with the reason.
#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <string>

namespace test {

inline bool inOwnNetworkNamespace()
{
    if (qEnvironmentVariableIsSet("ZVK_TEST_NETNS"))
        return true;
    const auto saltar = [](const std::string &motivo) { GTEST_SKIP() << motivo; };
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    QString ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
    if (ip.isEmpty())
        ip = QStandardPaths::findExecutable(QStringLiteral("ip"),
                                            {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (unshare.isEmpty() || ip.isEmpty()) {
        saltar("no unshare or ip on this machine");
        return false;
    }
    const QStringList enNamespace
        = {QStringLiteral("--net"), QStringLiteral("--map-root-user"), QStringLiteral("--")};
    QProcess prueba;
    prueba.start(unshare,
                 enNamespace
                     + QStringList{ip, QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"),
                                   QStringLiteral("up")});
    if (!prueba.waitForFinished(10000) || prueba.exitStatus() != QProcess::NormalExit || prueba.exitCode() != 0) {
        saltar("network namespaces are refused here: " + prueba.readAllStandardError().toStdString());
        return false;
    }
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filtro = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()));
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZVK_TEST_NETNS"), QStringLiteral("1"));
    hijo.setProcessEnvironment(env);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(unshare,
               enNamespace
                   + QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                 QStringLiteral("\"$0\" link set lo up && shift && exec \"$@\""), ip,
                                 QStringLiteral("-"), QCoreApplication::applicationFilePath(), filtro});
    const bool termino = hijo.waitForFinished(240000);
    if (!termino)
        hijo.kill();
    hijo.waitForFinished(5000);
    const QByteArray salida = hijo.readAll();
    if (!termino || hijo.exitStatus() != QProcess::NormalExit || hijo.exitCode() != 0)
        ADD_FAILURE() << "in its network namespace:\n" << salida.toStdString();
    else if (salida.contains("[  SKIPPED ]"))
        saltar(salida.toStdString());
    return false;
}

} // namespace test
