// What a user types into the data-entry fields of the record windows is what is stored: one
// table of keystroke cases sent to the real windows of the running program over a real SQLite
// file, read back with sqlite3. Amounts with a decimal comma or point, a comma in a whole
// number, a bank account typed after "new", short dates with two- or four-digit years into a
// second new payment, and the remittance window's pre-filled zeros. The keys go straight into
// the fields as the windows leave them: no Home, End or deletions first.
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "billing/cases/windows/detalleexpediente.h"
#include "billing/cases/windows/detalletarea.h"
#include "billing/cases/windows/paginaexpedientes.h"
#include "billing/cases/windows/registroexpedientes.h"
#include "billing/fees/windows/paginaalbaranes.h"
#include "billing/fees/windows/paginaentregas.h"
#include "billing/fees/windows/paginahonorarios.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/invoices/windows/frmfacturasemitidas.h"
#include "billing/invoices/windows/registrofacturas.h"
#include "billing/remittances/windows/frmremesas.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/partesregistro.h"
#include "control/windows/velnod.h"

#include <QStackedWidget>
#include <QTableWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;

enum class Donde {
    Albaran,       // a new delivery note's "Importe"
    Entrega,       // a new payment on account's "Importe"
    Factura,       // the invoice record's " Base imponible"
    Tarea,         // a new task's " Honorarios tarea"
    Honorario,     // a new fee's amount on the fees page
    OrdenTarea,    // a new task's " Nº orden", a whole number
    CuentaNueva,   // "Cuenta bancaria" of a new client after a saved one with an account
    FechaEntrega,  // the date of a second new payment on account
    Remesa,        // entity, office and credit account over the remittance window's zeros
};

struct Caso {
    const char *nombre;
    Donde donde;
    const char *teclas;
    const char *leido; // what the database (or the remittance's fields) holds afterwards
};

// Amounts are read back with four decimals, so every window's column compares alike.
const Caso kCasos[] = {
    {"AlbaranComa", Donde::Albaran, "60,00", "60.0000"},
    {"AlbaranPunto", Donde::Albaran, "60.00", "60.0000"},
    {"AlbaranMiles", Donde::Albaran, "1234,5", "1234.5000"},
    {"AlbaranMedio", Donde::Albaran, "0,5", "0.5000"},
    {"EntregaComa", Donde::Entrega, "60,00", "60.0000"},
    {"EntregaPunto", Donde::Entrega, "60.00", "60.0000"},
    {"EntregaMiles", Donde::Entrega, "1234,5", "1234.5000"},
    {"EntregaMedio", Donde::Entrega, "0,5", "0.5000"},
    {"FacturaComa", Donde::Factura, "60,00", "60.0000"},
    {"FacturaPunto", Donde::Factura, "60.00", "60.0000"},
    {"FacturaMiles", Donde::Factura, "1234,5", "1234.5000"},
    {"FacturaMedio", Donde::Factura, "0,5", "0.5000"},
    {"TareaComa", Donde::Tarea, "60,00", "60.0000"},
    {"TareaPunto", Donde::Tarea, "60.00", "60.0000"},
    {"TareaMiles", Donde::Tarea, "1234,5", "1234.5000"},
    {"TareaMedio", Donde::Tarea, "0,5", "0.5000"},
    {"HonorarioComa", Donde::Honorario, "60,00", "60.0000"},
    {"HonorarioPunto", Donde::Honorario, "60.00", "60.0000"},
    {"HonorarioMiles", Donde::Honorario, "1234,5", "1234.5000"},
    {"HonorarioMedio", Donde::Honorario, "0,5", "0.5000"},
    {"ComaEnNumeroEntero", Donde::OrdenTarea, "2,5", "25"},
    {"CuentaTrasNuevo", Donde::CuentaNueva, "20381234610001234563", "2038|1234|61|0001234563"},
    {"FechaAnioDeDosCifras", Donde::FechaEntrega, "15/12/26", "2026-12-15"},
    {"FechaAnioDeCuatroCifras", Donde::FechaEntrega, "15/12/2026", "2026-12-15"},
    {"FechaSoloCifras", Donde::FechaEntrega, "15122026", "2026-12-15"},
    {"RemesaSobreLosCeros", Donde::Remesa, "2038|1234|20381234610001234563", "2038|1234|20381234610001234563"},
};

void PrintTo(const Caso &c, std::ostream *os) { *os << c.nombre; }

