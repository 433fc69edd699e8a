// Unit keys as an office types and imports them: a fee's key typed on the fees page of the
// real client window, the counts imported from a file through the unit register opened from
// the main menu, then a billing run of the month; what it billed and the counts it left read
// back with sqlite3.
#include "billing/billing-run/procesarfacturacion.h"
#include "billing/fees/windows/frm_unidades.h"
#include "billing/fees/windows/paginahonorarios.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/widgets/etiquetaboton.h"
#include "platform/text/codepage.h"
#include "tests/billing/clients/windows/ventanaclientes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;

// One client per case: the key typed on its fee (10,00 per unit), the key of its imported
// count, the units, and the fee line the run writes ("" for none).
const struct Caso {
    const char *tecleada, *importada;
    int unidades;
    const char *facturado;
} kCasos[] = {
    {"ñómina", "ÑÓMINA", 3, "30"}, {"ÑÓMINA", "ñómina", 4, "40"}, {"Ñómina", "ñóMINA", 5, "50"},
    {"nomina", "ÑÓMINA", 6, ""},   {"ACT", "act", 7, "70"},       {"act", "ACT", 8, "80"},
};

class NoVisor final : public billing::SalidaInformes {
public:
    void Solicitar() override {}
};

class ClavesUnidades : public test::VentanaClientes {
protected:
    void SetUp() override
    {
        VentanaClientes::SetUp();
        billing::RegistrarDatosFacturacion();
        QString sql = QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto) VALUES (3, 'Nóminas');");
        for (int i = 1; i <= int(std::size(kCasos)); ++i)
            sql += QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, CodZVK) VALUES (%1, 'Cliente %1', '00000%1');")
                       .arg(i);
        // Client 1 had a count typed on its units page, in another case: the import replaces it.
        sql += QStringLiteral("INSERT INTO UNIDADES (CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES) "
                              "VALUES ('ñómina', '202612', '000001', 99);");
        datos(sql);
        ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("/templates/9facDemo.rpt"),
                                dir.file(QStringLiteral("9facDemo.rpt"))));
    }
    billing::PaginaHonorarios &pag() const
    {
        return *dynamic_cast<billing::PaginaHonorarios *>(v->pagina(pc::Honorarios));
    }
    // A new fee of client `n` with its key, typed on the fees page and saved with F9.
    void honorario(int n, const QString &clave)
    {
        clic(n);
        ASSERT_EQ(v->IdClienteFicha(), n);
        v->SeleccionarPagina(pc::Honorarios);
        QCoreApplication::processEvents();
        enfocar(pag().Flex);
        tecla(Qt::Key_Plus, Qt::KeypadModifier);
        escribir(QStringLiteral("3"));
        tecla(Qt::Key_Return);
        escribir(QStringLiteral("10,00"));
        enfocar(pag().ChkUnitario);
        tecla(Qt::Key_Space);
        enfocar(pag().Text2);
        escribir(clave);
        tecla(Qt::Key_F9);
    }
    billing::Frm_Unidades *registro() const
    {
        for (QMdiSubWindow *s : billing::Marco()->subWindowList())
            if (auto *u = qobject_cast<billing::Frm_Unidades *>(s->widget()))
                return u;
        return nullptr;
    }
};

TEST_F(ClavesUnidades, KeysTypedAndImportedInAnyCaseAreBilledTogether)
{
    abrir();
    QString lineas;
    for (int i = 0; i < int(std::size(kCasos)); ++i) {
        SCOPED_TRACE(kCasos[i].tecleada);
        honorario(i + 1, QString::fromUtf8(kCasos[i].tecleada));
        lineas += QString::fromUtf8(kCasos[i].importada) + QStringLiteral(";202612;00000%1;%2\r\n")
                      .arg(i + 1)
                      .arg(kCasos[i].unidades);
    }
    QStringList tecleadas;
    for (const Caso &c : kCasos)
        tecleadas << QString::fromUtf8(c.tecleada);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT CLAVE FROM HONORARIOS ORDER BY IdCliente")), tecleadas.join(u'\n'))
        << "stored as typed";

    const QString fichero = dir.file(QStringLiteral("unidades.csv"));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text::encode(lineas, text::CodePage::Windows1252));
    f.close();
    billing::MDIForm1::actual()->entrada(QStringLiteral("mnu_unidades"))->trigger();
    billing::Frm_Unidades *u = registro();
    ASSERT_NE(u, nullptr);
    test::dialogs().openFiles.push_back(fichero);
    test::messageBoxes().expect(QStringLiteral("Proceso concluido\nLíneas importadas: 6\nLíneas descartadas: 0"));
    QTest::mouseClick(u->LblMenuImportar, Qt::LeftButton);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT EMPRESAZVK || '|' || CLAVE || '|' || UNIDADES FROM UNIDADES "
                                    "WHERE EMPRESAZVK = '000001'")),
              QStringLiteral("000001|ÑÓMINA|3"))
        << "the count typed as ñómina is replaced";

    // The month's run, printed with no copies and saved, by an office with its issuer set.
    ASSERT_TRUE(GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("Ordenante"), QStringLiteral("Despacho")));
    ASSERT_TRUE(GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("CIFOrdenante"), QStringLiteral("B99999999")));
    billing::EntradaFacturacion e;
    e.Text[4] = QStringLiteral("1");
    e.Text[5] = QStringLiteral("21/12/2026");
    e.Text[6] = QStringLiteral("0");
    e.Combo1 = QStringLiteral("Diciembre");
    e.salida = billing::SalidaFacturacion::Impresora;
    test::messageBoxes().expect(QStringLiteral("El proceso va a proceder a actualizar los ficheros\nGrabará las "
                                               "nuevas facturas y marcará los albaranes como facturados"),
                                ui::vbOK);
    test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
    NoVisor visor;
    billing::AnfitrionFacturacion ventana;
    billing::ProcesarFacturacion proceso(e, visor, ventana);
    proceso.Ejecutar();
    ASSERT_EQ(proceso.fin(), billing::ProcesarFacturacion::Fin::Grabado);

    for (int i = 0; i < int(std::size(kCasos)); ++i) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(QString::fromUtf8(kCasos[i].tecleada),
                                                   QString::fromUtf8(kCasos[i].importada))
                         .toStdString());
        EXPECT_EQ(sqlite(QStringLiteral("SELECT Importe FROM Albaranes2026 WHERE Tipo = 'H' AND IdCliente = %1")
                             .arg(i + 1)),
                  QString::fromUtf8(kCasos[i].facturado));
        const bool facturado = *kCasos[i].facturado != 0;
        EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM UNIDADES WHERE EMPRESAZVK = '00000%1'").arg(i + 1)),
                  facturado ? QStringLiteral("0") : QStringLiteral("1"))
            << "a billed count is consumed, one not billed stays";
    }
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM Facturas2026")), QStringLiteral("5"));
}

} // namespace
