/*
 * Runs version checks against a prepared list and download folder, then compares the rows, message
 * boxes, window state and log they leave. The usual path builds a product's list, puts it and the
 * local files in place, writes the settings, starts the program with a command line and only then
 * calls ComprobarVersiones. Expected boxes and their answers are scripted before that call,
 * because the check asks its question while it runs. In the expected rows, icon 1 is a listed
 * module absent from the folder, 2 one that differs, 3 one that matches and 4 a file the list does
 * not name.
 */
#include "tests/updater/productoprueba.h"
#include "tests/updater/tosvariprueba.h"
#include "updater/valoresactualizacion.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace updater;

namespace {

// The test framework builds a new object of this class for each test, so rows and recorded window
// state do not carry over. SoloDesactualizados, CodigoProducto and RutaDescarga are not members
// here; tests that read or set them do so after arrancar.
class Comprobacion : public test::ScriptedTest {
protected:
    // A list of three modules: NUEVO.DLL (not in the folder), IGUAL.DLL (the same there),
    // DISTINTO.DLL (another there), and in the folder VIEJO.DLL and VERSIONES.TXT besides.
    void carpetaTipica(const QString &codigo, bool soloDesactualizados, const QString &linea)
    {
        test::ProductoPrueba p(codigo);
        // The same 5000 bytes give the list its digest and size and later become the local file,
        // so IGUAL.DLL matches on both counts.
        const QByteArray igual(5000, 'i');
        p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("NUEVO.DLL"), test::ProductoPrueba::digesto("n"), 1));
        p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("IGUAL.DLL"), test::ProductoPrueba::digesto(igual), igual.size()));
        // "nuevo" and "viejo" are both 5 bytes long, so the size agrees and only the digest can
        // reveal that DISTINTO.DLL is outdated.
        p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("DISTINTO.DLL"), test::ProductoPrueba::digesto("nuevo"), 5));
        t.lista(p.lista());
        t.local(QStringLiteral("IGUAL.DLL"), igual);
        t.local(QStringLiteral("DISTINTO.DLL"), "viejo");
        t.local(QStringLiteral("VIEJO.DLL"), QByteArray(1536, 'v'));
        t.local(QStringLiteral("VERSIONES.TXT"), "notas");
        // The settings are written before arrancar, so the program finds them when it starts.
        t.ajustes(codigo, QStringLiteral("127.0.0.1"), QStringLiteral("U"), QStringLiteral("P"), soloDesactualizados);
        t.arrancar(linea);
    }
    // Turns each row into one string of name, icon number and check mark, such as "NUEVO.DLL 1 x".
    // One list comparison then covers content, order and number of rows together.
    QStringList filas() const
    {
        QStringList out;
        for (int i = 0; i < t.filas().Cantidad(); ++i) {
            const FilaModulo &f = t.filas().Fila(i);
            out << QStringLiteral("%1 %2 %3").arg(f.modulo).arg(f.icono).arg(f.marcada ? "x" : "-");
        }
        return out;
    }

    test::TosvariPrueba t;
};

