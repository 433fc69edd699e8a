#pragma once
// The report windows driven in tests: a recording viewer that keeps each request as the real
// viewer read it and the report it showed, exported to PDF and read back with pdftotext, and
// the keys a user types into the windows' fields.
//
//   test::VisorGrabador visor(dir);
//   visor.esperar();                                   // the next viewer is recorded and closed
//   QTest::mouseClick(ventana.Command1, Qt::LeftButton);
//   EXPECT_EQ(visor.pedidos.at(0).fichero, "9Fac0006.rpt");
//   EXPECT_TRUE(visor.pedidos.at(0).contiene("TOTAL"));
#include "billing/reports/windows/registroinformes.h"
#include "billing/shell/windows/registroventanas.h"
#include "common/peticioninforme.h"
#include "common/windows/frmreporte.h"
#include "platform/report/render.h"
#include "platform/report/windows/previewwidget.h"
#include "tests/billing/reports/baseinformes.h"
#include "tests/support/modal.h"

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

#include <vector>

namespace test {

struct InformePedido {
    QString titulo, subtitulo, baseDatos, sql, fichero;
    qint32 modo = -1;
    bool mantenerArea4 = false;
    // The report's lines as pdftotext reads them, blanks shrunk, every page.
    QStringList lineas;

    bool contiene(const QString &texto) const { return lineas.join(QLatin1Char('\n')).contains(texto); }
    // The first line that holds `texto`, "" when none does.
    QString linea(const QString &texto) const
    {
        for (const QString &l : lineas)
            if (l.contains(texto))
                return l;
        return {};
    }
};

class VisorGrabador {
public:
    explicit VisorGrabador(const TempProgramDir &dir) : dir_(dir) { EsperaVisorMs = 0; }
    ~VisorGrabador() { EsperaVisorMs = 2000; }

    // The next viewer shown: its request and report are recorded and it is closed.
    void esperar()
    {
        whenModal(QStringLiteral("frmReporte"), [this](QWidget *w) {
            auto *visor = static_cast<frmReporte *>(w);
            InformePedido p{InformeTitulo, InformeSubtitulo, InformeBaseDatos, InformeSQL,
                            InformeFichero, InformeModo, InformeMantenerArea4, {}};
            const QString pdf = dir_.file(QStringLiteral("informe%1.pdf").arg(pedidos.size()));
            report::writePdf(visor->crViewer()->document(), pdf);
            for (const QString &pagina : rtest::pdfPages(pdf))
                p.lineas << rtest::lines(pagina);
            pedidos.push_back(p);
            visor->close();
        });
    }

    std::vector<InformePedido> pedidos;

private:
    const TempProgramDir &dir_;
};

// The report windows registered as the program registers them, and forgotten afterwards.
class VentanasRegistradas : public BaseInformes {
protected:
    void SetUp() override
    {
        BaseInformes::SetUp();
        billing::RegistrarInformes();
    }
    void TearDown() override { BaseInformes::TearDown(); }
};

// Shows a window and makes it the active one, so that its fields take the focus.
inline void mostrar(QWidget &ventana)
{
    ventana.show();
    ventana.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
}

// Clicks an option button or check box on its caption, as a user does.
inline void elegir(QAbstractButton *opcion)
{
    QTest::mouseClick(opcion, Qt::LeftButton, {}, QPoint(8, opcion->height() / 2));
}

// Types `texto` into the field as a user does, key by key.
inline void teclear(QWidget *campo, const QString &texto)
{
    campo->setFocus();
    QTest::keyClicks(campo, texto);
}

// Empties a field from the keyboard: from its start, everything to its end deleted.
inline void borrar(QWidget *campo)
{
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_Home);
    QTest::keyClick(campo, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(campo, Qt::Key_Delete);
}

// What a field holds, without blanks around it.
inline QString valor(const QWidget *campo) { return campo->property("Value").toString().trimmed(); }

} // namespace test
