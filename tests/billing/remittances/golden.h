#pragma once
// The golden files of the remittance tests (golden/componer.sh composes them field by field
// from the record tables) and their comparison with a written file by cmp.
#include "tests/support/tempdir.h"

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace golden {

inline QString file(const QString &name)
{
    return test::sourceDir() + QStringLiteral("/tests/billing/remittances/golden/") + name;
}

// cmp of the two files; its report of the first differing byte on failure.
inline ::testing::AssertionResult sameBytes(const QString &written, const QString &goldenName)
{
    QProcess cmp;
    cmp.start(QStringLiteral("cmp"), {written, file(goldenName)});
    if (!cmp.waitForFinished(20000))
        return ::testing::AssertionFailure() << "cmp did not end";
    if (cmp.exitStatus() == QProcess::NormalExit && cmp.exitCode() == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << cmp.readAllStandardOutput().toStdString() << cmp.readAllStandardError().toStdString();
}

} // namespace golden
