/*
 * Builds two lists on the client record, one of invoice figures and one of contacts, and keeps
 * them in step with the client shown. The constructor only creates and places the widgets;
 * AlLeerCampos fills both lists, AlDecidirEstado empties them in any state but ClienteMostrado,
 * and Disponer refits them to the window. The queries ask the window for the client id, so it must
 * be current before a fill. Rows of lv_info lead back to filas_ through their tags, so both are
 * cleared and rebuilt together.
 */
#include "billing/clients/windows/resumencliente.h"

#include "billing/clients/paginasclientes.h"
#include "billing/clients/windows/modelotwips.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/ficheroini.h"
#include "billing/data/programvalues.h"
#include "billing/data/shellservices.h"
#include "billing/shell/arranque.h"
#include "billing/widgets/listfill.h"
#include "billing/widgets/listview.h"
#include "common/settingsfile.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>

namespace billing {

namespace {
const QColor kRojo(255, 0, 0);
} // namespace

// Qt parents own the widgets: ficha holds Frame3, the label and lvcontactos, and Frame3 holds
// lv_info. Each connection ends with its list, so this object must live as long as the lists can
// emit.
ResumenCliente::ResumenCliente(AnfitrionClientes &ventana, QWidget *ficha) : ventana_(ventana)
{
    ModeloTwips &g = ventana_.Twips();
    Frame3 = new QGroupBox(QStringLiteral("Información de interés"), ficha);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    g.Colocar(Frame3, 120, 4380, 6330, 3295);
    lv_info = new ListView(Frame3);
    lv_info->setObjectName(QStringLiteral("lv_info"));
    g.Colocar(lv_info, 120, 300, 6090, 2845);
    QObject::connect(lv_info, &QTreeWidget::itemDoubleClicked, lv_info, [this] { lv_info_DblClick(); });

    Label1_9 = new QLabel(QStringLiteral("Contactos"), ficha);
    Label1_9->setObjectName(QStringLiteral("Label1_9"));
    g.Colocar(Label1_9, 6570, 4365, 5805, 195);
    lvcontactos = new ListView(ficha);
    lvcontactos->setObjectName(QStringLiteral("lvcontactos"));
    g.Colocar(lvcontactos, 6570, 4560, 5805, 3045);
    QObject::connect(lvcontactos, &QTreeWidget::itemClicked, lvcontactos, [this] { lvcontactos_Click(); });
    QObject::connect(lvcontactos, &QTreeWidget::itemDoubleClicked, lvcontactos, [this] { lvcontactos_DblClick(); });
}

void ResumenCliente::vaciar()
{
    lv_info->clearRows();
    filas_.clear();
    lvcontactos->clearRows();
    lvcontactos->setToolTip(QString());
}

void ResumenCliente::CargarInfoInteres()
{
    lv_info->clearRows();
    filas_.clear();
    // The columns are made once and kept by later fills. A list 6090 twips wide gives 4267 and
    // 1522, leaving 301 free.
    if (lv_info->columns() < 2) {
        const int ancho = ventana_.Twips()[lv_info].Width();
        lv_info->clearColumns();
        lv_info->addColumn(QStringLiteral("Concepto"), ancho * 3 / 4 - 300);
        lv_info->addColumn(QStringLiteral("Valor"), ancho / 4, Qt::AlignRight);
    }
    const int actual = ui::today().year();
    const int primero = InfoInteres::PrimerAnio(
        LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("EjercicioInfo"), QString::number(actual)),
        actual);
    filas_ = InfoInteres::Filas(BdPrincipal, ventana_.IdClienteFicha(), primero, actual);
    QList<QTreeWidgetItem *> filas;
    for (size_t i = 0; i < filas_.size(); ++i) {
        QTreeWidgetItem *f = lv_info->makeRow(filas_[i].concepto, {filas_[i].valor}, qint64(i));
        if (filas_[i].pendiente)
            f->setForeground(0, kRojo);
        filas.append(f);
    }
    lv_info->addRows(filas);
}