TEST_F(Comprobacion, EveryStateItsIconAndCheck)
{
    carpetaTipica(QStringLiteral("OTRO"), false, QStringLiteral("OTRO"));
    // The 2 counts NUEVO.DLL and DISTINTO.DLL. The obsolete VIEJO.DLL is not pending, and
    // answering No keeps the check from going on to a download.
    test::messageBoxes().expect(QStringLiteral("Existen 2 módulos pendientes de actualizar\n¿Desea descargarlos ahora?"), ui::vbNo);
    t.trabajos->Comprobacion().ComprobarVersiones();
    // Listed modules come first, in list order, and files known only to the folder follow.
    // VERSIONES.TXT is in the folder too but gets no row.
    EXPECT_EQ(filas(), (QStringList{"NUEVO.DLL 1 x", "IGUAL.DLL 3 -", "DISTINTO.DLL 2 x", "VIEJO.DLL 4 -"}));
    const auto &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.title, QStringLiteral("Comprobación de actualizaciones"));
    EXPECT_EQ(caja.buttons, ui::vbYesNo);
    EXPECT_EQ(caja.icon, ui::vbInformation);
    // The obsolete file's row: its own date and size.
    const FilaModulo &viejo = t.filas().Fila(3);
    // 1536 / 1024 = 1.5, shown with two decimals and a decimal comma.
    EXPECT_EQ(viejo.tamano, QStringLiteral("1,50 KB"));
    // Padding to ten digits makes the text compare in the same order as the numbers: without it
    // "900" would come after "1536".
    EXPECT_EQ(viejo.claveBytes, QStringLiteral("0000001536"));
    EXPECT_EQ(viejo.informacion, QStringLiteral(" "));
    // Only the length is checked, as in dd/mm/yyyy, because the file is written during the test
    // and its date changes from run to run.
    EXPECT_EQ(viejo.fecha.size(), 10);
    // The end of a completed check.
    EXPECT_TRUE(t.ventana.descargarHabilitado);
    // Counts the rows shown, including the obsolete one, and not the three lines of the list.
    EXPECT_EQ(t.ventana.estado[2], QStringLiteral("4 registros"));
    EXPECT_EQ(t.filas().Seleccionada(), 0);
    EXPECT_FALSE(t.ventana.cancelarVisible);
    EXPECT_FALSE(t.ventana.barraVisible);
    // The folder holds IGUAL.DLL, DISTINTO.DLL, VIEJO.DLL and VERSIONES.TXT, which makes 4 + 1 =
    // 5.
    EXPECT_EQ(t.ventana.maximo, 5) << "four files and one";
    // Qt returns null here only when no override cursor is left on its stack, so each one set
    // during the check has been restored.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(t.ventana.estados3.contains(QStringLiteral("Comprobando versión del módulo IGUAL.DLL")));
    // The log line carries two digests after the name. For an up-to-date module they are equal, so
    // the same value is expected twice.
    EXPECT_TRUE(t.log().contains(QStringLiteral("|IGUAL.DLL ") + test::ProductoPrueba::digesto(QByteArray(5000, 'i')) + QLatin1Char(' ')
                                 + test::ProductoPrueba::digesto(QByteArray(5000, 'i'))));
    EXPECT_FALSE(QFile::exists(t.enDescarga(QStringLiteral("prueba.dat"))));
}

TEST_F(Comprobacion, NamesIgnoreCaseDigestsDoNot)
{
    test::ProductoPrueba p(QStringLiteral("OTRO"));
    p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("MODULO1.DLL"), test::ProductoPrueba::digesto("uno"), 3));
    // The digest is right except for its upper-case letters, so a comparison that ignored case
    // would wrongly give icon 3 here.
    p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("CAPS.DLL"), test::ProductoPrueba::digesto("dos").toUpper(), 3));
    t.lista(p.lista());
    t.local(QStringLiteral("Modulo1.dll"), "uno");
    t.local(QStringLiteral("caps.dll"), "dos");
    t.ajustes(QStringLiteral("OTRO"), QStringLiteral("127.0.0.1"), QStringLiteral("U"), QStringLiteral("P"));
    t.arrancar(QStringLiteral("OTRO"));
    // Only CAPS.DLL is pending. The wording keeps its plural even for a count of 1.
    test::messageBoxes().expect(QStringLiteral("Existen 1 módulos pendientes de actualizar\n¿Desea descargarlos ahora?"), ui::vbNo);
    t.trabajos->Comprobacion().ComprobarVersiones();
    // The rows show the list's spelling of the names, not the one found in the folder.
    EXPECT_EQ(filas(), (QStringList{"MODULO1.DLL 3 -", "CAPS.DLL 2 x"}));
}

TEST_F(Comprobacion, OnlyOutdatedLeavesTheUpToDateOut)
{
    carpetaTipica(QStringLiteral("OTRO"), true, QStringLiteral("OTRO"));
    // Confirms that the setting written by carpetaTipica was taken up at the start, so that the
    // shorter row list below has the right cause.
    EXPECT_TRUE(SoloDesactualizados);
    test::messageBoxes().answer(ui::vbNo);
    t.trabajos->Comprobacion().ComprobarVersiones();
    // Only the row with icon 3 disappears. The obsolete file is not up to date and keeps its row.
    EXPECT_EQ(filas(), (QStringList{"NUEVO.DLL 1 x", "DISTINTO.DLL 2 x", "VIEJO.DLL 4 -"}));
    EXPECT_EQ(t.ventana.estado[2], QStringLiteral("3 registros"));
}

