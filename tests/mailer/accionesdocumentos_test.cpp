// The actions on listed documents over a real folder: deleting, viewing, the selection rules
// and marking by hand, whose names are the documents' state, also in a read-only folder.
#include "mailer/accionesdocumentos.h"
#include "mailer/arranquecorvessa.h"
#include "mailer/registroacciones.h"
#include "mailer/valorescorvessa.h"
#include "tests/mailer/ventanaprueba.h"
#include "tests/support/child.h"
#include "tests/support/espaciored.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/scripted.h"

#include <QDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace mailer;

namespace {

// Runs the mailer's document actions against a temporary installation with three clients and one
// PDF each, then compares the files on disk with the rows, icons and check marks of a test window.
// The window lists what AbrirOrigen has opened, so the fixture fills the installation first.
// Message box answers are queued before the action that asks for them. The read-only case runs in
// a child process whose printed output the parent examines.
const QString kCarpeta = QStringLiteral("Datos/FacturasPorEmail/2024/");

// Three clients, one document each; 124 has an address of blanks.
void preparar(test::InstalacionCorreo &inst)
{
    db::Database bd = inst.baseFacturacion();
    inst.cliente(bd, 123, QStringLiteral("Norte"), {{QStringLiteral("n@norte.es"), 1}});
    inst.cliente(bd, 124, QStringLiteral("Este"), {{QStringLiteral("   "), 1}});
    inst.cliente(bd, 125, QStringLiteral("Oeste"), {{QStringLiteral("o@oeste.es"), 1}});
    inst.documento(kCarpeta + QStringLiteral("000123_20240110_000001_P.PDF"));
    // This document is already sent and its client has only a blank address, so the EMAIL and
    // PENDIENTE rules both pass over the second row, each for its own reason.
    inst.documento(kCarpeta + QStringLiteral("000124_20240120_000002_P.ENVIADO.PDF"));
    inst.documento(kCarpeta + QStringLiteral("000125_20240130_000003_P.PDF"));
}

QStringList nombres(const test::InstalacionCorreo &inst)
{
    // Sorted by name, so lists taken before and after an action can be compared directly. It reads
    // the disk and not the window, which could show something else.
    return QDir(inst.dir.file(kCarpeta)).entryList(QDir::Files, QDir::Name);
}

QString marcas(const VentanaPrueba &v)
{
    QString r;
    // One character for each row in list order: x-x means that the first and third are checked.
    for (const VentanaPrueba::Fila &f : v.lista)
        r += f.marcada ? QLatin1Char('x') : QLatin1Char('-');
    return r;
}

class Acciones : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        preparar(inst);
        // Comes after the files and clients are in place. If it fails, the test body is skipped.
        ASSERT_TRUE(AbrirOrigen());
    }
    test::InstalacionCorreo inst;
};

TEST_F(Acciones, DeletingAsksThenDeletesTheCheckedFilesAndRefills)
{
    const QString pregunta = QStringLiteral("¿Desea eliminar los elementos marcados con el check?");
    VentanaPrueba v;
    v.marcarNombres({"000001", "000003"});
    test::messageBoxes().expect(pregunta, ui::vbNo);
    EliminarDocumentos(v);
    EXPECT_EQ(nombres(inst).size(), 3);
    // The one refill counted here was made when the window was built.
    EXPECT_EQ(v.refrescos, 1) << "No: not even a refill";

    test::messageBoxes().expect(pregunta, ui::vbYes);
    EliminarDocumentos(v);
    EXPECT_EQ(nombres(inst), QStringList{"000124_20240120_000002_P.ENVIADO.PDF"});
    ASSERT_EQ(v.filas(), 1);
    // Row numbers passed to the window's methods start at 1, while its list is indexed from 0. The
    // client code is shown with five digits and the name in capitals.
    EXPECT_EQ(v.texto(1), QStringLiteral("00124 ESTE"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);

    VentanaPrueba vacia;
    // The remaining document is from January, so filtering on May leaves the list empty.
    vacia.filtro.mes = 5;
    vacia.refrescar();
    EliminarDocumentos(vacia); // asks nothing, only refills
    // One refill from building the window, one from the call above and one from the action itself.
    EXPECT_EQ(vacia.refrescos, 3);
}

TEST_F(Acciones, SelectionRulesSetTheCheckMarks)
{
    VentanaPrueba v;
    v.lista[1].marcada = true;
    struct Caso {
        const char *palabra, *normalizada, *marcas;
    };
    // The cases share one window and each starts from the marks the last one left: INVERTIR turns
    // --- into xxx and, run again, back into ---. An unknown word leaves the x-x of the case
    // before it.
    const Caso casos[] = {
        {"  todo ", "TODO", "xxx"}, {"Nada", "NADA", "---"},      {"INVERTIR", "INVERTIR", "xxx"},
        {"invertir", "INVERTIR", "---"}, {"EMAIL", "EMAIL", "x-x"}, {"PENDIENTE", "PENDIENTE", "x-x"},
        {"otra", "OTRA", "x-x"},
    };
    v.lista[0].marcada = false;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.palabra);
        QString texto = QString::fromUtf8(c.palabra);
        // The word is passed by reference and comes back trimmed and in capitals, even when no
        // rule knows it.
        Seleccionar(v, texto);
        EXPECT_EQ(texto, QString::fromUtf8(c.normalizada));
        EXPECT_EQ(marcas(v), QString::fromUtf8(c.marcas));
        EXPECT_EQ(v.seleccionados, QStringLiteral("documentos selecionados: ") + QString::number(marcas(v).count(QLatin1Char('x'))));
    }
    // "PENDIENTE" after a run that sent the first document.
    v.setIcono(1, 2);
    QString pendiente = QStringLiteral("PENDIENTE");
    Seleccionar(v, pendiente);
    EXPECT_EQ(marcas(v), QStringLiteral("--x"));

    VentanaPrueba vacia(false);
    QString todo = QStringLiteral("TODO");
    Seleccionar(vacia, todo);
    EXPECT_EQ(vacia.seleccionados, QStringLiteral("documentos selecionados: 0"));
}

