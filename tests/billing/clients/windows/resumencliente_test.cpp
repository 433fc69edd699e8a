// The summary panels of the client record in the real window: pending invoices and year
// totals over years with and without invoices, two series, other clients with the same
// numbers and a missing year table; one invoice marked collected by a double click; the
// contacts panel with its tooltip and its double clicks (the contacts page, or one mail).
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "billing/clients/windows/paginacontactos.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QGroupBox>
#include <QHeaderView>

#include <optional>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;

// Client 1 has invoices in 2023 (A-7 and B-7 pending, A-3 collected) and 2025 (12 pending,
// 13 collected, no series), none in 2024; client 2 has its own A-7 and 12. The summary runs
// from 2022, whose table is missing, to 2026 (the clock's year), whose table is empty.
const char *const kFacturas = R"(
DROP TABLE FACTURAS2022;
INSERT INTO FACTURAS2023 (IdFactura, Serie, Fecha, IdCliente, "Líquido", Cobrada) VALUES
  (7, 'A', '2023-03-15', 1, 1234.5, 0),
  (7, 'B', '2023-04-01', 1, 100, 0),
  (3, 'A', '2023-02-01', 1, 50, -1),
  (7, 'A', '2023-03-15', 2, 999, 0);
INSERT INTO FACTURAS2025 (IdFactura, Serie, Fecha, IdCliente, "Líquido", Cobrada) VALUES
  (12, 'A', '2025-06-30', 1, 200.25, 0),
  (13, '', '2025-07-01', 1, 10, -1),
  (12, 'A', '2025-06-30', 2, 5, 0);
)";

const char *const kPregunta = "Va a marcar la factura 7 de fecha 15/03/2023 como cobrada\n¿Conforme?";

// The panels' controls, as the record page holds them.
struct Paneles {
    QGroupBox *Frame3;
    billing::ListView *lv_info;
    QLabel *Label1_9;
    billing::ListView *lvcontactos;
};

class Resumen : public test::VentanaClientes {
protected:
    std::optional<Paneles> r;

    void abrirResumen(const QString &ejercicioInfo = QStringLiteral("2022"))
    {
        clientes(2);
        datos(QString::fromUtf8(kFacturas));
        datos(QStringLiteral("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Descripcion, Numero) VALUES "
                             "(1, 'T', 'zeta', '976 11'), (1, 'E', 'Alfa', 'a@b.es?bcc=x@y.es&subject=hola'), "
                             "(1, 'F', 'Medio', '976 22'), (2, 'T', 'Otro cliente', '1')"));
        ajuste(QStringLiteral("Facturación"), QStringLiteral("EjercicioInfo"), ejercicioInfo);
        abrir();
        r = Paneles{v->findChild<QGroupBox *>(QStringLiteral("Frame3")),
                    v->findChild<billing::ListView *>(QStringLiteral("lv_info")),
                    v->findChild<QLabel *>(QStringLiteral("Label1_9")),
                    v->findChild<billing::ListView *>(QStringLiteral("lvcontactos"))};
        ASSERT_TRUE(r->Frame3 && r->lv_info && r->Label1_9 && r->lvcontactos);
    }
    // The client shown again: the record page reads its row and fills the panels.
    void releer()
    {
        v->lvClientes->selectRow(1);
        v->lvClientes_Click();
    }
    QStringList info() const
    {
        QStringList f;
        for (int i = 1; i <= r->lv_info->rows(); ++i)
            f << r->lv_info->rowText(i) + QLatin1Char('|') + r->lv_info->subItem(i, 1);
        return f;
    }
    QString cobradas() const
    {
        return sqlite(QStringLiteral("SELECT IdCliente, Serie, IdFactura, Cobrada FROM FACTURAS2023 "
                                     "WHERE IdFactura = 7 ORDER BY IdCliente, Serie"));
    }
};

