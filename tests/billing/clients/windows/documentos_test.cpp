// The client's documents in the real window: the documents tab over the record, its state
// for an empty list and a new client, files linked through the open-file dialog (a path with
// an apostrophe, one file twice, a file gone), a link removed after the question with its
// file kept, and a file opened through the shell as it is stored.
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "billing/clients/windows/listadocumentos.h"

#include <QFile>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Exercises the documents tab by real clicks and checks three sides of it: the rows in the list
// view, the CLIDOCUMENTOS table and what was passed to the test shell. The path of a test is to
// put clients and links in the database, open the window with abrirDocumentos and bring the tab
// forward with pestana(1) before its buttons are clicked. abrirDocumentos also stores the list
// view that lista and filas read, so it has to come before them. Answers for the file dialog and
// the message boxes are queued before the click that raises them. Rows are counted from 1.
class Documentos : public test::VentanaClientes {
protected:
    void abrirDocumentos()
    {
        abrir();
        auto *lista = v->findChild<billing::ListView *>(QStringLiteral("LvDocumentos"));
        ASSERT_NE(lista, nullptr);
        lista_ = lista;
    }
    billing::ListView *lista() const { return lista_; }
    QToolButton *boton(const char *nombre) const { return v->findChild<QToolButton *>(QString::fromUtf8(nombre)); }
    QStringList filas() const
    {
        // Each entry is "path|size|date", taken from the row's text and its sub-items 1 and 2. A
        // link whose file is gone therefore reads "path||".
        QStringList f;
        for (int i = 1; i <= lista_->rows(); ++i)
            f << lista_->rowText(i) + u'|' + lista_->subItem(i, 1) + u'|' + lista_->subItem(i, 2);
        return f;
    }
    void pestana(int i)
    {
        // Events are processed after the change so that the visibility checks which follow see the
        // settled window.
        v->stabDocumentos->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
    // Links `ruta` through the dialog.
    void vincular(const QString &ruta)
    {
        // The dialog takes its answer while the click is being handled, so the path has to be
        // queued first.
        test::dialogs().openFiles.push_back(ruta);
        QTest::mouseClick(boton("imgNuevaObserva"), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QString hoy(const QString &ruta) const
    {
        // The expected date is read from the file's last modification, although the column is
        // headed as a creation date. Taking it from the file keeps the check independent of the
        // day the test runs.
        return QFileInfo(ruta).lastModified().date().toString(QStringLiteral("dd/MM/yyyy"));
    }

private:
    billing::ListView *lista_ = nullptr;
};

TEST_F(Documentos, TheDocumentsTabLiesUnderTheRecordAndSwitchingReloadsNothing)
{
    clientes(2);
    // 1536 bytes are 1.5 times 1024, which the list shows as "1,5 Kbs." with a decimal comma.
    const QString informe = dir.write(QStringLiteral("informe.pdf"), QByteArray(1536, 'x'));
    datos(QStringLiteral("INSERT INTO CLIDOCUMENTOS (IdCliente, Documento) VALUES (1, '%1')").arg(informe));
    abrirDocumentos();
    EXPECT_EQ(v->stabDocumentos->tabText(0), QStringLiteral("  Ficha  "));
    EXPECT_EQ(v->stabDocumentos->tabText(1), QStringLiteral("  Documentos  "));
    EXPECT_EQ(v->findChild<QLabel *>(QStringLiteral("lblDocumentosCliente"))->text(),
              QStringLiteral("Documentos adjuntos del cliente: Cliente 1"));
    QStringList cabeceras;
    for (int c = 1; c <= lista()->columns(); ++c)
        cabeceras << lista()->heading(c);
    EXPECT_EQ(cabeceras, (QStringList{QStringLiteral("Nombre del fichero"), QStringLiteral("Tamaño"),
                                      QStringLiteral("Fecha creacción")}));
    EXPECT_EQ(lista()->columnAlignment(2), Qt::AlignRight);
    EXPECT_EQ(filas(), QStringList{informe + QStringLiteral("|1,5 Kbs.|") + hoy(informe)});
    // Under the main tab control (made before it), its tabs showing below it.
    EXPECT_LT(v->children().indexOf(v->stabDocumentos), v->children().indexOf(v->StabClientes));
    EXPECT_TRUE(v->StabClientes->isVisible());

    // The table is emptied behind the window's back: if changing tabs read it again, the list
    // would drop from one row to none.
    datos(QStringLiteral("DELETE FROM CLIDOCUMENTOS"));
    pestana(1);
    EXPECT_FALSE(v->StabClientes->isVisible());
    EXPECT_TRUE(lista()->isVisible());
    EXPECT_EQ(lista()->rows(), 1) << "the switch reads nothing again";
    pestana(0);
    EXPECT_TRUE(v->StabClientes->isVisible());

    // Another client shown on the documents tab: its own documents, tab kept.
    pestana(1);
    // The list still holds client 1's row at this point, so finding no rows afterwards shows that
    // choosing another client does refresh it.
    clic(2);
    EXPECT_EQ(v->stabDocumentos->currentIndex(), 1);
    EXPECT_EQ(lista()->rows(), 0);
    EXPECT_EQ(v->findChild<QLabel *>(QStringLiteral("lblDocumentosCliente"))->text(),
              QStringLiteral("Documentos adjuntos del cliente: Cliente 2"));
}

TEST_F(Documentos, TheTabIsDisabledWithoutClientsAndForANewClientUntilItIsSaved)
{
    abrirDocumentos();
    EXPECT_FALSE(v->stabDocumentos->isTabEnabled(1)) << "empty list";

    // This client goes straight into the database after the window was opened, so the list on the
    // left has to be filled again before its first row can be clicked.
    clientes(1);
    v->lvClientes_Click();
    v->CargarLvClientesIzquierda(billing::VerSoloClientesEnAlta);
    clic(1);
    ASSERT_EQ(v->IdClienteFicha(), 1);
    EXPECT_TRUE(v->stabDocumentos->isTabEnabled(1));
    // The documents tab is brought forward first; otherwise the check that adding a client returns
    // to tab 0 would hold without any switch.
    pestana(1);
    pulsar("AÑADIR");
    EXPECT_TRUE(v->AltaEnCurso());
    EXPECT_FALSE(v->stabDocumentos->isTabEnabled(1));
    EXPECT_EQ(v->stabDocumentos->currentIndex(), 0) << "the new record shows";
    EXPECT_TRUE(v->StabClientes->isVisible());

    // Saving is what turns the new record into a stored client, and the tab opens again only then.
    ficha().PonerTexto(1, QStringLiteral("Nuevo"));
    pulsar("GRABAR");
    EXPECT_FALSE(v->AltaEnCurso());
    EXPECT_TRUE(v->stabDocumentos->isTabEnabled(1));
}

TEST_F(Documentos, FilesAreLinkedThroughTheDialogAsManyTimesAsChosenAndAFileGoneShowsNoSizeOrDate)
{
    clientes(1);
    abrirDocumentos();
    pestana(1);
    // 1023 bytes is the last size below 1024 and is still shown in bytes. The apostrophe would end
    // an SQL string early if the path were not escaped when the link is stored.
    const QString apostrofe = dir.write(QStringLiteral("Escritura de O'Donnell.pdf"), QByteArray(1023, 'x'));
    const QString grande = dir.write(QStringLiteral("planos.dwg"), QByteArray(1048576, 'x'));

    vincular(apostrofe);
    ASSERT_EQ(test::dialogs().asked.size(), 1u);
    EXPECT_EQ(test::dialogs().asked[0].title, QStringLiteral("Seleccion de fichero ..."));
    EXPECT_EQ(test::dialogs().asked[0].detail, QStringLiteral("|Todos los ficheros *.* (*)"));
    vincular(grande);
    vincular(apostrofe);
    // Cancelled, or a file that does not exist: nothing.
    test::dialogs().openFiles.push_back(std::nullopt);
    QTest::mouseClick(boton("imgNuevaObserva"), Qt::LeftButton);
    vincular(dir.file(QStringLiteral("no existe.pdf")));

    // The file is removed after it was linked, so the row must survive with its path while its
    // size and date go blank.
    QFile::remove(grande);
    v->lvClientes_Click(); // the client shown again: the list is read again
    EXPECT_EQ(filas(), (QStringList{apostrofe + QStringLiteral("|1023 bytes|") + hoy(apostrofe),
                                   grande + QStringLiteral("||"),
                                   apostrofe + QStringLiteral("|1023 bytes|") + hoy(apostrofe)}));
    // Exactly three links are stored, in the order chosen and with the same path twice, so there
    // is no uniqueness rule per client. The apostrophe is stored once, not doubled.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT GROUP_CONCAT(IdCliente || ':' || Documento, '\n') FROM CLIDOCUMENTOS")),
              QStringLiteral("1:%1\n1:%2\n1:%1").arg(apostrofe, grande));
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

TEST_F(Documentos, ALinkIsRemovedAfterTheQuestionAndItsFileStaysOnDisk)
{
    clientes(1);
    const QString ruta = dir.write(QStringLiteral("Carta a D'Ors.odt"), "odt");
    // Both rows take the same path, since arg fills every %1. The apostrophe is doubled only for
    // the SQL text; the stored value has one.
    datos(QStringLiteral("INSERT INTO CLIDOCUMENTOS (IdCliente, Documento) VALUES (1, '%1'), (1, '%1')")
              .arg(QString(ruta).replace(u'\'', QStringLiteral("''"))));
    abrirDocumentos();
    pestana(1);
    ASSERT_EQ(lista()->rows(), 2);
    const QString pregunta = QStringLiteral("¿Confirma que desea eliminar el vínculo al documento? ") + ruta;

    // The second of two identical links is chosen. A removal that went by client and path alone
    // would take both, and the count of one below would fail.
    lista()->selectRow(2);
    test::messageBoxes().expect(pregunta, ui::vbNo);
    QTest::mouseClick(boton("imgEliminaObserva"), Qt::LeftButton);
    EXPECT_EQ(lista()->rows(), 2);

    test::messageBoxes().expect(pregunta, ui::vbYes);
    QTest::mouseClick(boton("imgEliminaObserva"), Qt::LeftButton);
    EXPECT_EQ(lista()->rows(), 1);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM CLIDOCUMENTOS")), QStringLiteral("1"));
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.title, QStringLiteral("Aviso"));
    EXPECT_EQ(caja.buttons, ui::vbYesNo);
    EXPECT_EQ(caja.icon, ui::vbInformation);
    EXPECT_TRUE(QFile::exists(ruta));

    // No row selected: nothing is asked.
    lista()->selectRow(0);
    // The two boxes counted below are the earlier No and Yes questions, so this click added none.
    QTest::mouseClick(boton("imgEliminaObserva"), Qt::LeftButton);
    EXPECT_EQ(test::messageBoxes().shown().size(), 2u);
}

TEST_F(Documentos, ADoubleClickOpensTheFileAsStoredAndAFileGoneDoesNothing)
{
    clientes(1);
    // The name mixes a space, an apostrophe, an accented letter and a "#". In a URL built from
    // plain text the "#" would start a fragment and cut the path short, hence the check that the
    // URL converts back to the same path.
    const QString ruta = dir.write(QStringLiteral("Informe de Pe'ña #1.pdf"), "pdf");
    const QString ido = dir.file(QStringLiteral("ido.pdf"));
    datos(QStringLiteral("INSERT INTO CLIDOCUMENTOS (IdCliente, Documento) VALUES (1, '%1'), (1, '%2')")
              .arg(QString(ruta).replace(u'\'', QStringLiteral("''")), ido));
    abrirDocumentos();
    pestana(1);
    dobleClic(lista(), 1);
    ASSERT_EQ(test::shell().opened.size(), 1u);
    EXPECT_EQ(test::shell().opened[0], QUrl::fromLocalFile(ruta));
    EXPECT_EQ(test::shell().opened[0].toLocalFile(), ruta);
    EXPECT_TRUE(test::shell().started.empty()) << "no command line";
    // Row 2 names a file that was never written, so the count of opened files stays at one and no
    // message appears.
    dobleClic(lista(), 2);
    EXPECT_EQ(test::shell().opened.size(), 1u);
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

} // namespace