TEST_F(Acciones, MarkingRenamesTheDocumentAsTheNameTableSays)
{
    struct Caso {
        const char *marca, *antes, *despues;
        int icono;
    };
    const QString s = QStringLiteral("000123_20240110_000001");
    // A chain: each name before is the name after of the previous case. ENVIADO puts .ENVIADO in
    // front of the extension. The PENDIENTE results match cutting the last five characters and
    // adding _P.pdf: ENVIADO.PDF loses O.PDF and becomes ENVIAD_P.pdf, which in turn loses P.pdf
    // and becomes ENVIAD__P.pdf. An unknown word renames nothing.
    const Caso casos[] = {
        {"ENVIADO", "_P.PDF", "_P.ENVIADO.PDF", 2},
        {"ENVIADO", "_P.ENVIADO.PDF", "_P.ENVIADO.ENVIADO.PDF", 2},
        {"PENDIENTE", "_P.ENVIADO.ENVIADO.PDF", "_P.ENVIADO.ENVIAD_P.pdf", 1},
        {"PENDIENTE", "_P.ENVIADO.ENVIAD_P.pdf", "_P.ENVIADO.ENVIAD__P.pdf", 1},
        {"OTRA", "_P.ENVIADO.ENVIAD__P.pdf", "_P.ENVIADO.ENVIAD__P.pdf", 1},
    };
    VentanaPrueba v;
    // The selected row decides which document is marked; the check mark is set only to see that it
    // survives the renaming.
    v.seleccionada = 1;
    v.lista[0].marcada = true;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.antes);
        // Stops at the first broken link, because the later cases build on this name.
        ASSERT_EQ(QFileInfo(v.ruta(1)).fileName(), s + QString::fromUtf8(c.antes));
        QString marca = QString::fromUtf8(c.marca);
        MarcarDocumento(v, marca);
        EXPECT_EQ(QFileInfo(v.ruta(1)).fileName(), s + QString::fromUtf8(c.despues));
        EXPECT_TRUE(QFileInfo::exists(v.ruta(1)));
        EXPECT_EQ(v.icono(1), c.icono);
        EXPECT_TRUE(v.marcada(1)) << "the row keeps its place and mark";
        EXPECT_EQ(nombres(inst).size(), 3) << "one file, under one name";
    }
    v.refrescar();
    // The name still contains .ENVIADO in the middle, yet the document counts as pending, so
    // merely containing that word does not make it sent.
    EXPECT_EQ(v.icono(1), 1) << "the state stays after a refill";
    EXPECT_FALSE(QFileInfo::exists(inst.dir.file(QStringLiteral("TMP.PDF"))));

    // A name already taken is refused; nothing changes.
    inst.documento(kCarpeta + QStringLiteral("000125_20240130_000003_P.ENVIADO.PDF"));
    v.refrescar();
    // With the added file there are four rows. Its name ends in _P.ENVIADO.PDF and sorts before
    // _P.PDF, which moves the pending document from row 3 to row 4.
    v.seleccionada = 4;
    ASSERT_TRUE(v.ruta(4).endsWith(QLatin1String("000003_P.PDF")));
    test::messageBoxes().expect(QStringLiteral("No se ha podido marcar el documento 000125_20240130_000003_P.PDF: ya existe un "
                                               "documento con el nombre 000125_20240130_000003_P.ENVIADO.PDF"));
    QString enviado = QStringLiteral("ENVIADO");
    MarcarDocumento(v, enviado);
    EXPECT_TRUE(v.ruta(4).endsWith(QLatin1String("000003_P.PDF")));
    EXPECT_EQ(v.icono(4), 1);
    EXPECT_EQ(nombres(inst).size(), 4);

    VentanaPrueba ninguna;
    // Zero means that no row is selected, and the action must then leave the folder alone.
    ninguna.seleccionada = 0;
    MarcarDocumento(ninguna, enviado);
    EXPECT_EQ(nombres(inst).size(), 4);
}

