#pragma once
// A program folder and clean program-wide values for the shell's tests: the main window's
// start-up runs in-process, with scripted boxes and a splash that closes at once.
#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "billing/shell/windows/frmcodigo.h"
#include "billing/shell/windows/frmopciones.h"
#include "billing/shell/windows/frmsplash.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/registroshell.h"
#include "billing/shell/windows/registroventanas.h"
#include "common/settingsfile.h"
#include "control/windows/velnod.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <ostream>

// Readable texts in the failures of the shell's tests.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace test {

class Programa : public ScriptedTest {
protected:
    TempProgramDir dir;
    QString ini = dir.file(QStringLiteral("ZVK.INI"));

    void SetUp() override
    {
        billing::Valores.reset();
        billing::RegistrarShell();
        billing::frmSplash::EstablecerDuracion(1);
        ui::setApplicationTitle(QStringLiteral("ZVK Brenovia"));
    }
    void TearDown() override
    {
        delete billing::MDIForm1::actual();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        billing::Valores.reset();
        ui::setApplicationTitle(QString()); // as before the program set it
        ScriptedTest::TearDown();
    }

    void ajuste(const QString &seccion, const QString &clave, const QString &valor)
    {
        ASSERT_TRUE(GrabarIni(ini, seccion, clave, valor));
    }
    // The installation's initial passwords in the settings, which a new database takes.
    void clavesIniciales()
    {
        ajuste(QStringLiteral("ModuloComprobacionBBDD"), QStringLiteral("PassAdministrador"), kClaveAdministrador);
        ajuste(QStringLiteral("ModuloComprobacionBBDD"), QStringLiteral("PassUsuario"), kClaveUsuario);
    }
    QString leer(const QString &seccion, const QString &clave)
    {
        return LeerIni(ini, seccion, clave, QStringLiteral("<none>"));
    }
    // A main database with the full schema for `ejercicio`, named in the settings (copied
    // from one made once per test program: the schema check takes a while).
    QString baseConfigurada(int ejercicio = 2026)
    {
        const QString ruta = dir.file(QStringLiteral("Tarvelo.mdb"));
        copiarBaseComprobada(ruta, ejercicio);
        GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), ruta);
        GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("Ejercicio"),
                  QString::number(ejercicio));
        return ruta;
    }
    QStringList lineasDelLog() const
    {
        return QString::fromUtf8(dir.read(QStringLiteral("BRENOVIA.LOG")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

// Types a name and a password into the next login dialog and presses Enter.
inline void alEntrar(const QString &nombre, const QString &clave)
{
    whenModal(QStringLiteral("FrmCodigo"), [=](QWidget *w) {
        auto *d = static_cast<billing::FrmCodigo *>(w);
        d->TxtNombre->clear();
        d->TxtPass->clear();
        QTest::keyClicks(d->TxtNombre, nombre);
        QTest::keyClicks(d->TxtPass, clave);
        QTest::keyClick(d->TxtPass, Qt::Key_Return);
    });
}

// Types `anio` as the working year into the next settings dialog ("Parámetros") and applies
// it, confirming the question.
inline void alCambiarEjercicio(const QString &anio)
{
    whenModal(QStringLiteral("frmOpciones"), [=](QWidget *w) {
        auto *d = static_cast<billing::frmOpciones *>(w);
        d->Velnod1[3]->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d->Velnod1[3], anio);
        messageBoxes().expect(
            QStringLiteral("Va a grabar nuevos parámetros que afectarán al comportamiento del programa"), ui::vbOK);
        QTest::mouseClick(d->cmdApply, Qt::LeftButton);
    });
}

// Cancels the next login dialog with Esc.
inline void alEntrarCancelar()
{
    whenModal(QStringLiteral("FrmCodigo"),
              [](QWidget *w) { QTest::keyClick(static_cast<billing::FrmCodigo *>(w)->TxtNombre, Qt::Key_Escape); });
}

} // namespace test
