#pragma once
// The issued-invoices window inside a real main window's frame over a real database, for the
// window's tests: the working year 2024, the clock on 14/03/2024, recording stand-ins for the
// chart and the grouped view, and helpers to click cells, headings and the popup menu.
#include "billing/invoices/windows/frmfacturasemitidas.h"

#include "billing/data/programvalues.h"
#include "billing/invoices/windows/ventanafacturasagrupadas.h"
#include "billing/invoices/windows/registrofacturas.h"
#include "billing/widgets/etiquetaboton.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/listview.h"
#include "common/settingsfile.h"
#include "platform/ui/twips.h"
#include "tests/billing/invoices/facturasprueba.h"
#include "tests/support/scripted.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace test {

using billing::FrmFacturasEmitidas;
using F = billing::FrmFacturasEmitidas;

// What the chart and the grouped view were handed.
inline std::vector<billing::DatosGrafico> gGraficos;
inline QStringList gConsultas;

// The chart and the grouped view as the window reaches them; shown modally they close at once.
class Registradora : public QDialog, public billing::VentanaGrafico, public billing::VentanaFacturasAgrupadas {
public:
    Registradora() { setAttribute(Qt::WA_DeleteOnClose); }
    void setDatosGrafico(const billing::DatosGrafico &d) override { gGraficos.push_back(d); }
    void setConsulta(const QString &select) override { gConsultas << select; }

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
};

class Ventana : public test::ScriptedTest {
protected:
    test::TempProgramDir dir;
    QString ruta;
    billing::MDIForm1 *principal = nullptr;

    void SetUp() override
    {
        billing::Valores.reset();
        billing::RegistrarFacturas();
        gGraficos.clear();
        gConsultas.clear();
        ruta = test::BaseFacturas(dir, 2024);
        billing::BdPrincipal = db::Database::open(ruta);
        billing::RutaBaseDatos = ruta;
        billing::CarpetaDatos = dir.path();
        billing::TablaFacturas = QStringLiteral("Facturas2024");
        billing::EjercicioActual = QStringLiteral("2024");
        ASSERT_TRUE(GrabarIni(dir.file(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"),
                              QStringLiteral("Ejercicio"), QStringLiteral("2024")));
        test::clock().current = QDateTime(QDate(2024, 3, 14), QTime(10, 0));
        principal = new billing::MDIForm1;
        principal->show();
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal));
    }
    void TearDown() override
    {
        delete principal;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        billing::Valores.reset();
        test::ScriptedTest::TearDown();
    }

    void facturasDeMuestra() { test::FacturasDeMuestra(billing::BdPrincipal); }

    FrmFacturasEmitidas *abrir()
    {
        EXPECT_TRUE(billing::AbrirVentana(QStringLiteral("FrmFacturasEmitidas"), billing::Apertura::SinEsperar,
                                          principal));
        auto *w = qobject_cast<FrmFacturasEmitidas *>(billing::VentanaCargada(QStringLiteral("FrmFacturasEmitidas")));
        EXPECT_NE(w, nullptr);
        return w;
    }

    static QStringList columna(const FrmFacturasEmitidas *w, int c)
    {
        QStringList t;
        for (int i = 1; i <= w->ListView1->rows(); ++i)
            t << (c == 1 ? w->ListView1->rowText(i) : w->ListView1->subItem(i, c - 1));
        return t;
    }
    static QStringList etiquetas(const FrmFacturasEmitidas *w)
    {
        QStringList t;
        for (int i = 1; i <= w->ListView1->rows(); ++i)
            t << w->ListView1->tag(i).toString();
        return t;
    }
    static bool habilitada(const FrmFacturasEmitidas *w, int accion) { return w->LblMenu[size_t(accion)]->isEnabled(); }

    // A click on a cell of the list with a mouse button (row and column from 1).
    static void clicEnCelda(FrmFacturasEmitidas *w, int fila, int col, Qt::MouseButton boton)
    {
        QTreeWidgetItem *item = w->ListView1->row(fila);
        ASSERT_NE(item, nullptr);
        const QRect r = w->ListView1->visualItemRect(item);
        const int x = w->ListView1->header()->sectionViewportPosition(col - 1)
            + w->ListView1->header()->sectionSize(col - 1) / 2;
        QTest::mouseClick(w->ListView1->viewport(), boton, {}, QPoint(x, r.center().y()));
    }
    static void clicEnCabecera(FrmFacturasEmitidas *w, int col)
    {
        QHeaderView *h = w->ListView1->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2, h->height() / 2));
    }
    // The main window's popup entries, as the menu offers them after a right click.
    void elegir(const char *entrada)
    {
        principal->menu(QStringLiteral("mnu_opciones"))->hide();
        principal->entrada(QString::fromLatin1(entrada))->trigger();
    }
    // What the sqlite3 program reads from the database file, rows on lines, columns joined by "|".
    QString sqlite3(const QString &sql) const
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {ruta, sql});
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static void registrar(const char *nombre)
    {
        billing::RegistrarVentana(QString::fromLatin1(nombre), [](QWidget *) { return new Registradora; });
    }
};

} // namespace test