TEST_F(Acciones, ViewingOpensTheSelectedDocument)
{
    VentanaPrueba v;
    v.seleccionada = 3;
    VerDocumento(v);
    ASSERT_EQ(test::shell().opened.size(), 1u);
    EXPECT_EQ(test::shell().opened[0], QUrl::fromLocalFile(v.ruta(3)));
    v.seleccionada = 0;
    VerDocumento(v);
    // Still the one opening from before: without a selection nothing is handed to the shell.
    EXPECT_EQ(test::shell().opened.size(), 1u);
}

TEST_F(Acciones, TheRegistryOffersTheActionsByName)
{
    RegistrarAccionesDocumentos();
    // The argument is part of the registered name, so each selection word and each mark is an
    // action of its own. A name that was not registered gives a null pointer.
    for (const char *n : {"MandarCorreos", "EliminarDocumentos", "VerDocumento", "Seleccionar TODO", "Seleccionar NADA",
                          "Seleccionar INVERTIR", "Seleccionar EMAIL", "Seleccionar PENDIENTE", "MarcarDocumento PENDIENTE",
                          "MarcarDocumento ENVIADO"})
        EXPECT_NE(BuscarAccion(QString::fromUtf8(n)), nullptr) << n;
    EXPECT_EQ(BuscarAccion(QStringLiteral("ConfigurarServidor")), nullptr);
    VentanaPrueba v;
    (*BuscarAccion(QStringLiteral("Seleccionar INVERTIR")))(v);
    // The new window starts with nothing checked, so inverting checks all three rows.
    EXPECT_EQ(marcas(v), QStringLiteral("xxx"));
}

// In a folder the child cannot write: deleting and marking lose nothing and say so.
ZVK_TEST_CHILD(accionesSoloLectura)
{
    if (!AbrirOrigen())
        return 3;
    VentanaPrueba v;
    v.marcarNombres({"000001", "000003"});
    // Answers are used in the order they are queued: Yes to the question, then OK to the report
    // that the files could not be deleted. The OK further down is for the failed marking.
    test::messageBoxes().answer(ui::vbYes);
    test::messageBoxes().answer(ui::vbOK);
    EliminarDocumentos(v);
    v.seleccionada = 1;
    test::messageBoxes().answer(ui::vbOK);
    QString enviado = QStringLiteral("ENVIADO");
    MarcarDocumento(v, enviado);
    // The parent sees only the output and the exit code, so the texts of the boxes are printed for
    // it to search.
    for (const QString &t : test::messageBoxes().texts())
        printf("%s\n--\n", qPrintable(t));
    printf("filas=%d icono=%d\n", v.filas(), v.icono(1));
    return 0;
}

TEST_F(Acciones, AReadOnlyFolderLosesNothing)
{
    const QString carpeta = inst.dir.file(kCarpeta);
    const QStringList antes = nombres(inst);
    QByteArray salida;
    std::optional<int> fin;
    QString motivo;
    // Root is not held back by permission bits, so removing the write bit would not make the
    // deletion fail. The folder has to be made read-only for the child in another way, which may
    // not be possible; the reason then comes back in motivo.
    if (geteuid() == 0) {
        fin = test::runChildWithReadOnlyFolder(carpeta, QStringLiteral("accionesSoloLectura"), {}, &salida, &motivo);
    } else {
        // Deleting and renaming need write permission on the folder, not on the files. Read and
        // execute stay so that the child can still list and open them.
        QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner);
        fin = test::runChild(QStringLiteral("accionesSoloLectura"), {}, &salida);
        // Gives the write permission back, without which the temporary folder could not be emptied
        // afterwards.
        QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // An empty result means that the child could not be run under these conditions, so the test is
    // skipped and not failed.
    if (!fin)
        GTEST_SKIP() << motivo.toStdString();
    EXPECT_EQ(*fin, 0) << salida.constData();
    EXPECT_EQ(nombres(inst), antes);
    const QString texto = QString::fromUtf8(salida);
    // The match ends at the opening bracket because the reason after it is not fixed here.
    EXPECT_TRUE(texto.contains(QStringLiteral("No se han podido eliminar estos documentos:\n000123_20240110_000001_P.PDF (")))
        << salida.constData();
    EXPECT_TRUE(texto.contains(QStringLiteral("\n000125_20240130_000003_P.PDF ("))) << salida.constData();
    EXPECT_TRUE(texto.contains(QStringLiteral("No se ha podido marcar el documento 000123_20240110_000001_P.PDF: ")));
    // All three rows are still listed and the first is still pending, so the window claims no
    // change that the disk refused.
    EXPECT_TRUE(texto.contains(QStringLiteral("filas=3 icono=1"))) << salida.constData();
}

} // namespace
