// The questions before a run that can be saved: the office's name or tax identifier missing
// in the settings, and the fees of the month billed already to some of the chosen clients.
// "No" stops the run before it changes a table, a folder or the report rows.
#include "tests/billing/billing-run/facturacion.h"

#include <gtest/gtest.h>

namespace {

using billing::SalidaFacturacion;
using Fin = billing::ProcesarFacturacion::Fin;

class Preguntas : public test::Facturacion {
protected:
    void SetUp() override
    {
        test::Facturacion::SetUp();
        ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("/templates/efactura.xsd"),
                                dir.file(QStringLiteral("efactura.xsd"))));
        concepto(1, QStringLiteral("Iguala mensual"));
        concepto(2, QStringLiteral("Cuentas anuales"));
        for (int id : {1, 2, 3, 4}) {
            test::Cliente c;
            c.id = id;
            c.nombre = QStringLiteral("CLIENTE %1").arg(id);
            cliente(c);
        }
        // December's fees: 1 and 2 monthly, 3 yearly; 4 only in January.
        honorario(1, 1, QStringLiteral("M"), 100);
        honorario(2, 1, QStringLiteral("M"), 200);
        honorario(3, 2, QStringLiteral("A"), 300);
        honorario(4, 1, QStringLiteral("1"), 400);
    }
    billing::EntradaFacturacion diciembre(SalidaFacturacion salida = SalidaFacturacion::Impresora) const
    {
        billing::EntradaFacturacion e = entrada(salida);
        e.Text[4] = QString::number(billing::SiguienteNumeroFactura(QString()));
        e.Combo1 = QStringLiteral("Diciembre");
        e.Text[6] = QStringLiteral("0");
        return e;
    }
};

TEST_F(Preguntas, AMissingIssuerIsAskedAboutOnceBeforeASavedRun)
{
    test::Cliente c;
    c.id = 9;
    cliente(c);
    albaran(9, QDate(2026, 3, 1), QStringLiteral("Trabajo"), 100);
    const QString pie = QStringLiteral("\n¿Desea continuar?");
    const struct {
        const char *nombre, *cif;
        const char *falta; // nullptr: nothing is asked
    } casos[] = {
        {"", "", "faltan el nombre y el N.I.F. del despacho (\"Ordenante\" y \"N.I.F. del ordenante\"): las facturas "
                 "saldrán sin los datos del emisor."},
        {"   ", "B99999999", "falta el nombre del despacho (\"Ordenante\"): las facturas saldrán sin él."},
        {"Asesoría", "", "falta el N.I.F. del despacho (\"N.I.F. del ordenante\"): las facturas saldrán sin él."},
        {"Asesoría", "B99999999", nullptr},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.nombre) + "|" + caso.cif);
        ajuste(QStringLiteral("Facturación"), QStringLiteral("Ordenante"), QString::fromUtf8(caso.nombre));
        ajuste(QStringLiteral("Facturación"), QStringLiteral("CIFOrdenante"), QString::fromUtf8(caso.cif));
        for (SalidaFacturacion salida : {SalidaFacturacion::Impresora, SalidaFacturacion::EFactura}) {
            if (caso.falta) {
                // "No": nothing of the run happens.
                const QString antes = todo();
                test::messageBoxes().expect(QStringLiteral("En los parámetros de configuración ")
                                                + QString::fromUtf8(caso.falta) + pie,
                                            ui::vbNo);
                EXPECT_EQ(ejecutar(entrada(salida)), Fin::Detenido);
                EXPECT_EQ(todo(), antes);
                const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
                EXPECT_EQ(caja.buttons, ui::vbYesNo);
                EXPECT_EQ(caja.icon, ui::vbExclamation);
                EXPECT_EQ(caja.title, QStringLiteral("Facturación"));
                test::messageBoxes().answer(ui::vbYes);
            }
            // Going on, the run asks its own question; Cancel saves nothing.
            test::messageBoxes().expect(kPregunta, ui::vbCancel);
            EXPECT_EQ(ejecutar(entrada(salida)), Fin::Cancelado);
        }
        // The preview and the pre-billing save nothing and ask nothing.
        EXPECT_EQ(ejecutar(entrada(SalidaFacturacion::Pantalla)), Fin::Pantalla);
        billing::EntradaFacturacion previa = entrada(SalidaFacturacion::Impresora);
        previa.EsPrefacturacion = true;
        EXPECT_EQ(ejecutar(previa), Fin::Prefacturacion);
    }
}

TEST_F(Preguntas, AMonthBilledAlreadyToSomeClientsIsAskedAboutWithTheirNumber)
{
    ASSERT_EQ(grabar(diciembre()), Fin::Grabado);
    ASSERT_EQ(filas(QStringLiteral("SELECT IdCliente FROM Facturas2026 ORDER BY 1")), (QStringList{"1", "2", "3"}));
    const auto pregunta = [](int n) {
        return QStringLiteral("Los honorarios de Diciembre de 2026 ya se facturaron a %1 de los clientes seleccionados: "
                              "si continúa, %2 de nuevo.\n¿Desea continuar?")
            .arg(n)
            .arg(n == 1 ? QStringLiteral("se le facturarán") : QStringLiteral("se les facturarán"));
    };
    // "No" changes nothing.
    const QString antes = todo();
    test::messageBoxes().expect(pregunta(3), ui::vbNo);
    EXPECT_EQ(ejecutar(diciembre()), Fin::Detenido);
    EXPECT_EQ(todo(), antes);
    // A block counts its clients only; a client whose December invoice is gone counts no more.
    billing::EntradaFacturacion bloque = diciembre();
    bloque.Option2 = true;
    bloque.Text[0] = QStringLiteral("2");
    bloque.Text[1] = QStringLiteral("4");
    test::messageBoxes().expect(pregunta(2), ui::vbNo);
    EXPECT_EQ(ejecutar(bloque), Fin::Detenido);
    // Client 2's invoice deleted as the issued invoices delete one: its fee lines go with it.
    bd.execute(QStringLiteral("DELETE FROM Albaranes2026 WHERE IdCliente = 2 AND Tipo = 'H'"));
    bd.execute(QStringLiteral("DELETE FROM Facturas2026 WHERE IdCliente = 2"));
    test::messageBoxes().expect(pregunta(1), ui::vbNo);
    EXPECT_EQ(ejecutar(bloque), Fin::Detenido);
    // Another month, no month, the preview and the pre-billing ask nothing.
    billing::EntradaFacturacion noviembre = diciembre();
    noviembre.Combo1 = QStringLiteral("Noviembre");
    billing::EntradaFacturacion ninguno = diciembre();
    ninguno.Combo1 = QStringLiteral("Ninguno");
    for (const billing::EntradaFacturacion &e : {noviembre, ninguno}) {
        test::messageBoxes().expect(kPregunta, ui::vbCancel);
        EXPECT_EQ(ejecutar(e), Fin::Cancelado);
    }
    EXPECT_EQ(ejecutar(diciembre(SalidaFacturacion::Pantalla)), Fin::Pantalla);
    billing::EntradaFacturacion previa = diciembre();
    previa.EsPrefacturacion = true;
    EXPECT_EQ(ejecutar(previa), Fin::Prefacturacion);
    // "Sí" bills December again.
    test::messageBoxes().expect(pregunta(2), ui::vbYes);
    EXPECT_EQ(grabar(diciembre()), Fin::Grabado);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente FROM Facturas2026 ORDER BY 1")),
              (QStringList{"1", "1", "2", "3", "3"}));
}

} // namespace
