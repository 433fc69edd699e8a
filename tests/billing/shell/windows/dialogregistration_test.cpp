/*
 * Opens three shell windows modally by name and checks that each appears under that name, closes
 * on Escape and no longer counts as loaded afterwards.
 */
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/registroshell.h"
#include "billing/shell/windows/registroventanas.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(DialogRegistration, SettingsBackupAndAboutOpenByNameModallyAndStartAfreshEachTime)
{
    test::TempProgramDir program;
    billing::RegistrarShell();
    for (const char *name : {"frmOpciones", "frm_proceso_copia_zip", "FrmAcercaDe"}) {
        SCOPED_TRACE(name);
        QString shown;
        test::whenModal([&](QWidget *w) {
            shown = w->objectName();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_TRUE(billing::AbrirVentana(QString::fromLatin1(name), billing::Apertura::Modal, nullptr));
        EXPECT_EQ(shown, QString::fromLatin1(name));
        // Deferred deletions otherwise wait for an event loop, so they are flushed here; without
        // this a window queued for deletion could still count as loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(billing::VentanaCargada(QString::fromLatin1(name)), nullptr);
    }
}

} // namespace