TEST_F(Comprobacion, TheBillingProductAndTheVersionFilesShowNoObsoleteRows)
{
    // The folder is the same as in the first test; only the product code differs, and VIEJO.DLL
    // loses its row because of it.
    carpetaTipica(QStringLiteral("ZVKFACTURACION"), false, QStringLiteral("ZVKFACTURACION"));
    test::messageBoxes().answer(ui::vbNo);
    t.trabajos->Comprobacion().ComprobarVersiones();
    EXPECT_EQ(filas(), (QStringList{"NUEVO.DLL 1 x", "IGUAL.DLL 3 -", "DISTINTO.DLL 2 x"}));

    // For another product only the five version files stay out.
    for (const char *n : {"versiones.dat", "VERSIONES.SRV", "Versiones.md5", "VERSIONES.MD6"})
        t.local(QString::fromLatin1(n), "x");
    test::ProductoPrueba p(QStringLiteral("OTRO"));
    t.lista(p.lista());
    t.ajustes(QStringLiteral("OTRO"), QStringLiteral("127.0.0.1"), QStringLiteral("U"), QStringLiteral("P"));
    // The program is already running with the other product code, so the new one is set directly
    // instead of starting again.
    CodigoProducto = QStringLiteral("OTRO");
    // The new list names no modules, so nothing is pending. Obsolete files alone still count as an
    // application that is up to date.
    test::messageBoxes().expect(QStringLiteral("Su aplicación está al día."));
    t.trabajos->Comprobacion().ComprobarVersiones();
    // The files that were current or outdated before are now all obsolete, since no line of the
    // list names them.
    EXPECT_EQ(filas(), (QStringList{"DISTINTO.DLL 4 -", "IGUAL.DLL 4 -", "VIEJO.DLL 4 -"}));
    EXPECT_FALSE(t.ventana.descargarHabilitado);
}

TEST_F(Comprobacion, AnEmptyFolderAsksForTheWholeApplication)
{
    test::ProductoPrueba p(QStringLiteral("ZVKFACTURACION"));
    t.lista(p.lista());
    t.ajustes(QStringLiteral("ZVKFACTURACION"), QStringLiteral("127.0.0.1"), QStringLiteral("U"), QStringLiteral("P"));
    t.arrancar(QStringLiteral("ZVKFACTURACION"));
    // With an empty folder the question gives no count, and it is asked even though this list has
    // no modules at all.
    const QString pregunta = QStringLiteral("No existe ningún módulo en la carpeta de descarga. Se procederá con la descarga "
                                            "completa de la aplicación \n¿Desea descargarlos ahora?");
    test::messageBoxes().expect(pregunta, ui::vbNo);
    t.trabajos->Comprobacion().ComprobarVersiones();
    EXPECT_TRUE(t.ventana.descargarHabilitado);
    // This path ends with a full stop after the word, unlike the "4 registros" of an ordinary
    // check.
    EXPECT_EQ(t.ventana.estado[2], QStringLiteral("0 registros."));

    // Yes starts a download that has nothing to fetch, and completes.
    test::messageBoxes().expect(pregunta, ui::vbYes);
    test::messageBoxes().expect(QStringLiteral("La descarga de los módulos seleccionados se ha completado con éxito"));
    t.trabajos->Comprobacion().ComprobarVersiones();
    // A download that completes leaves the daily search active, even when it had nothing to fetch.
    EXPECT_TRUE(t.servicio->BusquedaDiariaActiva());

    // A missing download folder is made, and then empty.
    QDir(t.descarga()).removeRecursively();
    test::messageBoxes().expect(pregunta, ui::vbNo);
    t.trabajos->Comprobacion().ComprobarVersiones();
    EXPECT_TRUE(QFileInfo(t.descarga()).isDir());
}

