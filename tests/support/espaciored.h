#pragma once
// A test child (child.h) run in namespaces of its own (unshare), for what a test cannot do in
// the machine's: listening on the fixed ports of the system (465, 21 ...) in a network
// namespace where only the loopback is up, or finding a folder read-only as the superuser,
// who writes everywhere else, through a read-only bind mount in a mount namespace.
//
//   ZVK_TEST_CHILD(envioPuerto465) { ... listen on 465, send, print what happened ...; return 0; }
//   QString motivo;
//   const auto fin = test::runChildInNetworkNamespace("envioPuerto465", {}, &salida, &motivo);
//   if (!fin) GTEST_SKIP() << motivo;
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace test {

// The child's exit code (-1 when it did not end in time or crashed), its standard output in
// *output; nothing, with the reason in *reason, when this machine refuses the namespace.
std::optional<int> runChildInNetworkNamespace(const QString &name, const QStringList &args, QByteArray *output,
                                              QString *reason, int timeoutMs = 30000);
// The same with `folder` mounted read-only for the child.
std::optional<int> runChildWithReadOnlyFolder(const QString &folder, const QString &name, const QStringList &args,
                                              QByteArray *output, QString *reason, int timeoutMs = 30000);
// The same with an empty disk of `kilobytes` mounted on `folder` for the child (what the
// folder held is not seen there, and what the child writes into it is gone afterwards).
std::optional<int> runChildWithSmallDisk(const QString &folder, int kilobytes, const QString &name,
                                         const QStringList &args, QByteArray *output, QString *reason,
                                         int timeoutMs = 30000);

} // namespace test
