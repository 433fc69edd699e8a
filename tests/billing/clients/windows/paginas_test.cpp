// The frame's routing to the pages, through recording page objects in slots 1 to 9 and a
// recording part of the record page: loaders, the question on leaving a page, F9, the toolbar
// dispatch, the key table, entry actions and captions, the load's decision and the main
// window's popup entries.
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "billing/data/versionfila.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/keys.h"

#include <gtest/gtest.h>

namespace {

using billing::EstadoCarga;
namespace pc = billing::paginas_clientes;

QStringList gRegistro;

QString nombreEstado(EstadoCarga e)
{
    switch (e) {
    case EstadoCarga::ClienteNuevo: return QStringLiteral("nuevo");
    case EstadoCarga::ListaVacia: return QStringLiteral("vacía");
    case EstadoCarga::ClienteMostrado: return QStringLiteral("mostrado");
    }
    return {};
}

// A page that writes down what the frame asks of it. Its key row (numeric-pad plus) acts on
// the pages that say so; its toolbar is a widget of its page; page 3's loader leaves changes.
class PaginaGrabadora : public billing::PaginaCliente {
public:
    // Both widgets are children of the page's widget, which deletes them, so the raw pointers need
    // no cleanup here. The number in the object names keeps the nine pages' widgets apart.
    PaginaGrabadora(billing::AnfitrionClientes &ventana, QWidget *pagina, int n)
        : ventana_(ventana), n_(n), barra_(new QWidget(pagina)), campo_(new QLineEdit(pagina))
    {
        barra_->setObjectName(QStringLiteral("barra%1").arg(n));
        campo_->setObjectName(QStringLiteral("campo%1").arg(n));
        ventana.Twips().Colocar(campo_, 120, 1200, 2000, 285);
    }
    void Cargar() override
    {
        anotar(QStringLiteral("Cargar"));
        // The mark left here lets the reload test prove that the frame clears changes after the
        // loaders have run, not before.
        if (n_ == 3)
            ventana_.MarcarCambios(); // a loader whose fill runs its change handler
    }
    void AlEntrar() override { anotar(QStringLiteral("AlEntrar")); }
    // Saves as a page does: the mark cleared, unless the save is to fail.
    void Grabar() override
    {
        // Logged before the outcome is chosen, so a save that fails still counts as asked for.
        anotar(QStringLiteral("Grabar"));
        // The frame is expected to show this text followed by the code in brackets, "... por otro
        // usuario [5]".
        if (fallo == Fallo::Error)
            throw db::Error(5, QStringLiteral("La base de datos está bloqueada por otro usuario"));
        if (fallo == Fallo::Ninguno)
            ventana_.QuitarCambios();
    }
    // Rehusado returns normally with the mark still set, and since Grabar returns nothing, the
    // mark is what tells the frame the save did not happen. Error leaves by exception, also with
    // the mark set. Tests set this on a page between steps.
    enum class Fallo { Ninguno, Rehusado, Error } fallo = Fallo::Ninguno;
    void Nuevo() override { anotar(QStringLiteral("Nuevo")); }
    void Eliminar() override { anotar(QStringLiteral("Eliminar")); }
    QWidget *BarraPestana() override { return barra_; }
    void AlDecidirEstado(EstadoCarga e) override { anotar(QStringLiteral("estado ") + nombreEstado(e)); }
    std::vector<billing::FilaTecla> Teclas() override
    {
        // The returned bool says whether the key was used up: true stops it, false lets it go on
        // to the focused control. The entry is logged either way, so a test can tell a row that
        // ran from a row that acted.
        return {{ui::vbKeyAdd, [this] {
                     anotar(QStringLiteral("+"));
                     return n_ != 6; // page 6's row does not act: the key goes on to the field
                 }}};
    }
    QLineEdit *campo() const { return campo_; }

protected:
    // The number is filled in before the text, so a percent sign in the text would not be taken
    // for a place marker.
    void anotar(const QString &que) { gRegistro << QStringLiteral("%1.%2").arg(n_).arg(que); }

private:
    billing::AnfitrionClientes &ventana_;
    int n_;
    QWidget *barra_;
    QLineEdit *campo_;
};

// The page for slot 2, which also takes the delivery note filters. The flags are logged as 1 or 0,
// as in "2.Check3Alba=1".
class PaginaAlbaranes : public PaginaGrabadora, public billing::FiltrosAlbaranes {
public:
    using PaginaGrabadora::PaginaGrabadora;
    void setCheck3Alba(bool m) override { anotar(QStringLiteral("Check3Alba=%1").arg(m)); }
    void setCheck4Alba(bool m) override { anotar(QStringLiteral("Check4Alba=%1").arg(m)); }
};

class PaginaEntregas : public PaginaGrabadora, public billing::OpcionesEntregas {
public:
    using PaginaGrabadora::PaginaGrabadora;
    void setCheck7(bool m) override { anotar(QStringLiteral("Check7=%1").arg(m)); }
    void ImpresionRecibo() override { anotar(QStringLiteral("ImpresionRecibo")); }
};

// Not a page, so it has no number of its own and writes the 0 of the record page by hand; visto()
// then reads its entries like those of the pages.
class ComplementoGrabador : public billing::ComplementoFicha {
public:
    // The name from the row is logged too, so a test can see which record was read and not merely
    // that one was.
    void AlLeerCampos(const db::Row &cliente) override { gRegistro << QStringLiteral("0.AlLeerCampos ") + cliente.text("nombre"); }
    void AlDecidirEstado(EstadoCarga e) override { gRegistro << QStringLiteral("0.estado ") + nombreEstado(e); }
    void Cargar() override { gRegistro << QStringLiteral("0.Cargar"); }
};

class Paginas : public test::VentanaClientes {
protected:
    // Observing pointers by page number; the window owns the pages. An entry appears when the
    // factory registered in SetUp runs, so tests read the map only after abrir().
    std::map<int, PaginaGrabadora *> paginas;

