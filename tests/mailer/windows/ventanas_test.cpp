// The window check of the e-mail sender: its main window with documents of long names, the
// three windows its labels open and the viewer of the result report, each at its opening size
// and at its minimum size, its frame inside the screen and no text cut. Pictures go into the
// folder of ZVK_CAPTURAS when it is set.
#include "common/windows/frmreporte.h"
#include "mailer/accionesdocumentos.h"
#include "mailer/arranquecorvessa.h"
#include "mailer/enviodocumentos.h"
#include "mailer/windows/frmconfigmsgfactura.h"
#include "mailer/windows/frmconfiguracion.h"
#include "mailer/windows/frmprincipal.h"
#include "mailer/windows/frmservidor.h"
#include "mailer/windows/listacorreo.h"
#include "mailer/windows/registrocorreo.h"
#include "platform/report/windows/previewwidget.h"
#include "platform/ui/appfont.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/modal.h"
#include "tests/support/revisionventanas.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class Ventanas : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        ui::useDialogFont(); // as the program does at its start
        test::clock().current = QDateTime(QDate(2024, 1, 15), QTime(9, 30));
        db::Database bd = inst.baseFacturacion();
        inst.cliente(bd, 123, QStringLiteral("Asesoría Fiscal y Laboral Hermanos Martínez, S.L."),
                     {{QStringLiteral("administracion@asesoria-martinez.es"), 1}});
        inst.cliente(bd, 124, QStringLiteral("Construcciones Peñalara"), {{QStringLiteral("obras@penalara.es"), 1}});
        inst.documento(QStringLiteral("Datos/FacturasPorEmail/2024/000123_20240131_000045_P.PDF"), 3000);
        inst.documento(QStringLiteral("Datos/FacturasPorEmail/2024/000124_20240131_000046_P.PDF"), 3000000);
        QFile::copy(QDir(test::suiteDir()).filePath(QStringLiteral("9Fac0019.rpt")),
                    inst.dir.file(QStringLiteral("9Fac0019.rpt")));
        EsperaVisorMs = 0;
    }
    void TearDown() override
    {
        EsperaVisorMs = 2000;
        test::ScriptedTest::TearDown();
    }
    test::InstalacionCorreo inst;
};

TEST_F(Ventanas, TheMainWindowAndTheWindowsItOpensShowTheirTextsWhole)
{
    mailer::RegistrarAccionesDocumentos();
    mailer::RegistrarCorreo();
    frmPrincipal principal;
    ASSERT_TRUE(principal.Form_Load());
    // The recipient and the address share what the other columns leave: each a good part of it.
    QCoreApplication::processEvents();
    for (int c : {0, 1})
        EXPECT_GE(principal.Lv()->header()->sectionSize(c), principal.Lv()->viewport()->width() / 4) << c;
    test::RevisarAbiertaYMinima(&principal, QStringLiteral("Corvessa"));
    principal.showNormal();

    FrmServidor servidor(&principal);
    servidor.show();
    test::RevisarAbiertaYMinima(&servidor, QStringLiteral("Corvessa servidor"));
    frmConfigMsgFactura mensaje(&principal);
    mensaje.show();
    test::RevisarAbiertaYMinima(&mensaje, QStringLiteral("Corvessa mensaje"));
    frmConfiguracion avisos(&principal);
    avisos.show();
    test::RevisarAbiertaYMinima(&avisos, QStringLiteral("Corvessa avisos masivos"));
}

TEST_F(Ventanas, TheResultReportOpensReadable)
{
    frmPrincipal principal;
    ASSERT_TRUE(principal.Form_Load());
    {
        db::Database temporal = db::Database::open(mailer::RutaBaseTemporal());
        for (int i = 0; i < 20; ++i)
            temporal.execute(QStringLiteral("INSERT INTO INFORMETMP2008 (CAMPO1, CAMPO2, CAMPO3) VALUES (?, ?, ?)"),
                             {QStringLiteral("00123 ASESORIA FISCAL Y LABORAL HERMANOS MARTINEZ"),
                              QStringLiteral("administracion@asesoria-martinez.es"),
                              QStringLiteral("000123_20240131_000045_P.ENVIADO.PDF")});
    }
    mailer::PedirInformeResultados(QStringLiteral("Envio de facturas"), QStringLiteral("Factura de enero"));
    bool visto = false;
    test::whenModal(QStringLiteral("frmReporte"), [&](QWidget *w) {
        visto = true;
        auto *visor = static_cast<frmReporte *>(w);
        QCoreApplication::processEvents();
        // The page as wide as the viewer: at least its real size on this screen, not a thumbnail.
        EXPECT_GE(visor->crViewer()->zoom(), 1.0);
        test::RevisarAbiertaYMinima(w, QStringLiteral("Corvessa resultado"));
        visor->reject();
    });
    principal.mostrarInforme();
    EXPECT_TRUE(visto);
}

} // namespace