TEST_F(Comprobacion, ResidentModeTellsThroughTheNotice)
{
    // The "|LIVE" after the product code starts the program in resident mode, where the result
    // goes to a notice and no question is asked.
    carpetaTipica(QStringLiteral("OTRO"), false, QStringLiteral("OTRO|LIVE"));
    t.trabajos->Comprobacion().ComprobarVersiones();
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    // An ASSERT is used because the lines below index the first notice, which would be out of
    // range if none had been given.
    ASSERT_EQ(t.ventana.avisos.size(), 1u);
    EXPECT_EQ(t.ventana.avisos[0].fondo, QColor(242, 39, 11));
    EXPECT_EQ(t.ventana.avisos[0].texto, QStringLiteral("Existen 2 módulos pendientes de actualizar"));
    EXPECT_TRUE(t.ventana.avisos[0].invitacion);
    EXPECT_EQ(t.bandeja.veces.back().icono, kIconoPendientes);
    EXPECT_EQ(filas(), (QStringList{"NUEVO.DLL 1 x", "IGUAL.DLL 3 -", "DISTINTO.DLL 2 x"})) << "no obsolete rows";

    // Up to date: the green notice only while the window is shown.
    test::ProductoPrueba p(QStringLiteral("OTRO"));
    // The list now names only IGUAL.DLL, which matches. DISTINTO.DLL and VIEJO.DLL stay in the
    // folder without making anything pending.
    p.anadirLinea(test::ProductoPrueba::linea(QStringLiteral("IGUAL.DLL"), test::ProductoPrueba::digesto(QByteArray(5000, 'i')), 5000));
    t.lista(p.lista());
    // Drops the notice of the first check, so that an empty list afterwards proves the second one
    // stayed quiet.
    t.ventana.avisos.clear();
    t.trabajos->Comprobacion().ComprobarVersiones();
    EXPECT_TRUE(t.ventana.avisos.empty()) << "hidden, nothing is said";
    t.ventana.visible = true;
    t.trabajos->Comprobacion().ComprobarVersiones();
    ASSERT_EQ(t.ventana.avisos.size(), 1u);
    EXPECT_EQ(t.ventana.avisos[0].fondo, QColor(0, 192, 0));
    EXPECT_EQ(t.ventana.avisos[0].texto, QStringLiteral("Su aplicación está al día"));
    EXPECT_FALSE(t.ventana.avisos[0].invitacion);
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

TEST_F(Comprobacion, ResidentEmptyFolderIsPendingToo)
{
    test::ProductoPrueba p(QStringLiteral("ZVKFACTURACION"));
    t.lista(p.lista());
    t.ajustes(QStringLiteral("ZVKFACTURACION"), QStringLiteral("127.0.0.1"), QStringLiteral("U"), QStringLiteral("P"));
    t.arrancar(QStringLiteral("ZVKFACTURACION|LIVE"));
    t.trabajos->Comprobacion().ComprobarVersiones();
    ASSERT_EQ(t.ventana.avisos.size(), 1u);
    // The sentence has no number here, unlike the "Existen 2 módulos" of a folder that holds
    // files.
    EXPECT_EQ(t.ventana.avisos[0].texto, QStringLiteral("Existen módulos pendientes de actualizar"));
    EXPECT_TRUE(t.ventana.avisos[0].invitacion);
}

TEST_F(Comprobacion, AFolderThatCannotBeReachedSaysSoAndRestoresTheWindow)
{
    test::ProductoPrueba p(QStringLiteral("ZVKFACTURACION"));
    t.lista(p.lista());
    // A plain file takes the place of a parent directory, so "bloqueo/sub/" can neither exist nor
    // be created, whatever the user's permissions.
    t.programa.write(QStringLiteral("bloqueo"), "un fichero");
    t.arrancar(QStringLiteral("ZVKFACTURACION"));
    RutaDescarga = t.programa.file(QStringLiteral("bloqueo/sub/"));
    test::messageBoxes().expect(QStringLiteral("No se puede acceder a la ruta de descarga. Compruebe que tiene permisos de "
                                               "acceso a la ruta especificada."));
    t.trabajos->Comprobacion().ComprobarVersiones();
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
    // The early exit must undo what the check began: the cancel button is hidden again and the
    // wait cursor removed.
    EXPECT_FALSE(t.ventana.cancelarVisible);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Comprobacion, AMissingOrDamagedListEndsTheCheck)
{
    t.arrancar(QStringLiteral("ZVKFACTURACION"));
    // No list has been written before this start, so the check ends before any file is compared.
    test::messageBoxes().expect(QStringLiteral("Fichero de versiones MD5 no localizado."));
    t.trabajos->Comprobacion().ComprobarVersiones();
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral(" Aviso"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbExclamation);
    EXPECT_EQ(t.ventana.estado[2], QStringLiteral("0 registros."));

    // This line alone is refused as damaged, whereas the list of a product without modules is
    // accepted in the tests above.
    t.lista("ZEVKORA, UPDATE VERSION 6 \r\n");
    const QString corrupto = QStringLiteral("El fichero de versiones está corrupto o no se ha podido descargar correctamente "
                                            "del servidor. Revise su conexión a internet");
    test::messageBoxes().expect(corrupto);
    t.trabajos->Comprobacion().ComprobarVersiones();
    EXPECT_FALSE(t.ventana.cancelarVisible);
}

TEST_F(Comprobacion, ResidentMissingListIsSilentButADamagedOneIsShown)
{
    t.arrancar(QStringLiteral("ZVKFACTURACION|LIVE"));
    t.trabajos->Comprobacion().ComprobarVersiones();
    // A missing list in resident mode opens no box. The damaged list below does open one, even in
    // the same mode.
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    t.lista("otra cosa\r\n");
    test::messageBoxes().expect(QStringLiteral("El fichero de versiones está corrupto o no se ha podido descargar correctamente "
                                               "del servidor. Revise su conexión a internet"));
    t.trabajos->Comprobacion().ComprobarVersiones();
}

} // namespace