    void SetUp() override
    {
        VentanaClientes::SetUp();
        gRegistro.clear();
        // Slot 0 is left out: the record page stays the real one and is watched through the
        // complement registered below.
        for (int i = 1; i < pc::Numero; ++i) {
            // The number is captured by value because the factory runs after this loop has moved
            // on. The pointer is declared with the common base so that the three kinds of page
            // share one return type.
            billing::RegistrarPaginaClientes(i, [this, i](billing::AnfitrionClientes &v, QWidget *pagina) {
                std::unique_ptr<PaginaGrabadora> p;
                if (i == pc::Albaranes)
                    p = std::make_unique<PaginaAlbaranes>(v, pagina, i);
                else if (i == pc::ACuenta)
                    p = std::make_unique<PaginaEntregas>(v, pagina, i);
                else
                    p = std::make_unique<PaginaGrabadora>(v, pagina, i);
                // Taken before the return, which hands the page over and leaves p empty.
                paginas[i] = p.get();
                return p;
            });
        }
        billing::RegistrarComplementoFicha(QStringLiteral("grabador"), [](billing::AnfitrionClientes &, QWidget *) {
            return std::make_unique<ComplementoGrabador>();
        });
    }
    // What the pages were asked, of one kind ("Cargar", "Grabar" ...), since the last call.
    QStringList visto(const QString &que)
    {
        QStringList r;
        for (const QString &s : std::exchange(gRegistro, {}))
            if (s.section(u'.', 1) == que)
                r << s.section(u'.', 0, 0);
        return r;
    }
    QStringList todo()
    {
        return std::exchange(gRegistro, {});
    }
    void pagina(int p)
    {
        v->SeleccionarPagina(p);
        // Lets events queued by the page change be handled before the caller checks anything.
        QCoreApplication::processEvents();
    }
};

TEST_F(Paginas, TheLoadersRunInTheFramesOrderTheRecordsLast)
{
    clientes(2);
    abrir();
    // Page 9 is missing from the order because its loader is not run, neither on opening nor when
    // another client is chosen.
    EXPECT_EQ(visto(QStringLiteral("Cargar")), (QStringList{"1", "6", "3", "4", "5", "2", "8", "7", "0"}));
    clic(2);
    EXPECT_EQ(visto(QStringLiteral("Cargar")), (QStringList{"1", "6", "3", "4", "5", "2", "8", "7", "0"}));
    // A new client loads no page.
    pulsar("AÑADIR");
    EXPECT_EQ(visto(QStringLiteral("Cargar")), QStringList());
}

TEST_F(Paginas, TheLoadTellsThePagesWhatItShowsAndClearsTheDeliveryNoteFilters)
{
    abrir();
    const QStringList alAbrir = todo();
    EXPECT_TRUE(alAbrir.contains(QStringLiteral("9.estado vacía")));
    EXPECT_TRUE(alAbrir.contains(QStringLiteral("0.estado vacía")));
    v->Form_Load();
    QStringList r = todo();
    // The filters are reset before anything else in the load, ahead of the states and the loaders.
    // The log was emptied just before, so these are the first two entries of this load alone.
    EXPECT_EQ(r.mid(0, 2), (QStringList{"2.Check3Alba=0", "2.Check4Alba=0"}));
    EXPECT_TRUE(r.contains(QStringLiteral("0.estado nuevo"))); // the empty list left a new record prepared
    pulsar("AÑADIR");
    r = todo();
    EXPECT_TRUE(r.contains(QStringLiteral("0.estado nuevo")));
    EXPECT_TRUE(r.contains(QStringLiteral("5.estado nuevo")));
    escribir(QStringLiteral("Primero"));
    tecla(Qt::Key_F9);
    r = todo();
    EXPECT_TRUE(r.contains(QStringLiteral("7.estado mostrado")));
    // The typed name comes back through the row read after the save, which shows that F9 stored it
    // and loaded the record again.
    EXPECT_TRUE(r.contains(QStringLiteral("0.AlLeerCampos Primero")));

    // A client deleted by someone else meanwhile: shown, then found gone.
    test::runTool(QStringLiteral("sqlite3"), {ruta, QStringLiteral("DELETE FROM CLIENTES")});
    v->Form_Load();
    r = todo();
    EXPECT_LT(r.indexOf(QStringLiteral("4.estado mostrado")), r.indexOf(QStringLiteral("4.estado nuevo")));
    // With the row gone the load stops short of the loaders, and the window ends as for a new
    // client: id 0, and field 0 showing 1 as the table is empty.
    EXPECT_FALSE(r.contains(QStringLiteral("4.Cargar")));
    EXPECT_EQ(v->IdClienteFicha(), 0);
    EXPECT_TRUE(v->FichaNueva());
    EXPECT_FALSE(v->StabClientes->isTabEnabled(pc::Honorarios));
    EXPECT_EQ(ficha().Texto(0), QStringLiteral("1"));
}

TEST_F(Paginas, LeavingAPageWithChangesAsksSaveForEveryPageButFive)
{
    clientes(2);
    abrir();
    for (int p = 0; p < pc::Numero; ++p) {
        pagina(p);
        v->MarcarCambios();
        todo();
        // No box is expected for page 5, where the change is dropped without a question.
        if (p != pc::Obligaciones)
            test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios realizados?"), ui::vbYes);
        // The target must differ from the page being left, or there would be no page change to
        // test.
        const int otra = p == pc::Facturas ? pc::Unidades : pc::Facturas;
        pagina(otra);
        // Pages 6 and 8 ask too, but a Yes reaches no save of theirs. Page 0 is saved by the real
        // record page, which does not write to this log.
        EXPECT_EQ(visto(QStringLiteral("Grabar")),
                  (QStringList{"1", "2", "3", "4", "7", "9"}.contains(QString::number(p)) ? QStringList{QString::number(p)}
                                                                                           : QStringList()))
            << p;
        // The mark goes even on pages 5, 6 and 8, where nothing was saved.
        EXPECT_FALSE(grabarActivo()) << p;
        EXPECT_EQ(v->Pasador->value(), otra);
    }
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().front();
    EXPECT_EQ(caja.buttons, ui::vbYesNo);
    EXPECT_EQ(caja.icon, ui::vbInformation);
    EXPECT_EQ(caja.title, QStringLiteral("ZVK Brenovia"));

    // No saves nothing; the record's own save ran for page 0 above.
    pagina(pc::Notas);
    v->MarcarCambios();
    test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios realizados?"), ui::vbNo);
    pagina(pc::Ficha);
    EXPECT_EQ(visto(QStringLiteral("Grabar")), QStringList());
}

TEST_F(Paginas, APageWhoseSaveFailsStaysShownWithItsMarkAndWhatItHolds)
{
    clientes(2);
    abrir();
    using Fallo = PaginaGrabadora::Fallo;
    for (const Fallo fallo : {Fallo::Rehusado, Fallo::Error}) {
        // On the second pass this page is still shown and still marked from the first, and
        // choosing it again is expected to ask nothing.
        pagina(pc::Albaranes);
        paginas[pc::Albaranes]->campo()->setText(QStringLiteral("sin grabar"));
        v->MarcarCambios();
        paginas[pc::Albaranes]->fallo = fallo;
        todo();
        test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios realizados?"), ui::vbYes);
        // Only the exception brings a second box; a refused save is expected to show none from the
        // frame.
        if (fallo == Fallo::Error)
            test::messageBoxes().expect(QStringLiteral("La base de datos está bloqueada por otro usuario [5]"));
        pagina(pc::Honorarios);
        // Nothing of the page change ran: no reset, no entry, the page and its mark as they were.
        EXPECT_EQ(todo(), QStringList{"2.Grabar"});
        EXPECT_EQ(v->PaginaActual(), pc::Albaranes);
        EXPECT_TRUE(grabarActivo());
        EXPECT_EQ(paginas[pc::Albaranes]->campo()->text(), QStringLiteral("sin grabar"));
        // Another client chosen in the list: the client shown stays, and its row in the list.
        test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios?"), ui::vbYes);
        if (fallo == Fallo::Error)
            test::messageBoxes().expect(QStringLiteral("La base de datos está bloqueada por otro usuario [5]"));
        // Choosing a client asks with a shorter text than changing page, but a failed save must
        // stop it in the same way, before any loader runs.
        clic(2);
        EXPECT_EQ(v->IdClienteFicha(), 1);
        EXPECT_EQ(v->lvClientes->selectedRow(), 1);
        EXPECT_EQ(v->PaginaActual(), pc::Albaranes);
        EXPECT_TRUE(grabarActivo());
        EXPECT_EQ(visto(QStringLiteral("Cargar")), QStringList());
    }
    // Once the save goes through, the page change goes on.
    paginas[pc::Albaranes]->fallo = Fallo::Ninguno;
    test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios realizados?"), ui::vbYes);
    pagina(pc::Honorarios);
    EXPECT_EQ(v->PaginaActual(), pc::Honorarios);
    EXPECT_FALSE(grabarActivo());
}

TEST_F(Paginas, F9SavesAsGrabarOnlyWhileItIsEnabledOnTheRecordAndPages2347And9)
{
    clientes(2);
    abrir();
    // Changed after the window has read client 1, so the copy it holds is out of date and page 0's
    // save below runs into the conflict.
    datos(QStringLiteral("UPDATE CLIENTES SET nombre = 'Cambiado fuera' WHERE IdCliente = 1"));
    for (int p = 0; p < pc::Numero; ++p) {
        pagina(p);
        enfocar(p == 0 ? ficha().txt[2] : paginas[p]->campo());
        tecla(Qt::Key_F9);
        // Without the mark F9 does nothing, even on the pages that can save.
        EXPECT_EQ(visto(QStringLiteral("Grabar")), QStringList()) << p;
        v->MarcarCambios();
        if (p == 0)
            test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
        tecla(Qt::Key_F9);
        // Page 0 is listed because F9 does save there, but its proof is the conflict box and the
        // untouched row, not the log.
        const bool graba = QStringList{"0", "2", "3", "4", "7", "9"}.contains(QString::number(p));
        EXPECT_EQ(visto(QStringLiteral("Grabar")),
                  graba && p != 0 ? QStringList{QString::number(p)} : QStringList())
            << p;
        if (p == 0) { // the record changed by another seat since it was read is not written over
            EXPECT_EQ(sqlite(QStringLiteral("SELECT nombre FROM CLIENTES WHERE IdCliente = 1")),
                      QStringLiteral("Cambiado fuera"));
            EXPECT_EQ(test::messageBoxes().shown().back().text, billing::TextoRegistroCambiado());
        }
        // Page 0's refused save and the pages where F9 does nothing are still marked here; the
        // next page change would otherwise ask its question.
        v->QuitarCambios();
    }
}

TEST_F(Paginas, TheToolbarRunsThePageShownsOperationsAsTheDispatchTableSays)
{
    clientes(2);
    abrir();
    // One row per page, each list holding the page number expected in the log or nothing. Pages 6
    // and 8 take no operation and page 9 only the save. Page 4 must come last: AÑADIR there starts
    // a new client and moves to the record page, the state checked after the loop.
    const struct {
        int pagina;
        QStringList anadir, eliminar, grabar;
    } casos[] = {
        {1, {"1"}, {"1"}, {"1"}}, {2, {"2"}, {"2"}, {"2"}}, {3, {"3"}, {"3"}, {"3"}}, {5, {"5"}, {"5"}, {"5"}},
        {6, {}, {}, {}},          {7, {"7"}, {"7"}, {"7"}}, {8, {}, {}, {}},          {9, {}, {}, {"9"}},
        {4, {}, {}, {"4"}},
    };
    for (const auto &c : casos) {
        pagina(c.pagina);
        todo();
        // Called directly and with no changes marked, so this checks the dispatch alone and not
        // whether the button is enabled.
        v->Toolbar1_ButtonClick(QStringLiteral("GRABAR"));
        EXPECT_EQ(visto(QStringLiteral("Grabar")), c.grabar) << c.pagina;
        if (c.pagina == pc::Notas) {
            // Pages 0 and 4 delete and add clients.
            test::messageBoxes().expect(
                QStringLiteral("¿Está seguro de querer eliminar el cliente seleccionado y todos su datos asociados."),
                ui::vbNo);
        }
        v->Toolbar1_ButtonClick(QStringLiteral("ELIMINAR"));
        EXPECT_EQ(visto(QStringLiteral("Eliminar")), c.eliminar) << c.pagina;
        v->Toolbar1_ButtonClick(QStringLiteral("AÑADIR"));
        EXPECT_EQ(visto(QStringLiteral("Nuevo")), c.anadir) << c.pagina;
    }
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Nuevo cliente"));
    EXPECT_TRUE(v->AltaEnCurso());
    EXPECT_EQ(v->PaginaActual(), pc::Ficha);
}

TEST_F(Paginas, APagesKeyRowsActWhileItShowsAndAKeyThatActedGoesNoFurther)
{
    clientes(2);
    abrir();
    // Page 3's row uses the key up and page 6's does not, so both log it but only page 6's field
    // receives the "+".
    for (int p : {3, 6}) {
        pagina(p);
        todo();
        enfocar(paginas[p]->campo());
        tecla(Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(visto(QStringLiteral("+")), QStringList{QString::number(p)});
        EXPECT_EQ(paginas[p]->campo()->text(), p == 6 ? QStringLiteral("+") : QString());
    }
    pagina(pc::Ficha);
    todo();
    enfocar(ficha().txt[1]);
    tecla(Qt::Key_Plus, Qt::KeypadModifier);
    // The pages still exist with their key rows, but none may act while the record page shows.
    EXPECT_EQ(visto(QStringLiteral("+")), QStringList());
}

TEST_F(Paginas, EnteringAPageShowsItsToolbarRunsItsEntryAndSetsTheCaption)
{
    // The blanks around the name tell the two captions apart: the pages show it as stored, the
    // record page trimmed.
    datos(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre) VALUES (3, '  Pepe  ');"));
    abrir();
    for (const billing::PaginaClientes &p : pc::Tabla()) {
        if (p.indice == pc::Ficha)
            continue;
        pagina(p.indice);
        EXPECT_EQ(visto(QStringLiteral("AlEntrar")), QStringList{QString::number(p.indice)});
        // Visibility is asked relative to the window, so the result does not depend on the window
        // itself being on screen.
        for (const auto &[n, pag] : paginas)
            EXPECT_EQ(pag->BarraPestana()->isVisibleTo(v), n == p.indice) << n;
        EXPECT_EQ(v->windowTitle(), p.prefijo + QStringLiteral("  Pepe  "));
    }
    pagina(pc::Ficha);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Ficha de Pepe"));
    for (const auto &[n, pag] : paginas)
        EXPECT_FALSE(pag->BarraPestana()->isVisibleTo(v)) << n;

    // While a new client is entered, the page change keeps the caption and enters nothing.
    pulsar("AÑADIR");
    todo();
    pagina(pc::Facturas);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Nuevo cliente"));
    EXPECT_EQ(visto(QStringLiteral("AlEntrar")), QStringList());
    EXPECT_FALSE(paginas[pc::Facturas]->BarraPestana()->isVisibleTo(v));
    // The hidden scroll bar follows the pages and chooses them.
    EXPECT_EQ(v->Pasador->value(), pc::Facturas);
    // The other direction: moving the bar must change the page.
    v->Pasador->setValue(pc::Unidades);
    EXPECT_EQ(v->PaginaActual(), pc::Unidades);
}

TEST_F(Paginas, EveryReloadEndsOnTheRecordWithNothingToSave)
{
    clientes(3);
    abrir();
    const std::vector<std::function<void()>> recargas = {
        [this] { clic(2); },
        [this] {
            enfocar(ficha().txt[2]);
            tecla(Qt::Key_PageDown);
        },
        [this] { pulsar("ANTERIOR"); },
        [this] { v->Toolbar1_ButtonClick(QStringLiteral("SIGUIENTE")); }, // the button is off after ANTERIOR
        [this] {
            enfocar(v->lvClientes);
            tecla(Qt::Key_Return);
        },
    };
    // Each step starts from the client the one before it left: the click shows 2, Page Down 3,
    // ANTERIOR 2, SIGUIENTE 3, and Return in the list loads the selected 3 again.
    const int ids[] = {2, 3, 2, 3, 3};
    for (size_t i = 0; i < recargas.size(); ++i) {
        // The moves between clients start from the record page; the others from page 3.
        pagina(i == 1 || i == 2 || i == 3 ? pc::Ficha : pc::ACuenta);
        recargas[i]();
        EXPECT_EQ(v->IdClienteFicha(), ids[i]) << i;
        EXPECT_EQ(v->PaginaActual(), pc::Ficha) << i;
        // Page 3's loader sets the mark on each of these loads, so this holds only if the frame
        // clears it afterwards.
        EXPECT_FALSE(grabarActivo()) << i;
        EXPECT_EQ(v->Pasador->value(), pc::Ficha) << i;
    }
    // That leftover mark must not raise the save question in any later step either.
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

TEST_F(Paginas, TheMainWindowsPopupEntriesReachThePagesThatOwnThem)
{
    clientes(1);
    abrir();
    todo();
    // Neither page is selected first, so the entries must reach pages 2 and 3 without their being
    // chosen.
    for (const char *n : {"Mnu_alba_todosclientes", "Mnu_alba_clienteseleccionado", "mnu_albaran_pendientes",
                          "Mnu_albaran_todos", "mnu_entregas_todas", "mnu_entregas_descontadas", "MnuEntregasRecibo"})
        billing::MDIForm1::actual()->entrada(QString::fromUtf8(n))->trigger();
    // The whole log is compared: each entry makes exactly one call, the paired entries setting the
    // same flag to 1 and then to 0.
    EXPECT_EQ(todo(), (QStringList{"2.Check3Alba=1", "2.Check3Alba=0", "2.Check4Alba=1", "2.Check4Alba=0",
                                   "3.Check7=1", "3.Check7=0", "3.ImpresionRecibo"}));
}

} // namespace
