// Pictures of the main window and of the three notices, for looking at by eye: written into
// the folder named by ZVK_CAPTURAS (run under Xvfb), skipped without it.
#include "common/windows/panelxp.h"
#include "platform/ui/appfont.h"
#include "tests/updater/productoprueba.h"
#include "tests/updater/windows/ventanaprueba.h"
#include "updater/windows/frmconfiguracion.h"
#include "updater/windows/frmleyenda.h"
#include "updater/windows/frmmensaje.h"

#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace updater;

namespace {

// The members are built before SetUp runs, so the window's surroundings in t exist even when the
// test is then skipped.
class Capturas : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        carpeta_ = qEnvironmentVariable("ZVK_CAPTURAS");
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so nothing below it
        // may be needed by a skipped test.
        if (carpeta_.isEmpty())
            GTEST_SKIP() << "ZVK_CAPTURAS names no folder for the pictures";
        QDir().mkpath(carpeta_);
        ui::useDialogFont();
    }
    void guardar(QWidget *w, const QString &nombre)
    {
        // Runs the event loop for 200 ms, so that pending layout and painting are done before the
        // window is grabbed.
        QTest::qWait(200);
        // A picture that cannot be saved is reported without ending the test, so the remaining
        // ones are still taken.
        EXPECT_TRUE(w->grab().save(QDir(carpeta_).filePath(nombre))) << nombre.toStdString();
    }

    QString carpeta_;
    test::VentanaPrueba t;
};

TEST_F(Capturas, TheMainWindowWithAListAndTheNotices)
{
    test::ProductoPrueba p(QStringLiteral("OTRO"));
    const QByteArray igual(20000, 'i');
    // The list and the local files below give rows in different states: NOMINAS.EXE has no local
    // copy, IGUAL.DLL matches its digest and size, and MODELOS.DLL holds "viejo", which matches
    // neither. ANTIGUO.DLL is in the folder but not in the list.
    p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("NOMINAS.EXE"), test::ProductoPrueba::digesto("n"), 3145728,
                                              QStringLiteral("01/06/2009"), QStringLiteral("Programa de nóminas")));
    p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("IGUAL.DLL"), test::ProductoPrueba::digesto(igual), igual.size(),
                                              QStringLiteral("15/01/2007"), QStringLiteral("Cálculo de retenciones")));
    p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("MODELOS.DLL"), test::ProductoPrueba::digesto("x"), 1536,
                                              QStringLiteral("31/12/2008"), QStringLiteral("Modelos oficiales")));
    t.programa.write(QStringLiteral("versiones.md6"), p.lista());
    t.programa.write(QStringLiteral("descarga/IGUAL.DLL"), igual);
    t.programa.write(QStringLiteral("descarga/MODELOS.DLL"), "viejo");
    t.programa.write(QStringLiteral("descarga/ANTIGUO.DLL"), "obsoleto");
    t.ajustes(QStringLiteral("OTRO"), QStringLiteral("127.0.0.1"), QStringLiteral("U"), QStringLiteral("P"));
    frm_Principal &w = t.abrir(QStringLiteral("OTRO"));
    // Queued before the check, because a box opened during it needs its answer ready.
    test::messageBoxes().answer(ui::vbNo);
    w.Trabajos().Comprobacion().ComprobarVersiones();
    w.PanelXP3()->Maximize();
    w.Trabajos().Estado().Lista.Seleccionar(2);
    w.Trabajos().Descarga().InformaAlDetalle();
    guardar(&w, QStringLiteral("principal.png"));
    w.Ejecutar(frm_Principal::kLeyenda);
    guardar(w.Leyenda(), QStringLiteral("leyenda.png"));

    struct Aviso {
        QColor fondo;
        const char *texto;
        bool invitacion;
        const char *fichero;
    };
    const Aviso avisos[] = {
        {QColor(242, 39, 11), "Existen 2 módulos pendientes de actualizar", true, "aviso-pendientes.png"},
        {QColor(0, 192, 0), "Su aplicación está al día", false, "aviso-al-dia.png"},
        {QColor(225, 231, 22),
         "Hace mas de 10 días que no se ha conectado con el servidor\r\nVerifique la configuración e intentelo mas tarde",
         false, "aviso-diez-dias.png"},
    };
    for (const Aviso &a : avisos) {
        // The texts hold accented letters and are read as UTF-8. Mensaje() is asked for after each
        // call, so that each picture shows the notice just raised.
        w.MostrarAviso(a.fondo, QString::fromUtf8(a.texto), a.invitacion);
        guardar(w.Mensaje(), QString::fromLatin1(a.fichero));
    }
    // Lives on the stack although it has a parent: it is destroyed at the end of the test body,
    // before t and its main window, and so leaves the parent's children before the parent could
    // delete it.
    frmConfiguracion configuracion(&w);
    configuracion.show();
    guardar(&configuracion, QStringLiteral("configuracion.png"));
}

} // namespace
