// The billing run beside another workstation on the same database file, both driven through
// their windows: this test's billing window, and a second process with a program folder of
// its own. A run that waits at its question holds no other seat's saves, and two runs at once
// never give a number twice.
#include "billing/billing-run/windows/frmfacturacion.h"
#include "billing/clients/windows/frmclientes.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "common/windows/frmreporte.h"
#include "platform/fs/programdir.h"
#include "tests/billing/billing-run/facturacion.h"
#include "tests/billing/puesto.h"
#include "tests/support/lecturabase.h"
#include "tests/support/tool.h"

#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The seat's billing window: a printed run from the first number given, one copy, printed
// into a file of the seat's program folder.
void facturarEnElPuesto(const QStringList &palabras, billing::FrmClientes &)
{
    EsperaVisorMs = 0;
    test::dialogs().printSetups.push_back(true);
    test::dialogs().onPrint = [](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(fs::programFile(QStringLiteral("impreso.pdf")));
    };
    billing::FrmFacturacion w;
    w.show();
    w.Text[4]->setText(palabras.value(0));
    w.Text[6]->setText(QStringLiteral("1"));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
}

} // namespace

ZVK_TEST_CHILD(puestoFacturacion)
{
    return test::EjecutarPuesto(
        args,
        [] {
            billing::RegistrarClientes();
            billing::RegistrarDatosFacturacion();
        },
        {{QStringLiteral("facturar"), facturarEnElPuesto}});
}

namespace {

// This seat's boxes: every one answered OK and kept; at the run's question `alPreguntar`
// runs first, while the run waits.
class Cajas final : public ui::MessageBoxService {
public:
    std::function<void()> alPreguntar;
    QStringList textos;
    ui::MsgBoxResult show(const ui::MessageBoxRequest &r) override
    {
        textos << r.text;
        if (alPreguntar && r.text.startsWith(QStringLiteral("El proceso va a proceder")))
            std::exchange(alPreguntar, {})();
        return ui::vbOK;
    }
};

class PuestosFacturacion : public test::Facturacion {
protected:
    std::unique_ptr<billing::FrmFacturacion> w;

    void SetUp() override
    {
        test::Facturacion::SetUp();
        EsperaVisorMs = 0;
        for (int id = 1; id <= 3; ++id) {
            test::Cliente c;
            c.id = id;
            c.nombre = QStringLiteral("CLIENTE %1").arg(id);
            cliente(c);
            albaran(id, QDate(2026, 3, 1), QStringLiteral("Trabajo"), 100 * id);
        }
    }
    void TearDown() override
    {
        w.reset();
        EsperaVisorMs = 2000;
        test::Facturacion::TearDown();
    }
    // This seat's printed run from the billing window, one copy, printed into a file.
    void facturar(const QString &primero)
    {
        test::dialogs().printSetups.push_back(true);
        test::dialogs().onPrint = [this](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(dir.file(QStringLiteral("impreso.pdf")));
        };
            w = std::make_unique<billing::FrmFacturacion>();
        w->show();
        w->Text[4]->setText(primero);
        w->Text[6]->setText(QStringLiteral("1"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    QString sqlite(const QString &sql) const { return QString::fromUtf8(test::leerBase(base, sql)).trimmed(); }

    void mientrasPregunta()
    {
        test::Puesto otro(QStringLiteral("puestoFacturacion"), base, 2026, dir.path());
        ASSERT_TRUE(otro.Listo()) << otro.Error().toStdString();
        ui::ScopedService<ui::MessageBoxService> cajas(std::make_unique<Cajas>());
        auto &c = static_cast<Cajas &>(*cajas);
        QStringList respuestas;
        c.alPreguntar = [&] {
            // While this run waits, the other seat saves a client and a delivery note: no box
            // comes (a refused save would show one), and both are stored at once.
            respuestas << otro.Orden(QStringLiteral("cliente 2")) << otro.Orden(QStringLiteral("campo 5 Teruel"))
                       << otro.Orden(QStringLiteral("grabar")) << otro.Orden(QStringLiteral("albaran 75 Nueva consulta"));
            respuestas << sqlite(QStringLiteral("SELECT Provincia FROM CLIENTES WHERE IdCliente = 2"))
                       << sqlite(QStringLiteral("SELECT Texto || '|' || Importe || '|' || Facturado FROM Albaranes2026 "
                                                "WHERE IdCliente = 2 AND substr(Texto, 1, 5) = 'Nueva'"));
        };
        facturar(QStringLiteral("1"));
        EXPECT_EQ(respuestas, (QStringList{"hecho", "hecho", "hecho", "hecho", "Teruel", "Nueva consulta|75|0"}));
        EXPECT_EQ(c.textos.back(), QStringLiteral("Proceso concluido"));
        // The run saved what it showed; the note stored meanwhile waits for the next run.
        EXPECT_EQ(sqlite(QStringLiteral("SELECT IdFactura || '|' || IdCliente || '|' || Base FROM Facturas2026 "
                                        "ORDER BY IdFactura")),
                  QStringLiteral("1|1|100\n2|2|200\n3|3|300"));
        EXPECT_EQ(sqlite(QStringLiteral("SELECT Texto, Facturado FROM Albaranes2026 WHERE IdCliente = 2 ORDER BY IdAlbaran")),
                  QStringLiteral("Trabajo|-1\nNueva consulta|0"));
        EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM \"FACTURACIÓN\" WHERE substr(Texto, 1, 5) = 'Nueva'")),
                  QStringLiteral("0"));
        EXPECT_EQ(sqlite(QStringLiteral("SELECT Provincia FROM CLIENTES WHERE IdCliente = 2")), QStringLiteral("Teruel"));
    }

