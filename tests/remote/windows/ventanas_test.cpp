// The window check of the remote assistance program: its one window, in both modes, on every
// page, its frame inside the screen and no text cut (it has a fixed size, so its opening size is
// its minimum). Pictures go into the folder of ZVK_CAPTURAS when it is set.
#include "platform/ui/appfont.h"
#include "remote/windows/frmnubrisca.h"
#include "tests/support/revisionventanas.h"
#include "tests/support/scripted.h"

#include <QTemporaryDir>
#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace nubrisca;

namespace {

class Ventanas : public test::ScriptedTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", datos.path().toUtf8());
        ui::useDialogFont(); // as the program does at its start
    }
    QTemporaryDir datos;
};

TEST_P(Ventanas, TheWindowShowsEveryTextWhole)
{
    const bool tecnico = GetParam();
    AjustesNubrisca ajustes;
    ajustes.direccionAyuda = QStringLiteral("asistencia.despacho.example");
    ajustes.direccionFicheros = QStringLiteral("ficheros.despacho.example");
    FrmNubrisca v(Arranque{tecnico, false}, {}, ajustes);
    v.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.minimumSize(), v.maximumSize());
    test::RevisarVentana(&v, tecnico ? QStringLiteral("Nubrisca técnico") : QStringLiteral("Nubrisca cliente"));
}

INSTANTIATE_TEST_SUITE_P(Modos, Ventanas, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "Tecnico" : "Cliente"; });

} // namespace
