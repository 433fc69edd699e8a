/*
 * Checks the about box: its texts and closing keys, which tool its information button starts, and
 * the message shown when none can be started. The fixture points PATH at a temporary program
 * folder, so that a tool is found there only after a test has written it. The settings file lies
 * in the same folder, and starts are read back from what the scripted shell recorded.
 */
#include "billing/shell/windows/frmacercade.h"

#include "common/settingsfile.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kNoDisponible = QStringLiteral("System Information Is Unavailable At This Time");

class AboutBox : public test::ScriptedTest {
protected:
    test::TempProgramDir program;
    // Read when the fixture is built, before SetUp replaces PATH, so that TearDown can put the
    // real value back for the tests that follow in the same process.
    QByteArray previousPath = qgetenv("PATH");

    void SetUp() override
    {
        ui::setApplicationTitle(QStringLiteral("ZVK Brenovia"));
        qputenv("PATH", program.path().toUtf8()); // no system information tool on PATH
    }
    void TearDown() override
    {
        qputenv("PATH", previousPath);
        test::ScriptedTest::TearDown();
    }
    // Writes a small script and adds the owner's execute bit, since a search for programs passes
    // over files that may not be run. A name with a folder in it, such as
    // herramientas/infosistema, is not found through PATH, which is not searched in depth.
    QString tool(const QString &name)
    {
        const QString path = program.write(name, "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
    void setTool(const QString &value)
    {
        GrabarIni(program.file(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"),
                  QStringLiteral("InformacionSistema"), value);
    }
};

TEST_F(AboutBox, ShowsTitleAndVersionAndClosesWithEnterOrEscape)
{
    // Each key gets its own box, because the key closes the one it is sent to.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        billing::FrmAcercaDe box;
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Acerca de ZVK Brenovia"));
        EXPECT_EQ(box.lblTitle->text(), QStringLiteral("ZVK Brenovia"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Versión \\d+\\.\\d+\\.\\d+$"))
                        .match(box.lblVersion->text()).hasMatch())
            << box.lblVersion->text().toStdString();
        EXPECT_EQ(box.cmdSysInfo->text(), QStringLiteral("&Información..."));
        bool closed = false;
        // Set before exec(), which blocks until the box is closed, so the key has to be sent from
        // inside it.
        test::whenModal([&](QWidget *w) {
            QTest::keyClick(w, key);
            closed = !w->isVisible();
        });
        box.exec();
        EXPECT_TRUE(closed);
    }
}

TEST_F(AboutBox, StartsTheToolOfTheSettingOrTheOneOnPath)
{
    billing::FrmAcercaDe box;
    const QString onPath = tool(QStringLiteral("hardinfo"));
    QTest::mouseClick(box.cmdSysInfo, Qt::LeftButton);
    ASSERT_EQ(test::shell().started.size(), 1u);
    EXPECT_EQ(test::shell().started[0].program, onPath);

    // hardinfo is still on PATH, so this shows that the setting comes first. The box was built
    // before the setting was written, which means the setting has to be read at the start of the
    // tool.
    const QString own = tool(QStringLiteral("herramientas/infosistema"));
    setTool(own);
    box.StartSysInfo();
    ASSERT_EQ(test::shell().started.size(), 2u);
    EXPECT_EQ(test::shell().started[1].program, own);
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

TEST_F(AboutBox, WithoutAToolOrWhenItDoesNotStartTheUserIsTold)
{
    billing::FrmAcercaDe box;
    test::messageBoxes().expect(kNoDisponible);
    box.StartSysInfo(); // nothing set, nothing on PATH

    tool(QStringLiteral("hardinfo"));
    setTool(program.file(QStringLiteral("falta/infosistema"))); // a setting that names no program
    test::messageBoxes().expect(kNoDisponible);
    box.StartSysInfo();

    // An empty setting counts as none, so the search reaches hardinfo; the shell then reports
    // failure, but the attempt is still recorded.
    setTool(QString());
    test::shell().result = false;
    test::messageBoxes().expect(kNoDisponible);
    box.StartSysInfo();

    for (const ui::MessageBoxRequest &r : test::messageBoxes().shown()) {
        EXPECT_EQ(r.title, QStringLiteral("ZVK Brenovia"));
        EXPECT_EQ(r.buttons, ui::vbOKOnly);
        EXPECT_EQ(r.icon, 0);
    }
    EXPECT_EQ(test::shell().started.size(), 1u); // only the tool found on PATH was tried
}

} // namespace
