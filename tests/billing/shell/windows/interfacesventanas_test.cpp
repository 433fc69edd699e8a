// The typed seams between windows: a window reached by its name through the interface it
// implements, and the logged failures when it is not loaded or does not implement it, from
// the registry and from the main window's commands.
#include "billing/shell/windows/interfacesventanas.h"
#include "tests/billing/shell/windows/programa.h"
#include "tests/support/avisos.h"

#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

using billing::Apertura;
using billing::VentanaClientes;
using billing::VentanaFacturasEmitidas;
using billing::VentanaListaFacturas;

// The warnings of the window registry's category logged while it lives.
struct AvisosDeVentanas : test::AvisosDeCategoria {
    // Only this category is collected, so a test can compare the whole list of lines with what it
    // expects.
    AvisosDeVentanas() : test::AvisosDeCategoria("zvk.windows") {}
};

// An issued-invoices window as its subsystem builds it.
class Facturas : public QDialog, public VentanaFacturasEmitidas {
public:
    // Each override adds its own name, so a test can tell which method was reached through the
    // interface pointer.
    QStringList llamadas;
    void filtro_por_seleccion() override { llamadas << QStringLiteral("filtro_por_seleccion"); }
    void quitar_filtro() override { llamadas << QStringLiteral("quitar_filtro"); }
};

class Seams : public test::ScriptedTest {
protected:
    void TearDown() override
    {
        // A window let go with deleteLater() is destroyed only when its DeferredDelete event is
        // handled, and a test has no running event loop to do that. Sending the events here
        // destroys such windows before the base class tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        test::ScriptedTest::TearDown();
    }
};

TEST_F(Seams, ALoadedWindowIsReachedThroughItsInterface)
{
    billing::RegistrarVentana(QStringLiteral("FrmFacturasEmitidas"), [](QWidget *) { return new Facturas; });
    AvisosDeVentanas avisos;
    // Runs the function registered above, which is why the cast to Facturas holds.
    auto *ventana = static_cast<Facturas *>(billing::CargarVentana(QStringLiteral("FrmFacturasEmitidas"), nullptr));
    auto *facturas = billing::VentanaComo<VentanaFacturasEmitidas>(QStringLiteral("FrmFacturasEmitidas"));
    // Facturas has two bases, so its QDialog part and its interface part lie at different
    // addresses. The cast takes the window to its interface part, and equality then shows that the
    // lookup gave this very object.
    ASSERT_EQ(facturas, static_cast<VentanaFacturasEmitidas *>(ventana));
    facturas->quitar_filtro();
    EXPECT_EQ(ventana->llamadas, QStringList{QStringLiteral("quitar_filtro")});
    EXPECT_TRUE(avisos.lineas.isEmpty()) << avisos.lineas.join(QLatin1Char('\n')).toStdString();
    // Built without a parent that would delete it.
    delete ventana;
}

// A null has two causes, each with its own warning: the window is registered but not loaded, or it
// is loaded but lacks the interface. Being registered is not enough, as the lookup does not build
// the window.
TEST_F(Seams, AWindowNotLoadedOrWithoutTheInterfaceIsALoggedNull)
{
    billing::RegistrarVentana(QStringLiteral("FrmClientes"), [](QWidget *) { return new QDialog; });
    billing::RegistrarVentana(QStringLiteral("FrmFacturasEmitidas"), [](QWidget *) { return new Facturas; });
    {
        // The block ends this collector before the windows are loaded, so the one created later
        // starts empty and holds only the two warnings that follow.
        AvisosDeVentanas avisos;
        EXPECT_EQ(billing::VentanaComo<VentanaClientes>(QStringLiteral("FrmClientes")), nullptr);
        EXPECT_EQ(avisos.lineas, QStringList{QStringLiteral(
                                     "warning: window FrmClientes is not loaded, wanted as billing::VentanaClientes")});
    }
    // No parent is given, so these pointers own the windows and destroy them at the end of the
    // test.
    std::unique_ptr<QWidget> clientes(billing::CargarVentana(QStringLiteral("FrmClientes"), nullptr));
    std::unique_ptr<QWidget> facturas(billing::CargarVentana(QStringLiteral("FrmFacturasEmitidas"), nullptr));
    AvisosDeVentanas avisos;
    EXPECT_EQ(billing::VentanaComo<VentanaClientes>(QStringLiteral("FrmClientes")), nullptr);
    // A window implementing one interface is not another's.
    EXPECT_EQ(billing::VentanaComo<VentanaListaFacturas>(QStringLiteral("FrmFacturasEmitidas")), nullptr);
    EXPECT_EQ(avisos.lineas,
              (QStringList{QStringLiteral("warning: window FrmClientes does not implement billing::VentanaClientes"),
                           QStringLiteral("warning: window FrmFacturasEmitidas does not implement "
                                          "billing::VentanaListaFacturas")}));
}

