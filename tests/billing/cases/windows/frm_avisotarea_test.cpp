// The deadline warning over a SQLite fixture with the fake clock: shown by the main window
// after the login only with tasks due, its list, and its report holding the same tasks (the
// PDF read back with pdftotext).
#include "tests/billing/cases/windows/clientesexpedientes.h"

#include "billing/cases/windows/frm_avisotarea.h"
#include "common/windows/frmreporte.h"
#include "platform/report/render.h"
#include "platform/report/windows/previewwidget.h"
#include "tests/platform/report/support.h"
#include "tests/support/modal.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Starts the program with tasks due and follows the warning from its list to the printed report,
// then checks that no window is made when there is nothing to warn of. The warning comes up during
// the start itself, so its settings and the steps that drive it must be ready before abrir(). The
// report opens from inside the warning, so its steps are set from within the warning's own.
class AvisoTareas : public test::ClientesExpedientes {
protected:
    void SetUp() override
    {
        ClientesExpedientes::SetUp();
        // This wait is a global, not part of the fixture, so TearDown() puts 2000 back for the
        // tests that follow.
        EsperaVisorMs = 0;
        QFile::copy(test::suiteDir() + QStringLiteral("/9Fac0021.rpt"), dir.file(QStringLiteral("9Fac0021.rpt")));
        clientes(3);
        // Client 2 owns case file 1 and client 1 owns case file 2, so a list ordered by client
        // differs from one in order of entry. Client 3 has left, so its overdue task must not
        // show.
        datos(QStringLiteral(
            "UPDATE CLIENTES SET Cese = '2023-12-31' WHERE IdCliente = 3;"
            "INSERT INTO EXPEDIENTES (Id, IdCliente, Numero, Serie) VALUES (1, 2, 4, '2024'), (2, 1, 7, '2023'), "
            "(3, 3, 1, '2024');"
            "INSERT INTO TAREAS (IdExpediente, IdCliente, IdTarea, Descripcion, FechaFinPrevista, SwAcabado) VALUES "
            "(1, 2, 1, 'Quince', '2024-03-15', 0), (1, 2, 2, 'Dieciséis', '2024-03-16', 0), "
            "(2, 1, 3, 'Enero', '2024-01-01', 0), (2, 1, 4, 'Hecha', '2024-03-01', -1), "
            "(3, 3, 1, 'Cesado', '2024-03-01', 0);"));
    }
    void TearDown() override
    {
        EsperaVisorMs = 2000;
        ClientesExpedientes::TearDown();
    }
    void avisos(const char *dias, const char *aviso)
    {
        ajuste(QStringLiteral("EXPEDIENTES"), QStringLiteral("DIASAVISO"), QString::fromUtf8(dias));
        ajuste(QStringLiteral("EXPEDIENTES"), QStringLiteral("AVISOFECHATOPE"), QString::fromUtf8(aviso));
    }
};

TEST_F(AvisoTareas, TheStartShowsTheTasksDueAndTheirReport)
{
    avisos("5", "1");
    QStringList lista, informe;
    test::whenModal(QStringLiteral("frm_AvisoTarea"), [&](QWidget *w) {
        auto *a = static_cast<billing::frm_AvisoTarea *>(w);
        EXPECT_EQ(a->windowTitle(), QStringLiteral("  Expedientes sobre aviso"));
        lista = filasDe(a->Lv);
        test::whenModal(QStringLiteral("frmReporte"), [&](QWidget *v) {
            auto *visor = static_cast<frmReporte *>(v);
            EXPECT_EQ(InformeFichero, QStringLiteral("9Fac0021.rpt"));
            EXPECT_EQ(InformeTitulo, QStringLiteral("Expedientes sobre aviso"));
            EXPECT_EQ(InformeSubtitulo, QStringLiteral("Relación de tareas de expedientes con fecha fin activada"));
            EXPECT_TRUE(InformeSQL.contains(QStringLiteral("'2024-03-15'")));
            const QString pdf = dir.file(QStringLiteral("aviso.pdf"));
            report::writePdf(visor->crViewer()->document(), pdf);
            for (const QString &pagina : rtest::pdfPages(pdf))
                informe << rtest::lines(pagina);
            visor->close();
        });
        // The click returns only once the report's steps have closed the viewer; then the warning
        // itself is closed, which lets the start go on.
        QTest::mouseClick(a->cmdImprimir, Qt::LeftButton);
        QTest::mouseClick(a->cmdCerrar, Qt::LeftButton);
    });
    abrir();
    EXPECT_EQ(lista, (QStringList{"000001|7/2023|03 Enero|01/01/2024", "000002|4/2024|01 Quince|15/03/2024"}));
    const QString texto = informe.join(u'\n');
    // The report is read as text, where the columns of a row are parted by blanks, not by the bars
    // used for the list.
    for (const char *linea : {"000001 7/2023 03 Enero 01/01/2024", "000002 4/2024 01 Quince 15/03/2024"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(linea))) << linea << '\n' << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Dieciséis")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Cesado")));
    EXPECT_NE(v, nullptr) << "the client window opens after the warning";
}

TEST_F(AvisoTareas, NoWindowIsMadeWithTheWarningOffOrNothingDue)
{
    // The first two cases switch the warning off. With -90 it is on, but the limit falls on 11
    // December 2023, before the earliest task of 1 January.
    const struct {
        const char *dias, *aviso;
    } casos[] = {{"0", "1"}, {"5", "0"}, {"-90", "1"}};
    // The program starts before this test writes the warning's settings, so the start brings up no
    // modal window that would need steps.
    abrir();
    for (const auto &c : casos) {
        avisos(c.dias, c.aviso);
        EXPECT_EQ(billing::frm_AvisoTarea::Crear(nullptr), nullptr) << c.dias << ' ' << c.aviso;
    }
    // From the menu: nothing due, nothing shown.
    EXPECT_FALSE(billing::AbrirVentana(QStringLiteral("frm_AvisoTarea"), billing::Apertura::Modal, nullptr));
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("frm_AvisoTarea")), nullptr);
}

} // namespace