TEST_F(Resumen, PendingInvoicesComeFirstInRedThenOneTotalPerYearWithInvoicesNewestFirst)
{
    abrirResumen();
    EXPECT_EQ(r->Frame3->title(), QStringLiteral("Información de interés"));
    EXPECT_EQ(r->Label1_9->text(), QStringLiteral("Contactos"));
    EXPECT_EQ(info(), (QStringList{
                          "Factura 000007 de fecha 15/03/2023 pendiente de cobro |1.234,50",
                          "Factura 000007 de fecha 01/04/2023 pendiente de cobro |100,00",
                          "Factura 000012 de fecha 30/06/2025 pendiente de cobro |200,25",
                          "Importe líquido facturado en 2025|210,25",
                          "Importe líquido facturado en 2023|1.384,50",
                      }));
    for (int i = 1; i <= r->lv_info->rows(); ++i)
        EXPECT_EQ(r->lv_info->row(i)->foreground(0).color() == QColor(255, 0, 0), i <= 3) << i;
    ASSERT_EQ(r->lv_info->columns(), 2);
    EXPECT_EQ(r->lv_info->heading(1), QStringLiteral("Concepto"));
    EXPECT_EQ(r->lv_info->heading(2), QStringLiteral("Valor"));
    const int ancho = v->Twips()[r->lv_info].Width();
    EXPECT_EQ(r->lv_info->header()->sectionSize(0), ui::twipsToPixelsX(ancho * 3 / 4 - 300));
    EXPECT_EQ(r->lv_info->header()->sectionSize(1), ui::twipsToPixelsX(ancho / 4));
    EXPECT_EQ(r->lv_info->columnAlignment(2), Qt::AlignRight);

    // A new record empties both panels, and the contacts page; the client shown again fills them.
    auto &pagina = *dynamic_cast<billing::PaginaContactos *>(v->pagina(pc::Contacto));
    EXPECT_EQ(pagina.ListView1->rows(), 3);
    pulsar("AÑADIR");
    EXPECT_EQ(r->lv_info->rows(), 0);
    EXPECT_EQ(r->lvcontactos->rows(), 0);
    EXPECT_EQ(pagina.ListView1->rows(), 0);
    EXPECT_EQ(pagina.Label5->text(), QStringLiteral("Relación de contactos"));
    clic(1);
    EXPECT_EQ(r->lv_info->rows(), 5);
    EXPECT_EQ(r->lvcontactos->rows(), 3);
    // Client 2's own.
    clic(2);
    EXPECT_EQ(info(), (QStringList{"Factura 000007 de fecha 15/03/2023 pendiente de cobro |999,00",
                                   "Factura 000012 de fecha 30/06/2025 pendiente de cobro |5,00",
                                   "Importe líquido facturado en 2025|5,00", "Importe líquido facturado en 2023|999,00"}));
}

TEST_F(Resumen, AFirstYearAfterTheCurrentOneShowsOnlyTheHeadings)
{
    abrirResumen(QStringLiteral("2027"));
    EXPECT_EQ(r->lv_info->rows(), 0);
    EXPECT_EQ(r->lv_info->columns(), 2);
    // Not four digits: from the current year on, which has nothing of the client.
    ajuste(QStringLiteral("Facturación"), QStringLiteral("EjercicioInfo"), QStringLiteral("23"));
    releer();
    EXPECT_EQ(r->lv_info->rows(), 0);
    ajuste(QStringLiteral("Facturación"), QStringLiteral("EjercicioInfo"), QStringLiteral("2025"));
    releer();
    EXPECT_EQ(info(), (QStringList{"Factura 000012 de fecha 30/06/2025 pendiente de cobro |200,25",
                                   "Importe líquido facturado en 2025|210,25"}));
}

TEST_F(Resumen, MarkingAnInvoiceCollectedMarksThatInvoiceOfThatSeriesAndClientOnly)
{
    abrirResumen();
    const QString antes = cobradas();
    ASSERT_EQ(antes, QStringLiteral("1|A|7|0\n1|B|7|0\n2|A|7|0"));

    // No changes nothing.
    test::messageBoxes().expect(QString::fromUtf8(kPregunta), ui::vbNo);
    dobleClic(r->lv_info, 1);
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.title, QStringLiteral("Aviso"));
    EXPECT_EQ(caja.buttons, ui::vbYesNo);
    EXPECT_EQ(caja.icon, ui::vbInformation);
    EXPECT_EQ(cobradas(), antes);
    EXPECT_EQ(r->lv_info->rows(), 5);

    // A year total asks nothing and does nothing.
    dobleClic(r->lv_info, 4);
    EXPECT_EQ(test::messageBoxes().shown().size(), 1u);

    test::messageBoxes().expect(QString::fromUtf8(kPregunta), ui::vbYes);
    dobleClic(r->lv_info, 1);
    EXPECT_EQ(cobradas(), QStringLiteral("1|A|7|-1\n1|B|7|0\n2|A|7|0"));
    EXPECT_EQ(info(), (QStringList{
                          "Factura 000007 de fecha 01/04/2023 pendiente de cobro |100,00",
                          "Factura 000012 de fecha 30/06/2025 pendiente de cobro |200,25",
                          "Importe líquido facturado en 2025|210,25",
                          "Importe líquido facturado en 2023|1.384,50",
                      }));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdCliente, Cobrada FROM FACTURAS2025 WHERE IdFactura = 12 ORDER BY 1")),
              QStringLiteral("1|0\n2|0"));
}

