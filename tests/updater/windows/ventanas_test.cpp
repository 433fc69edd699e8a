// The window check of the update service: the main window with a list of modules and its
// panels opened, the legend, the three notices and the settings window, each at its opening
// size and at its minimum size, its frame inside the screen and no text cut. Pictures go into
// the folder of ZVK_CAPTURAS when it is set.
#include "common/windows/panelxp.h"
#include "platform/ui/appfont.h"
#include "tests/support/revisionventanas.h"
#include "tests/updater/productoprueba.h"
#include "tests/updater/windows/ventanaprueba.h"
#include "updater/windows/frmconfiguracion.h"
#include "updater/windows/frmleyenda.h"
#include "updater/windows/frmmensaje.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace updater;

namespace {

class Ventanas : public test::ScriptedTest {
protected:
    void SetUp() override { ui::useDialogFont(); } // as the program does at its start

    test::VentanaPrueba t;
};

TEST_F(Ventanas, EveryWindowShowsItsTextsWhole)
{
    test::ProductoPrueba p(QStringLiteral("OTRO"));
    p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("NOMINAS.EXE"), test::ProductoPrueba::digesto("n"),
                                              31457280, QStringLiteral("01/06/2009"),
                                              QStringLiteral("Programa de nóminas y seguros sociales")));
    p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("MODELOS.DLL"), test::ProductoPrueba::digesto("x"), 1536,
                                              QStringLiteral("31/12/2008"), QStringLiteral("Modelos oficiales")));
    t.programa.write(QStringLiteral("versiones.md6"), p.lista());
    t.programa.write(QStringLiteral("descarga/MODELOS.DLL"), "viejo");
    t.ajustes(QStringLiteral("OTRO"), QStringLiteral("127.0.0.1"), QStringLiteral("U"), QStringLiteral("P"));
    frm_Principal &w = t.abrir(QStringLiteral("OTRO"));
    test::messageBoxes().answer(ui::vbNo);
    w.Trabajos().Comprobacion().ComprobarVersiones();
    w.PanelXP3()->Maximize();
    w.Trabajos().Estado().Lista.Seleccionar(1);
    test::RevisarAbiertaYMinima(&w, QStringLiteral("Tosvari"));

    w.Ejecutar(frm_Principal::kLeyenda);
    test::RevisarAbiertaYMinima(w.Leyenda(), QStringLiteral("Tosvari leyenda"));
    const struct {
        QColor fondo;
        const char *texto;
        bool invitacion;
    } avisos[] = {
        {QColor(242, 39, 11), "Existen 12 módulos pendientes de actualizar", true},
        {QColor(0, 192, 0), "Su aplicación está al día", false},
        {QColor(225, 231, 22),
         "Hace mas de 10 días que no se ha conectado con el servidor\r\nVerifique la configuración e intentelo mas tarde",
         false},
    };
    for (const auto &a : avisos) {
        w.MostrarAviso(a.fondo, QString::fromUtf8(a.texto), a.invitacion);
        test::RevisarAbiertaYMinima(w.Mensaje(), QStringLiteral("Tosvari aviso ") + QString::fromUtf8(a.texto).left(12));
    }
    frmConfiguracion configuracion(&w);
    configuracion.show();
    test::RevisarAbiertaYMinima(&configuracion, QStringLiteral("Tosvari configuración"));
}

} // namespace