void ResumenCliente::CargarContactosFicha()
{
    CargarListaDesdeSql(lvcontactos,
                        QStringLiteral("SELECT IdTelefono, Tipo, Numero FROM CLITELEFONOS WHERE IdEmpresa = %1 "
                                       "ORDER BY Descripcion")
                            .arg(ventana_.IdClienteFicha()));
    // The one-letter type column is as wide as its heading, "TIPO", needs (200 twips cut it).
    const int tipo = std::max(200, ui::pixelsToTwipsX(ui::headingWidth(lvcontactos->header(), 0)));
    // Columns count from 1 here but from 0 in headingWidth. With tipo at 600 in a list 5805 wide,
    // the number column gets 5185.
    lvcontactos->setColumnWidthTwips(1, tipo);
    lvcontactos->setColumnWidthTwips(2, ventana_.Twips()[lvcontactos].Width() - tipo - 20);
}

void ResumenCliente::lv_info_DblClick()
{
    const int n = lv_info->selectedRow();
    if (lv_info->rows() == 0 || n == 0)
        return;
    // Rows count from 1, with 0 for no selection, while tags count from 0. A negative tag fails
    // the range check too, as the cast makes it huge.
    const auto i = size_t(lv_info->tag(n).toLongLong());
    if (i >= filas_.size() || !filas_[i].pendiente)
        return;
    // A copy, so that a refill of filas_ while the question is open cannot change the invoice
    // being marked.
    const FilaInfoInteres fila = filas_[i];
    if (ui::MsgBox(InfoInteres::Pregunta(fila), ui::vbYesNo | ui::vbInformation, QStringLiteral("Aviso"),
                   ventana_.Ventana())
        != ui::vbYes)
        return;
    EjecutarEnVentana(
        ventana_.Ventana(), [&] { InfoInteres::MarcarCobrada(BdPrincipal, ventana_.IdClienteFicha(), fila); },
        QString());
    CargarInfoInteres();
}

void ResumenCliente::lvcontactos_Click()
{
    const int n = lvcontactos->selectedRow();
    if (n > 0)
        lvcontactos->setToolTip(lvcontactos->subItem(n, 1));
}

void ResumenCliente::lvcontactos_DblClick()
{
    const int n = lvcontactos->selectedRow();
    if (n == 0)
        return;
    // The row text is Tipo and subitem 1 is Numero, which for an "E" row is the address.
    if (lvcontactos->rowText(n) == QLatin1String("E"))
        AbrirCorreo(ventana_.Ventana(), lvcontactos->subItem(n, 1));
    else
        ventana_.SeleccionarPagina(paginas_clientes::Contacto);
}

void ResumenCliente::AlLeerCampos(const db::Row &)
{
    CargarInfoInteres();
    CargarContactosFicha();
}

void ResumenCliente::AlDecidirEstado(EstadoCarga estado)
{
    if (estado != EstadoCarga::ClienteMostrado)
        vaciar();
}

// The offsets agree with the constructor's sizes: a TH of 7695 gives Frame3 3295, lv_info 2845 and
// lvcontactos 3045. Frame3 goes before lv_info, whose height is taken from it.
void ResumenCliente::Disponer(const MedidasVentana &m)
{
    ModeloTwips &g = ventana_.Twips();
    g[Frame3].PonerAlto(m.TH - 4400);
    g[lv_info].PonerAlto(g[Frame3].Height() - 450);
    g[lvcontactos].PonerAlto(m.TH - 4650);
    g[lvcontactos].PonerAncho(m.W - m.P - 6990);
    const int ancho = g[lvcontactos].Width();
    EstirarColumna(lvcontactos, 2, ancho, {1}, ancho > 350 ? 350 : 0);
    g[Label1_9].PonerAncho(m.W - m.P - 6990);
}

} // namespace billing