    void dosFacturaciones()
    {
        test::Puesto otro(QStringLiteral("puestoFacturacion"), base, 2026, dir.path());
        ASSERT_TRUE(otro.Listo()) << otro.Error().toStdString();
        // The other seat's run, from number 1, waits at its question.
        otro.Enviar(QStringLiteral("facturar 1"));
        const QString pregunta = otro.Linea();
        ASSERT_TRUE(pregunta.startsWith(QStringLiteral("caja: El proceso va a proceder"))) << pregunta.toStdString();

        // This seat bills the same notes from the same number, to its end.
        test::messageBoxes().expect(kPregunta, ui::vbOK);
        test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
        facturar(QStringLiteral("1"));
        EXPECT_EQ(sqlite(QStringLiteral(
                      "SELECT GROUP_CONCAT(IdFactura) FROM (SELECT IdFactura FROM Facturas2026 ORDER BY IdFactura) AS f")),
                  QStringLiteral("1,2,3"));

        // Confirmed, the other run finds the numbers taken: it writes nothing and says so.
        const QString aviso = otro.Orden(QStringLiteral("aceptar"));
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("caja: Mientras se confirmaba la facturación, otro puesto de trabajo "
                                                    "ha cambiado lo que factura: la factura 1 sin serie ya existe.")))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("No se ha grabado nada"))) << aviso.toStdString();
        EXPECT_EQ(otro.Orden(QStringLiteral("aceptar")), QStringLiteral("hecho"));
        EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT IdFactura) FROM Facturas2026")),
                  QStringLiteral("3|3"));
        EXPECT_EQ(sqlite(QStringLiteral(
                      "SELECT GROUP_CONCAT(IdFactura) FROM (SELECT IdFactura FROM Albaranes2026 ORDER BY IdAlbaran) AS a")),
                  QStringLiteral("1,2,3"));
        // Its files were never put in place: the archive holds this run's copies only.
        EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")).filter(QStringLiteral(".TMP")), QStringList());
    }
};

// The engine of the fixture's database, set before the fixture is made.
struct MotorServidor {
    MotorServidor() { qputenv("ZVK_PRUEBAS_MOTOR", "PostgreSQL"); }
    ~MotorServidor() { qunsetenv("ZVK_PRUEBAS_MOTOR"); }
};

// The same seats with the database on a server.
class PuestosFacturacionServidor : private MotorServidor, public PuestosFacturacion {
};


TEST_F(PuestosFacturacion, ARunWaitingAtItsQuestionLetsTheOtherSeatSaveAtOnce) { mientrasPregunta(); }
TEST_F(PuestosFacturacionServidor, ARunWaitingAtItsQuestionLetsTheOtherSeatSaveAtOnce) { mientrasPregunta(); }

TEST_F(PuestosFacturacion, TwoRunsAtOnceNeverGiveANumberTwice) { dosFacturaciones(); }
TEST_F(PuestosFacturacionServidor, TwoRunsAtOnceNeverGiveANumberTwice) { dosFacturaciones(); }

} // namespace
