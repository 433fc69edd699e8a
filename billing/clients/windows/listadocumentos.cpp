/*
 * Shows the files linked to a client and lets the user link, unlink and open them. Each row
 * carries the stored path as its text and the link's id as its tag, and the open and remove
 * actions work from those. After a link is added or removed the list is read again from the
 * database instead of being patched. The host window drives the rest through the callbacks:
 * caption, page state, loading and layout.
 */
#include "billing/clients/windows/listadocumentos.h"

#include "billing/clients/tabladocumentos.h"
#include "billing/clients/windows/controlpestanas.h"
#include "billing/clients/windows/modelotwips.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/widgets/listview.h"
#include "platform/db/recordset.h"
#include "platform/fs/paths.h"
#include "platform/shell/shell.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "common/abrirfichero.h"

#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QStyle>
#include <QToolButton>

Q_DECLARE_LOGGING_CATEGORY(lcClientes)

namespace billing {

namespace {
// Counted from 0, so this is the second page; page 0 is the one shown again when there is no
// stored client.
constexpr int kPaginaDocumentos = 1;
const QString kTitulo = QStringLiteral("Documentos adjuntos del cliente: ");

// The file a stored path names here.
QString ficheroDe(const QString &documento) { return fs::resolvePath(fs::fromWindowsPath(documento)); }
} // namespace

const QString ListaDocumentos::TituloDialogo = QStringLiteral("Seleccion de fichero ...");
const QString ListaDocumentos::FiltroDialogo = QStringLiteral("Todos los ficheros *.* (*)");

// The controls are children of the page, which deletes them; the pointers kept here do not own
// them.
ListaDocumentos::ListaDocumentos(AnfitrionClientes &ventana, ControlPestanas *stabDocumentos)
    : ventana_(ventana), stab_(stabDocumentos)
{
    ModeloTwips &g = ventana_.Twips();
    QWidget *pagina = stab_->pagina(kPaginaDocumentos);
    lblDocumentosCliente = new QLabel(kTitulo, pagina);
    lblDocumentosCliente->setObjectName(QStringLiteral("lblDocumentosCliente"));
    g.Colocar(lblDocumentosCliente, 120, 120, 12315, 255);

    // The buttons share one row and size. The first spans 120 to 420, so the second, at 480,
    // leaves a gap of 60 twips.
    const auto boton = [&](const char *nombre, const char *consejo, QStyle::StandardPixmap imagen, int izquierda) {
        auto *b = new QToolButton(pagina);
        b->setObjectName(QString::fromUtf8(nombre));
        b->setToolTip(QString::fromUtf8(consejo));
        b->setIcon(pagina->style()->standardIcon(imagen));
        b->setAutoRaise(true);
        g.Colocar(b, izquierda, 420, 300, 300);
        return b;
    };
    imgNuevaObserva = boton("imgNuevaObserva", "Nuevo documentos adjunto", QStyle::SP_FileIcon, 120);
    imgEliminaObserva = boton("imgEliminaObserva", "Eliminar documento", QStyle::SP_TrashIcon, 480);
    // The button as context ends the connection when the button goes, but the call uses this
    // object, which therefore has to live as long as its buttons.
    QObject::connect(imgNuevaObserva, &QToolButton::clicked, imgNuevaObserva, [this] { imgNuevaObserva_Click(); });
    QObject::connect(imgEliminaObserva, &QToolButton::clicked, imgEliminaObserva, [this] { imgEliminaObserva_Click(); });

    LvDocumentos = new ListView(pagina);
    LvDocumentos->setObjectName(QStringLiteral("LvDocumentos"));
    LvDocumentos->addColumn(QStringLiteral("Nombre del fichero"), 2540);
    LvDocumentos->addColumn(QStringLiteral("Tamaño"), 2469, Qt::AlignRight);
    LvDocumentos->addColumn(QStringLiteral("Fecha creacción"), 2469);
    g.Colocar(LvDocumentos, 120, 780, 12315, 6815);
    QObject::connect(LvDocumentos, &QTreeWidget::itemDoubleClicked, LvDocumentos, [this] { LvDocumentos_DblClick(); });
}

// Database errors are left to the caller. The rows are cleared before the query, so after a
// failure the list is empty and does not show another client's links.
void ListaDocumentos::CargarLvDocumentos()
{
    LvDocumentos->clearRows();
    QList<QTreeWidgetItem *> filas;
    for (const DocumentoCliente &d : TablaDocumentos(BdPrincipal).Lista(ventana_.IdClienteFicha())) {
        const DatosFichero f = TablaDocumentos::Fichero(d.documento);
        filas.append(LvDocumentos->makeRow(d.documento, {f.tamano, f.fecha}, d.id));
    }
    LvDocumentos->addRows(filas);
    // Rows count from 1; a selected row of 0 means none, which the remove and open actions test
    // for.
    if (!filas.isEmpty())
        LvDocumentos->selectRow(1);
}

void ListaDocumentos::imgNuevaObserva_Click()
{
    const std::optional<QString> fichero =
        ui::dialogs().openFile(TituloDialogo, QString(), FiltroDialogo, ventana_.Ventana());
    // A cancelled dialog gives no value. The file is looked for through ficheroDe, as a double
    // click does later, while the path passed on to be linked is the one the dialog gave.
    if (!fichero || fichero->isEmpty() || !QFileInfo::exists(ficheroDe(*fichero)))
        return;
    try {
        TablaDocumentos(BdPrincipal).Anadir(ventana_.IdClienteFicha(), *fichero);
        CargarLvDocumentos();
    } catch (const db::Error &e) {
        // The action ends without a message; the list shows what is stored.
        qCWarning(lcClientes) << "document not linked:" << e.message();
    }
}

void ListaDocumentos::imgEliminaObserva_Click()
{
    const int n = LvDocumentos->selectedRow();
    if (LvDocumentos->rows() == 0 || n == 0)
        return;
    if (ui::MsgBox(QStringLiteral("¿Confirma que desea eliminar el vínculo al documento? ") + LvDocumentos->rowText(n),
                   ui::vbInformation | ui::vbYesNo, QStringLiteral("Aviso"), ventana_.Ventana())
        != ui::vbYes)
        return;
    EjecutarEnVentana(
        ventana_.Ventana(),
        [&] {
            // The id is read from the row before the reload, which rebuilds the list and makes n
            // meaningless.
            TablaDocumentos(BdPrincipal).Eliminar(LvDocumentos->tag(n).toLongLong());
            CargarLvDocumentos();
        },
        QString());
}

void ListaDocumentos::LvDocumentos_DblClick()
{
    const int n = LvDocumentos->selectedRow();
    if (LvDocumentos->rows() == 0 || n == 0)
        return;
    // The row holds the stored path, so it is converted to one this system can open before the
    // file is looked for.
    const QString fichero = ficheroDe(LvDocumentos->rowText(n));
    // Opened as a document, with what the system associates with its type; a file gone
    // does nothing, without a message.
    if (QFileInfo::exists(fichero))
        AbrirFichero(fichero, ventana_.Ventana());
}

void ListaDocumentos::AlLeerCampos(const db::Row &cliente)
{
    lblDocumentosCliente->setText(kTitulo + cliente.text("nombre"));
}

// For a stored client this just enables the page; the rows come with Cargar. In the other states
// the rows and the name go, so nothing of the previous client stays visible, and page 0 is chosen
// before the documents page is disabled.
void ListaDocumentos::AlDecidirEstado(EstadoCarga estado)
{
    const bool cliente = estado == EstadoCarga::ClienteMostrado;
    if (!cliente) {
        LvDocumentos->clearRows();
        lblDocumentosCliente->setText(kTitulo);
        // The record shows again, for the new client or the empty list.
        stab_->setCurrentIndex(0);
    }
    stab_->setTabEnabled(kPaginaDocumentos, cliente);
}

void ListaDocumentos::Disponer(const MedidasVentana &)
{
    ModeloTwips &g = ventana_.Twips();
    const CajaTwips &stab = g[stab_];
    g[lblDocumentosCliente].PonerAncho(stab.Width() - 300);
    g[LvDocumentos].PonerAncho(stab.Width() - 300);
    // The list starts at 780, so taking off 1280 leaves 500 twips below it.
    g[LvDocumentos].PonerAlto(stab.Height() - 1280);
    // Uses the list's new width, so it has to follow PonerAncho. For a list of 12315 with the
    // other columns at 2469, the path column gets 12315 - 300 - 2469 - 2469 = 7077.
    EstirarColumna(LvDocumentos, 1, g[LvDocumentos].Width(), {2, 3}, 300);
}

} // namespace billing