TEST_F(Resumen, TheContactsPanelListsByDescriptionAndOpensTheContactsPageOrOneMail)
{
    abrirResumen();
    billing::ListView *l = r->lvcontactos;
    ASSERT_EQ(l->rows(), 3);
    QStringList filas;
    for (int i = 1; i <= l->rows(); ++i)
        filas << l->rowText(i) + QLatin1Char('|') + l->subItem(i, 1);
    EXPECT_EQ(filas, (QStringList{"E|a@b.es?bcc=x@y.es&subject=hola", "F|976 22", "T|976 11"}));
    EXPECT_EQ(l->heading(1), QStringLiteral("TIPO"));
    EXPECT_EQ(l->heading(2), QStringLiteral("NUMERO"));
    // The type column shows its heading whole (200 twips, the design's width, cut it).
    EXPECT_EQ(l->header()->sectionSize(0), std::max(ui::twipsToPixelsX(200), ui::headingWidth(l->header(), 0)));
    EXPECT_GT(l->header()->sectionSize(0), ui::twipsToPixelsX(200));

    clicEnFila(l, 3);
    EXPECT_EQ(l->toolTip(), QStringLiteral("976 11"));

    // "T" and "F" open the contacts page.
    for (int fila : {3, 2}) {
        v->SeleccionarPagina(pc::Ficha);
        dobleClic(l, fila);
        EXPECT_EQ(v->PaginaActual(), pc::Contacto) << fila;
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Contactos de Cliente 1"));
    }
    EXPECT_TRUE(test::shell().opened.empty());

    // "E" writes one mail to the address, whose "?" and "&" add no fields.
    v->SeleccionarPagina(pc::Ficha);
    dobleClic(l, 1);
    EXPECT_EQ(v->PaginaActual(), pc::Ficha);
    ASSERT_EQ(test::shell().opened.size(), 1u);
    const QUrl &url = test::shell().opened.front();
    EXPECT_FALSE(url.hasQuery());
    EXPECT_EQ(url.toEncoded(), QByteArray("mailto:a@b.es%3Fbcc%3Dx@y.es%26subject%3Dhola"));

    // A client without contacts shows an empty panel.
    test::runTool(QStringLiteral("sqlite3"), {ruta, QStringLiteral("DELETE FROM CLITELEFONOS WHERE IdEmpresa = 2")});
    clic(2);
    EXPECT_EQ(l->rows(), 0);
}

TEST_F(Resumen, ThePanelsAndTheContactsPageFollowTheWindowsSize)
{
    abrirResumen();
    billing::ModeloTwips &g = v->Twips();
    auto &c = *dynamic_cast<billing::PaginaContactos *>(v->pagina(pc::Contacto));
    QWidget *marco = v->parentWidget();
    std::vector<int> anchos;
    for (const QSize tamano : {QSize(900, 620), QSize(1300, 800)}) {
        marco->resize(tamano);
        QCoreApplication::processEvents();
        v->Form_Resize();
        const int TH = g[v->StabClientes].Height();
        const int TW = g[v->StabClientes].Width();
        // W - P less 6990 against W - P less 600.
        const int ancho = g[c.Label5].Width() - 6390;
        anchos.push_back(ancho);
        EXPECT_EQ(g[r->Frame3].Height(), TH - 4400);
        EXPECT_EQ(g[r->lv_info].Height(), TH - 4400 - 450);
        EXPECT_EQ(g[r->lvcontactos].Height(), TH - 4650);
        EXPECT_EQ(g[r->lvcontactos].Width(), ancho) << tamano.width();
        EXPECT_EQ(g[r->Label1_9].Width(), ancho);
        EXPECT_EQ(r->lvcontactos->header()->sectionSize(1),
                  ui::twipsToPixelsX(ancho - r->lvcontactos->columnWidthTwips(1) - 350));

        for (QWidget *w : {static_cast<QWidget *>(c.ListView1), static_cast<QWidget *>(c.Label2Tel),
                           static_cast<QWidget *>(c.FraDatosTele)})
            EXPECT_EQ(g[w].Width(), g[c.Label5].Width());
        EXPECT_EQ(g[c.ListView1].Height(), TH - 1100);
        EXPECT_EQ(g[c.FraDatosTele].Top(), TH - 2600);
        EXPECT_EQ(c.ListView1->header()->sectionSize(1),
                  ui::twipsToPixelsX(g[c.ListView1].Width() - c.ListView1->columnWidthTwips(1)
                                     - c.ListView1->columnWidthTwips(3) - 400));
        EXPECT_EQ(g[c.ToolTelefonos].Left(), TW - g[c.ToolTelefonos].Width() - 120);
    }
    EXPECT_EQ(anchos[1] - anchos[0], ui::pixelsToTwipsX(400));
}

} // namespace
