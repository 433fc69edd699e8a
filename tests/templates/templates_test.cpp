// Every report template installed into the program folder follows the engine's schema,
// opens in the engine and is laid out in build/suite as it stands in the sources.
#include "platform/fs/paths.h"
#include "platform/report/error.h"
#include "platform/report/report.h"
#include "tests/platform/report/support.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Templates, EveryTemplateValidatesOpensAndIsInstalled)
{
    const QString folder = test::sourceDir() + QStringLiteral("/templates");
    const QStringList templates = fs::findFiles(folder, QStringLiteral("*.rpt"));
    if (templates.isEmpty())
        GTEST_SKIP() << "no templates yet";
    for (const QString &name : templates) {
        SCOPED_TRACE(name.toStdString());
        const QString source = QDir(folder).filePath(name);
        const rtest::Result r = rtest::run(QStringLiteral("xmllint"),
                                           {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                            rtest::schemaFile(), source});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_NO_THROW(report::Report::open(source));
        EXPECT_EQ(contents(QDir(test::suiteDir()).filePath(name)), contents(source));
    }
}

} // namespace
