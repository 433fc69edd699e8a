/*
 * Drives the copy window once from its buttons: the folder and the success message are scripted
 * first, a click runs the copy, then the file on disk, the labels and the closing are checked.
 */
#include "billing/shell/windows/frm_proceso_copia_zip.h"
#include "tests/billing/shell/copiaseguridad_fixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace backuptest;

TEST_F(BackupCopy, WindowRunsTheCopyFromItsButtonAndReturnsToIdle)
{
    billing::frm_proceso_copia_zip window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Proceso de copia de seguridad"));
    EXPECT_TRUE(window.Label1->isVisible());
    EXPECT_FALSE(window.lbl_total->isVisible());

    // Both answers are queued before the click, because the copy runs inside it and asks for them
    // on the way.
    test::dialogs().folders.push_back(destination.path());
    test::messageBoxes().expect(success());
    QTest::mouseClick(window.command1, Qt::LeftButton);

    EXPECT_TRUE(QFile::exists(backup + "Tarvelo.mdb.LBF"));
    EXPECT_EQ(window.lbl_total->text(), backup + "Tarvelo.mdb.LBF"); // the last file written
    // The progress label has grown to the full width of the total label.
    EXPECT_EQ(window.lbl_progreso->width(), window.lbl_total->width());
    EXPECT_TRUE(window.Label1->isVisible());
    EXPECT_FALSE(window.Label5->isVisible());
    EXPECT_FALSE(window.lbl_total->isVisible());

    QTest::mouseClick(window.Command2, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
