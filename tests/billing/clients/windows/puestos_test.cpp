// Two workstations on one database file (or one server database), each driving the real
// client window: this test's program and a second process with a program folder of its own. A
// save never wipes what the other seat stored, and a save the other seat's write refuses keeps
// what was typed.
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "billing/data/versionfila.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "tests/billing/puesto.h"
#include "platform/text/strings.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/dbclient.h"
#include "tests/support/lecturabase.h"

#include <gtest/gtest.h>

ZVK_TEST_CHILD(puestoClientes)
{
    return test::EjecutarPuesto(args, [] {
        billing::RegistrarClientes();
        billing::RegistrarDatosFacturacion();
    });
}

namespace {

namespace pc = billing::paginas_clientes;
using test::VentanaClientes;

const QString kBloqueada = QStringLiteral("La base de datos está bloqueada por otro usuario: no se ha guardado nada. "
                                          "Vuelva a intentarlo dentro de un momento (database is locked) [5]");

class Puestos : public VentanaClientes {
protected:
    void SetUp() override
    {
        VentanaClientes::SetUp();
        billing::RegistrarDatosFacturacion();
        clientes(2);
    }
    QString cliente(const char *columnas) const
    {
        return QString::fromUtf8(test::leerBase(ruta, QStringLiteral("SELECT %1 FROM CLIENTES WHERE IdCliente = 1")
                                                          .arg(QLatin1String(columnas))))
            .trimmed();
    }
    void teclearEn(int campo, const QString &texto)
    {
        enfocar(ficha().txt[size_t(campo)]);
        ficha().txt[size_t(campo)]->selectAll();
        escribir(texto);
    }
    // Both seats read client 1; each save sees the other's.
    void dosPuestosNoSeBorran()
    {
        abrir();
        ASSERT_EQ(v->IdClienteFicha(), 1);
        test::Puesto otro(QStringLiteral("puestoClientes"), ruta);
        ASSERT_TRUE(otro.Listo()) << otro.Error().toStdString();

        // The other seat, which read client 1 too, stores its province.
        EXPECT_EQ(otro.Orden(QStringLiteral("cliente 1")), QStringLiteral("hecho"));
        EXPECT_EQ(otro.Orden(QStringLiteral("campo 5 Teruel")), QStringLiteral("hecho"));
        EXPECT_EQ(otro.Orden(QStringLiteral("grabar")), QStringLiteral("hecho"));
        EXPECT_EQ(cliente("Provincia"), QStringLiteral("Teruel"));

        // This seat changes only the group: refused with the box, nothing written, what was typed
        // kept with its mark.
        teclearEn(7, QStringLiteral("zona norte"));
        test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
        pulsar("GRABAR");
        EXPECT_EQ(cliente("quote(Provincia) || '|' || quote(Grupo)"), QStringLiteral("'Teruel'|' '"));
        EXPECT_TRUE(grabarActivo());
        EXPECT_EQ(ficha().Texto(7), QStringLiteral("zona norte"));
        EXPECT_EQ(text::trim(ficha().Texto(5)), QString());
        const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
        EXPECT_EQ(caja.buttons, ui::vbYesNo);
        EXPECT_EQ(caja.icon, ui::vbExclamation);

        // Read again: the other seat's province shows, the typed group is gone; saved anew, both stay.
        test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
        pulsar("GRABAR");
        EXPECT_FALSE(grabarActivo());
        EXPECT_EQ(ficha().Texto(5), QStringLiteral("Teruel"));
        EXPECT_EQ(text::trim(ficha().Texto(7)), QString());
        teclearEn(7, QStringLiteral("zona norte"));
        pulsar("GRABAR");
        EXPECT_FALSE(grabarActivo());
        EXPECT_EQ(cliente("Provincia || '|' || Grupo"), QStringLiteral("Teruel|ZONA NORTE"));

        // Now the other seat's record is the old one: its save is refused the same way.
        EXPECT_EQ(otro.Orden(QStringLiteral("campo 4 Huesca")), QStringLiteral("hecho"));
        EXPECT_EQ(otro.Orden(QStringLiteral("grabar")), QStringLiteral("caja: ") + billing::TextoRegistroCambiado().replace(
                                                                                        QStringLiteral("\n"), QStringLiteral(" / ")));
        EXPECT_EQ(otro.Orden(QStringLiteral("no")), QStringLiteral("hecho"));
        EXPECT_EQ(cliente("quote(Ciudad) || '|' || Provincia || '|' || Grupo"), QStringLiteral("' '|Teruel|ZONA NORTE"));
    }
};

TEST_F(Puestos, TwoSeatsSavingOneClientNeverWipeWhatTheOtherStored) { dosPuestosNoSeBorran(); }

// The same two seats with the database on a server.
class PuestosServidor : public Puestos {
protected:
    void SetUp() override
    {
        VentanaClientes::SetUp();
        billing::RegistrarDatosFacturacion();
        servidor = std::make_unique<test::BaseComprobada>(dir.path(), 2026, QString(), test::Motor::PostgreSQL);
        ruta = servidor->ruta();
        ajuste(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), ruta);
        clientes(2);
    }
    std::unique_ptr<test::BaseComprobada> servidor;
};

TEST_F(PuestosServidor, TwoSeatsSavingOneClientNeverWipeWhatTheOtherStored) { dosPuestosNoSeBorran(); }

TEST_F(Puestos, ASaveWhileTheOtherSeatWritesIsRefusedKeptAndSavedOnRetry)
{
    abrir();
    test::DbClient otro(ruta);
    ASSERT_TRUE(otro.isOpen()) << otro.error().toStdString();
    // The other seat is in the middle of a write.
    ASSERT_EQ(otro.run(QStringLiteral("BEGIN IMMEDIATE")), QStringLiteral("ok"));
    ASSERT_EQ(otro.run(QStringLiteral("UPDATE CLIENTES SET Notas = 'de otro' WHERE IdCliente = 2")), QStringLiteral("ok"));

    teclearEn(5, QStringLiteral("Huesca"));
    test::messageBoxes().expect(kBloqueada);
    pulsar("GRABAR");
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbCritical);
    EXPECT_TRUE(grabarActivo());
    EXPECT_EQ(ficha().Texto(5), QStringLiteral("Huesca"));

    // Leaving the page asks, the save fails again: the record stays shown with its mark.
    test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios realizados?"), ui::vbYes);
    test::messageBoxes().expect(kBloqueada);
    v->SeleccionarPagina(pc::Notas);
    QCoreApplication::processEvents();
    EXPECT_EQ(v->PaginaActual(), pc::Ficha);
    EXPECT_TRUE(grabarActivo());
    EXPECT_EQ(ficha().Texto(5), QStringLiteral("Huesca"));
    EXPECT_EQ(cliente("quote(Provincia)"), QStringLiteral("NULL"));

    // The other seat done, the same save goes through.
    ASSERT_EQ(otro.run(QStringLiteral("COMMIT")), QStringLiteral("ok"));
    pulsar("GRABAR");
    EXPECT_FALSE(grabarActivo());
    EXPECT_EQ(cliente("Provincia"), QStringLiteral("Huesca"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Notas FROM CLIENTES WHERE IdCliente = 2")), QStringLiteral("de otro"));
}

} // namespace