class Tecleo : public test::VentanaClientes, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override
    {
        VentanaClientes::SetUp();
        billing::RegistrarDatosFacturacion();
        billing::RegistrarExpedientes();
        billing::RegistrarFacturas();
        test::clock().current = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
        // Bank settings present but empty: the remittance window offers zeros.
        for (const char *clave : {"EntidadAbono", "AgenciaAbono", "DígitosAbono", "CuentaAbono"})
            ajuste(QStringLiteral("Facturación"), QString::fromUtf8(clave), QString());
        datos(QStringLiteral(
            "INSERT INTO CLIENTES (IdCliente, nombre) VALUES (1, 'Ana');"
            "INSERT INTO CONCEPTOS (IdConcepto, Texto) VALUES (3, 'Nóminas');"
            "INSERT INTO EXPEDIENTES (Id, IdCliente, Numero, Serie, Codigo, Descripcion) VALUES "
            "(1, 1, 1, '2026', 'REN', 'Renta 2025');"
            "INSERT INTO Facturas2026 (IdFactura, Serie, Fecha, IdCliente, Base, Cobrada) VALUES "
            "(1, 'A ', '2026-03-05', 1, 1000.5, 0);"));
        abrir();
    }

    void pagina(int p)
    {
        v->SeleccionarPagina(p);
        QCoreApplication::processEvents();
    }
    static void boton(QToolBar *barra, const char *clave)
    {
        billing::BotonDe(barra, QString::fromUtf8(clave))->trigger();
        QCoreApplication::processEvents();
    }
    // What the page left in the focus receives the keys, as the user types them.
    void teclear(const QString &teclas)
    {
        escribir(teclas);
    }
    static QString importe(const char *tabla, const char *columna, const char *orden)
    {
        return QStringLiteral("SELECT printf('%.4f', %2) FROM %1 ORDER BY %3 DESC LIMIT 1")
            .arg(QString::fromLatin1(tabla), QString::fromLatin1(columna), QString::fromLatin1(orden));
    }

    QString albaran(const QString &teclas)
    {
        pagina(pc::Albaranes);
        auto &p = *dynamic_cast<billing::PaginaAlbaranes *>(v->pagina(pc::Albaranes));
        boton(p.ToolbarAlba, "NUEVO");
        EXPECT_EQ(foco(), p.Velnod1Alba[3]) << "a new note starts in its amount";
        teclear(teclas);
        tecla(Qt::Key_F9);
        return sqlite(importe("ALBARANES2026", "Importe", "IdAlbaran"));
    }
    // A new payment: its date, Enter, a description, Enter, its amount, F9.
    void entrega(const QString &fecha, const QString &cantidad)
    {
        pagina(pc::ACuenta);
        auto &p = *dynamic_cast<billing::PaginaEntregas *>(v->pagina(pc::ACuenta));
        boton(p.ToolEntregas, "NUEVO");
        EXPECT_EQ(foco(), p.Velnod2[3]) << "a new payment starts in its date";
        teclear(fecha);
        enfocar(p.Velnod2[1]);
        teclear(QStringLiteral("Provisión"));
        enfocar(p.Velnod2[2]);
        teclear(cantidad);
        tecla(Qt::Key_F9);
    }
    QString factura(const QString &teclas)
    {
        EXPECT_TRUE(billing::AbrirVentana(QStringLiteral("FrmFacturasEmitidas"), billing::Apertura::SinEsperar,
                                          billing::MDIForm1::actual()));
        auto *w = qobject_cast<billing::FrmFacturasEmitidas *>(billing::VentanaCargada(QStringLiteral("FrmFacturasEmitidas")));
        if (!w)
            return QStringLiteral("no invoice window");
        w->ListView1->selectRow(1);
        dobleClic(w->ListView1, 1);
        EXPECT_EQ(w->sTab->currentIndex(), billing::FrmFacturasEmitidas::PestanaDetalle);
        EXPECT_EQ(foco(), w->Velnod1[3]) << "the record opens on its base";
        qDebug() << "before" << w->Velnod1[3]->text() << w->Velnod1[3]->selText() << w->Velnod1[3]->core().caretPos();
        teclear(teclas);
        qDebug() << "after" << w->Velnod1[3]->text();
        tecla(Qt::Key_F9);
        return sqlite(importe("Facturas2026", "Base", "IdFactura"));
    }
    // A new task of case file 1: its number and description, then `enHonorarios` into its fees.
    void tarea(const QString &enOrden, const QString &enHonorarios)
    {
        pagina(pc::Expedientes);
        auto &px = *static_cast<billing::PaginaExpedientes *>(v->pagina(pc::Expedientes));
        dobleClic(px.LvEx, 1);
        billing::DetalleExpediente &d = px.Detalle();
        boton(d.Toolbar3, "AÑADIR");
        billing::DetalleTarea &t = d.Tarea();
        EXPECT_TRUE(t.Visible());
        if (!enOrden.isEmpty()) {
            enfocar(t.Velnod2Ex[0]);
            teclear(enOrden);
            EXPECT_TRUE(t.Velnod2Ex[0]->refusalShown()) << "the refused comma shows";
        }
        enfocar(t.Velnod2Ex[1]);
        teclear(QStringLiteral("Declaración"));
        enfocar(t.Velnod2Ex[5]);
        teclear(enHonorarios);
        tecla(Qt::Key_F9);
    }
    QString honorario(const QString &teclas)
    {
        pagina(pc::Honorarios);
        auto &p = *dynamic_cast<billing::PaginaHonorarios *>(v->pagina(pc::Honorarios));
        enfocar(p.Flex);
        tecla(Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(foco(), p.TxtConcepto);
        teclear(QStringLiteral("3"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), p.txtImporte);
        teclear(teclas);
        tecla(Qt::Key_F9);
        return sqlite(importe("HONORARIOS", "Importe", "rowid"));
    }
    // Ana saved with an account, then a new client: its name, Enter to the account, the digits.
    QString cuentaNueva(const QString &teclas)
    {
        enfocar(ficha().Velnod1[0]);
        teclear(QStringLiteral("21000418450200051332"));
        tecla(Qt::Key_F9);
        EXPECT_EQ(sqlite(QStringLiteral("SELECT Cuenta FROM CLIENTES WHERE IdCliente = 1")), QStringLiteral("0200051332"));
        pulsar("AÑADIR");
        EXPECT_EQ(foco(), ficha().txt[1]);
        teclear(QStringLiteral("Berta"));
        for (int i = 0; i < 10 && foco() != ficha().Velnod1[0]; ++i)
            tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), ficha().Velnod1[0]) << "Enter leads to the account";
        teclear(teclas);
        tecla(Qt::Key_F9);
        return sqlite(QStringLiteral("SELECT Banco || '|' || AGENCIA || '|' || CCC || '|' || Cuenta FROM CLIENTES "
                                     "WHERE nombre = 'Berta'"));
    }
    // A click into each pre-filled field, then its digits.
    QString remesa(const QString &teclas)
    {
        billing::FrmRemesas w(billing::MDIForm1::actual());
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(w.Velnod1[1]->value().toString(), QStringLiteral("0000"));
        EXPECT_EQ(w.Velnod1[2]->value().toString(), QStringLiteral("0000"));
        EXPECT_EQ(w.Velnod1[0]->visualText(), QStringLiteral("0000-0000-00-0000000000"));
        const QStringList partes = teclas.split(u'|');
        const int campos[] = {1, 2, 0};
        for (int i = 0; i < 3; ++i) {
            velnod::Velnod *c = w.Velnod1[size_t(campos[i])];
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() / 2, c->height() / 2));
            QCoreApplication::processEvents();
            EXPECT_TRUE(c->hasFocus());
            QTest::keyClicks(c, partes.at(i));
        }
        const billing::CamposRemesa leidos = w.Campos();
        return leidos.entidad + u'|' + leidos.oficina + u'|' + leidos.cuentaAbono;
    }

    QString ejecutar(const Caso &c)
    {
        const QString teclas = QString::fromUtf8(c.teclas);
        switch (c.donde) {
        case Donde::Albaran: return albaran(teclas);
        case Donde::Entrega:
            entrega(QStringLiteral("100326"), teclas);
            return sqlite(importe("ENTREGASACUENTA", "Importe", "IdEntrega"));
        case Donde::Factura: return factura(teclas);
        case Donde::Tarea:
            tarea(QString(), teclas);
            return sqlite(importe("TAREAS", "Importe", "Id"));
        case Donde::Honorario: return honorario(teclas);
        case Donde::OrdenTarea:
            tarea(teclas, QStringLiteral("10"));
            return sqlite(QStringLiteral("SELECT IdTarea FROM TAREAS ORDER BY Id DESC LIMIT 1"));
        case Donde::CuentaNueva: return cuentaNueva(teclas);
        case Donde::FechaEntrega:
            entrega(QStringLiteral("010326"), QStringLiteral("5"));
            entrega(teclas, QStringLiteral("7"));
            return sqlite(QStringLiteral("SELECT Fecha FROM ENTREGASACUENTA ORDER BY IdEntrega DESC LIMIT 1"));
        case Donde::Remesa: return remesa(teclas);
        }
        return {};
    }
};

TEST_P(Tecleo, WhatIsTypedIsWhatIsStored)
{
    const Caso &c = GetParam();
    EXPECT_EQ(ejecutar(c), QString::fromUtf8(c.leido));
    EXPECT_TRUE(test::messageBoxes().shown().empty()) << test::messageBoxes().shown().front().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Campos, Tecleo, ::testing::ValuesIn(kCasos),
                         [](const auto &info) { return std::string(info.param.nombre); });

} // namespace