TEST_F(Seams, AWindowThatCannotTakeItsHandOffIsNotShown)
{
    int creadas = 0;
    // A QPointer becomes null when its object is deleted, so windows already destroyed can still
    // be asked about without touching freed memory.
    QList<QPointer<QWidget>> hechas;
    billing::RegistrarVentana(QStringLiteral("FrmListaFacturas"), [&](QWidget *) {
        ++creadas;
        hechas << new QDialog;
        return hechas.back().data();
    });
    // Modal builds the shared instance, SinEsperar finds it loaded and uses it again, and
    // NuevaSinEsperar builds one of its own: three passes, two windows.
    for (const Apertura modo : {Apertura::Modal, Apertura::SinEsperar, Apertura::NuevaSinEsperar}) {
        SCOPED_TRACE(int(modo));
        AvisosDeVentanas avisos;
        // Set by the function that hands data to the window. It takes a reference to the
        // interface, so it must not run when the window has none.
        bool preparada = false;
        // No modal window is scripted: one shown would fail the test.
        EXPECT_FALSE(billing::AbrirVentanaComo<VentanaListaFacturas>(
            QStringLiteral("FrmListaFacturas"), modo, nullptr, [&](VentanaListaFacturas &) { preparada = true; }));
        EXPECT_FALSE(preparada);
        EXPECT_EQ(avisos.lineas, QStringList{QStringLiteral("warning: window FrmListaFacturas does not implement "
                                                            "billing::VentanaListaFacturas")});
        for (const QPointer<QWidget> &w : hechas)
            EXPECT_TRUE(!w || !w->isVisible());
    }
    EXPECT_EQ(creadas, 2) << "the shared instance once, the new one each time";
    ASSERT_EQ(hechas.size(), 2);
    // The refusal does not unload the shared instance: it remains under its name, hidden, and the
    // test has to delete it at the end.
    EXPECT_EQ(hechas[0], billing::VentanaCargada(QStringLiteral("FrmListaFacturas")));
    EXPECT_TRUE(hechas[1].isNull()) << "the refused new instance is not left behind";
    delete hechas[0];
}

// With no function registered under the name there is no window to lack the interface, so the
// result is false without a warning. This needs the registry to be free of the FrmListaFacturas
// that the test above registers.
TEST_F(Seams, AWindowNotRegisteredIsNotPreparedAndNothingIsLogged)
{
    AvisosDeVentanas avisos;
    EXPECT_FALSE(billing::AbrirVentanaComo<VentanaListaFacturas>(QStringLiteral("FrmListaFacturas"), Apertura::Modal,
                                                                 nullptr, [](VentanaListaFacturas &) { ADD_FAILURE(); }));
    EXPECT_TRUE(avisos.lineas.isEmpty());
}

// The main window's commands into other windows when those cannot be reached.
class SeamsDelPrincipal : public test::Programa {
protected:
    billing::MDIForm1 *principal = nullptr;
    // The order matters: the plain dialogs are registered before the main window is shown, because
    // its activation already opens FrmClientes. The database and the login to use are also set
    // beforehand, since showing the main window depends on them.
    void SetUp() override
    {
        test::Programa::SetUp();
        // Windows that implement none of the interfaces.
        for (const char *v : {"FrmClientes", "FrmFacturasEmitidas", "FrmListaFacturas"}) {
            const QString nombre = QString::fromUtf8(v);
            // The name is captured by copy, as the function is called after this pass of the loop
            // has ended.
            billing::RegistrarVentana(nombre, [nombre](QWidget *) {
                auto *w = new QDialog;
                w->setObjectName(nombre);
                return w;
            });
        }
        baseConfigurada();
        test::alEntrar(QStringLiteral("Administrador"), test::kClaveAdministrador);
        principal = billing::MostrarVentanaPrincipal();
        ASSERT_NE(principal, nullptr);
    }
};

TEST_F(SeamsDelPrincipal, CommandsIntoWindowsThatCannotBeReachedDoNothingAndAreLogged)
{
    ASSERT_NE(billing::VentanaCargada(QStringLiteral("FrmClientes")), nullptr) << "opened at the activation";
    const QString sinClientes = QStringLiteral("warning: window FrmClientes does not implement billing::VentanaClientes");
    // Which warning is due depends on what is loaded. FrmClientes was opened at the activation and
    // lacks the interface; FrmFacturasEmitidas is only looked up, so it is reported as not loaded;
    // FrmListaFacturas is opened by its command and then refused.
    const struct {
        const char *entrada;
        QString aviso;
    } casos[] = {
        {"MnuEntregasRecibo", sinClientes},
        {"mnu_albaran_pendientes", sinClientes},
        {"Mnu_alba_todosclientes", sinClientes},
        {"mnu_entregas_todas", sinClientes},
        {"Mnu_ver_todos_los_Clientes", sinClientes},
        {"mnu_quitar_filtro",
         QStringLiteral("warning: window FrmFacturasEmitidas is not loaded, wanted as billing::VentanaFacturasEmitidas")},
        {"mnu_filtro_por_seleccion",
         QStringLiteral("warning: window FrmFacturasEmitidas is not loaded, wanted as billing::VentanaFacturasEmitidas")},
        {"mnuFacturasPendientesCobro",
         QStringLiteral("warning: window FrmListaFacturas does not implement billing::VentanaListaFacturas")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.entrada);
        // A new collector for each command, so that every one has to log exactly its own single
        // line.
        AvisosDeVentanas avisos;
        principal->entrada(QString::fromUtf8(c.entrada))->trigger();
        EXPECT_EQ(avisos.lineas, QStringList{c.aviso});
    }
    // The view choice itself still holds without the list to reload.
    EXPECT_FALSE(billing::VerSoloClientesEnAlta);
    // Left by Mnu_ver_todos_los_Clientes in the loop above: the choice is changed in the variable
    // and also stored as "N".
    EXPECT_EQ(leer(QStringLiteral("Facturación"), QStringLiteral("SoloClientesEnAlta")), QStringLiteral("N"));
    // The window can be asked directly because the refused command still left it loaded.
    EXPECT_FALSE(billing::VentanaCargada(QStringLiteral("FrmListaFacturas"))->isVisible())
        << "the pending-invoices list is not shown without its option";
}

} // namespace
