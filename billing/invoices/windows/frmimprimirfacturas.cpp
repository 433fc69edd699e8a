/*
 * Lists the invoice files of one year's folder and acts on the entries the user marks. The
 * selected tab decides the folder: its text is turned back into a year each time a path is needed.
 * The event filter follows focus and marks in both lists, which settles the list that deletion
 * works on and when viewing and converting are enabled. A click on an action label passes through
 * ejecutar to opcMenu_Click. Conversion fills the shared Informe values, calls the viewer and then
 * looks on disk for the PDF. Refilling the lists drops their marks.
 */
#include "billing/invoices/windows/frmimprimirfacturas.h"

#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/invoices/copiasfactura.h"
#include "billing/shell/ejerciciodetrabajo.h"
#include "billing/invoices/imagenesfacturas.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/widgets/panelacciones.h"
#include "billing/widgets/paneltitulado.h"
#include "common/windows/frmreporte.h"
#include "platform/db/error.h"
#include "platform/fs/paths.h"
#include "platform/shell/shell.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/windows/dialoglayout.h"
#include "platform/zip/zip.h"
#include "common/abrirfichero.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>

namespace billing {

namespace {

// Sizes are in twips, 1440 to the inch, so at 96 dpi (15 twips to the pixel) the window measures
// 608 by 392 pixels.
constexpr int kAncho = 9120, kAlto = 5880;
constexpr int kAnchoPanel = 2880;

// The labels from top to bottom: index, caption, icon.
struct DefinicionOpcion {
    // The Accion value of the row; it also becomes the key in opcMenu, the number reported by
    // acciones_ and the suffix of the label's object name.
    int indice;
    const char *texto;
};
constexpr DefinicionOpcion kOpciones[] = {
    {frmImprimirFacturas::Ver, "Ver"},
    {frmImprimirFacturas::EliminarDocumentos, "Eliminar"},
    {frmImprimirFacturas::PasarPdf, "Pasar a PDF"},
    {frmImprimirFacturas::Salir, "Salir"},
};

// Only the magnifier is drawn at the requested size; the other icons come in a size of their own,
// which is why the constructor scales the result to `lado`.
QPixmap icono(int indice, int lado)
{
    switch (indice) {
    case frmImprimirFacturas::Ver:
        return IconoLupa(lado);
    case frmImprimirFacturas::EliminarDocumentos:
        return IconoAccion(AccionRegistro::Eliminar);
    case frmImprimirFacturas::PasarPdf:
        return IconoAccion(AccionRegistro::Grabar);
    default:
        return IconoAccion(AccionRegistro::Salir);
    }
}

PanelTitulado *panelTitulado(QWidget *padre, const char *nombre, const QString &titulo, int arriba, int alto)
{
    auto *p = new PanelTitulado(padre);
    p->setObjectName(QString::fromLatin1(nombre));
    ui::placeInTwips(p, 120, arriba, kAnchoPanel, alto);
    auto *t = ui::titleLabel(titulo, p);
    ui::placeInTwips(t, 120, 60, kAnchoPanel - 240, 255);
    return p;
}

// Builds one column, heading and list, at the given left edge. The list takes the height left
// under it less a 240 margin: 5880 - 1470 - 240 = 4170 twips.
QListWidget *lista(QWidget *padre, const char *nombre, const QString &titulo, int izquierda)
{
    auto *cabecera = ui::titleLabel(titulo, padre);
    ui::placeInTwips(cabecera, izquierda, 1200, 2760, 255);
    auto *l = new QListWidget(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    // In this mode each click toggles one entry and leaves the others as they are, so several
    // files can be marked without holding a key.
    l->setSelectionMode(QAbstractItemView::MultiSelection);
    ui::placeInTwips(l, izquierda, 1470, 2760, kAlto - 1470 - 240);
    return l;
}

// Tab texts carry padding blanks, so "  2024  " is trimmed before it is read as the number 2024.
int anioDe(const QString &texto) { return int(text::val(text::trim(texto), false)); }

} // namespace

frmImprimirFacturas::frmImprimirFacturas(QWidget *parent) : QWidget(parent)
{
    setObjectName(kFrmImprimirFacturas);
    setWindowTitle(QStringLiteral("Imágenes de facturas"));
    // Closing destroys the window, so marks, selected tab and Correo do not outlive it; the next
    // opening starts from the constructor.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::twipsToPixelsX(kAncho), ui::twipsToPixelsY(kAlto));

    PanelAcciones = panelTitulado(this, "PanelAcciones", QStringLiteral("Acciones del programa"), 120, 1680);
    int arriba = 450;
    const int lado = ui::twipsToPixelsY(240);
    // Rows start at 450 and step by 285, giving 450, 735, 1020 and 1305; the last label ends at
    // 1560, inside the panel's 1680. A fifth row would need a taller panel.
    for (const DefinicionOpcion &o : kOpciones) {
        auto *imagen = new QLabel(PanelAcciones);
        imagen->setPixmap(icono(o.indice, lado).scaled(lado, lado, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        ui::placeInTwips(imagen, 180, arriba, 240, 240);
        auto *l = new EtiquetaBoton(QString::fromUtf8(o.texto), PanelAcciones);
        l->setObjectName(QStringLiteral("opcMenu_%1").arg(o.indice));
        ui::placeInTwips(l, 540, arriba, kAnchoPanel - 720, 255);
        acciones_.Agregar(o.indice, l);
        opcMenu[o.indice] = l;
        arriba += 285;
    }
    acciones_.setMarcaSoloSubrayado(true);
    // Nothing is marked yet, so both actions that need marks start disabled; eventFilter enables
    // them once their list has a marked entry.
    opcMenu[PasarPdf]->setEnabled(false);
    opcMenu[Ver]->setEnabled(false);
    connect(&acciones_, &AccionesPrograma::accion, this, [this](int i) { ejecutar([this, i] { opcMenu_Click(i); }); });

    PanelInformacion = panelTitulado(this, "PanelInformacion", QStringLiteral("Información adicional"), 1920, 1260);
    lblInfo = new QLabel(PanelInformacion);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::placeInTwips(lblInfo, 240, 450, kAnchoPanel - 360, 720);

    const int izquierda = kAnchoPanel + 360;
    auto *titulo = ui::titleLabel(QStringLiteral("Imágenes de facturas grabadas en el proceso de facturación"), this);
    ui::placeInTwips(titulo, izquierda, 120, kAncho - izquierda - 120, 255);
    auto *subtitulo = new QLabel(QStringLiteral("Facturas disponibles"), this);
    ui::placeInTwips(subtitulo, izquierda, 390, kAncho - izquierda - 120, 255);
    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setExpanding(false);
    ui::placeInTwips(TabStrip1, izquierda, 720, kAncho - izquierda - 120, 360);
    List1 = lista(this, "List1", QStringLiteral("En formato RPT"), izquierda);
    List2 = lista(this, "List2", QStringLiteral("En formato PDF"), izquierda + 2880);

    // Load.
    ListaActiva = QStringLiteral("1");
    // The five tabs are created blank because ponerEjercicios only rewrites the texts of tabs that
    // exist; their number is also the number of years offered.
    for (int i = 0; i < 5; ++i)
        TabStrip1->addTab(QString());
    ponerEjercicios();
    // Needs the tab texts already set, since CarpetaAnio reads the year from the selected tab.
    BorrarTemporales();
    ContarDocumentos(TabStrip1->tabText(0));

    // Connected after the first listing, so filling the tabs above does not trigger it; from here
    // on a change of tab lists the new year.
    connect(TabStrip1, &QTabBar::currentChanged, this,
            [this](int i) { ejecutar([this, i] { ContarDocumentos(TabStrip1->tabText(i)); }); });
    // Both the list and its viewport are watched because Qt delivers mouse events to the viewport,
    // while focus and keys go to the list itself.
    for (QListWidget *l : {List1, List2}) {
        l->installEventFilter(this);
        l->viewport()->installEventFilter(this);
    }
}

frmImprimirFacturas::~frmImprimirFacturas() = default;

void frmImprimirFacturas::ponerEjercicios()
{
    // Going back to the first tab would emit currentChanged and list the documents from here; with
    // the signal held back, each caller does its own listing once the texts are complete.
    const QSignalBlocker bloqueo(TabStrip1);
    const int ejercicio = EjercicioDeTrabajo();
    // With 2024 as the working year the tabs read 2024, 2023, 2022, 2021 and 2020.
    for (int i = 0; i < TabStrip1->count(); ++i)
        TabStrip1->setTabText(i, QStringLiteral("  %1  ").arg(ejercicio - i));
    TabStrip1->setCurrentIndex(0);
}

void frmImprimirFacturas::CambioDeEjercicio()
{
    ponerEjercicios();
    // The listing is asked for explicitly because ponerEjercicios blocks the tab signal, and the
    // first tab may keep its index while its year changes.
    ejecutar([this] { ContarDocumentos(TabStrip1->tabText(0)); });
}

QString frmImprimirFacturas::CarpetaAnio() const
{
    // The separator is added here, so callers build a path by appending the bare file name.
    return CopiasFactura::CarpetaArchivo(CarpetaDatos, anioDe(TabStrip1->tabText(TabStrip1->currentIndex())))
        + QLatin1Char('/');
}

QStringList frmImprimirFacturas::marcadas(const QListWidget *lista)
{
    QStringList nombres;
    // Walks the rows from the top, so the names come in list order and not in the order they were
    // clicked; with no marks the result is empty.
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->isSelected())
            nombres << lista->item(i)->text();
    }
    return nombres;
}

void frmImprimirFacturas::ContarDocumentos(const QString &anio)
{
    const QString carpeta = CopiasFactura::CarpetaArchivo(CarpetaDatos, anioDe(anio));
    // Each list is emptied before it is filled, otherwise a second call would append the same
    // files again. The information text counts the rows just loaded.
    List1->clear();
    List1->addItems(ImagenesFacturas::Rpt(carpeta));
    List2->clear();
    List2->addItems(ImagenesFacturas::Pdf(carpeta));
    lblInfo->setText(ui::normaliseLineBreaks(ImagenesFacturas::Informacion(List1->count(), List2->count())));
}

void frmImprimirFacturas::opcMenu_Click(int index)
{
    switch (index) {
    case PasarPdf:
        PasarAPDF();
        break;
    case EnviarCorreo:
        EnviarCorreoPendiente();
        break;
    case Ver:
        ImprimirPDF();
        break;
    case EliminarDocumentos:
        Eliminar();
        break;
    case Salir:
        close();
        break;
    default:
        break;
    }
}

void frmImprimirFacturas::ImprimirPDF()
{
    // Viewing works on PDFs only; while a report image is marked it does nothing and shows no
    // message.
    if (!marcadas(List1).isEmpty())
        return;
    const QStringList pdf = marcadas(List2);
    if (pdf.isEmpty()) {
        ui::MsgBox(QStringLiteral("No ha marcado ninguna factura"), ui::vbInformation, QStringLiteral("Imprimir facturas"),
                   this);
        return;
    }
    const QString carpeta = CarpetaAnio();
    // Counts the files handed over for opening; the closing box is reached only when all of them
    // were accepted.
    int procesados = 0;
    for (const QString &nombre : pdf) {
        // Without a program for the files (told once in a box) nothing more is sent.
        if (!AbrirFichero(carpeta + nombre, this))
            return;
        ++procesados;
    }
    ui::MsgBox(QStringLiteral("La orden de impresión ha finalizado con éxito\rNúmero de documentos procesados: ")
                   + QString::number(procesados),
               ui::vbInformation, QStringLiteral("Impresión PDF"), this);
}

void frmImprimirFacturas::Eliminar()
{
    const QString carpeta = CarpetaAnio();
    // The list is chosen by the last focus recorded, not by the marks, because the click on the
    // action label falls outside both lists.
    const bool rpt = ListaActiva == QLatin1String("1");
    const QStringList nombres = marcadas(rpt ? List1 : List2);
    if (nombres.isEmpty()) {
        ui::MsgBox(QStringLiteral("No ha marcado ningún documento"), ui::vbExclamation,
                   QStringLiteral("Eliminar documentos"), this);
        return;
    }
    const QString pregunta = rpt ? QStringLiteral("¿Confirma la eliminación de los ficheros RPT seleccionados?")
                                 : QStringLiteral("¿Confirma la eliminación de los ficheros PDF seleccionados?");
    // Answering No skips the deletion but still reaches the recount below, which refills both
    // lists and so clears the marks.
    if (ui::MsgBox(pregunta, ui::vbYesNo | ui::vbInformation, QStringLiteral(" Aviso"), this) == ui::vbYes) {
        for (const QString &nombre : nombres) {
            const QString ruta = carpeta + nombre;
            if (!QFile::remove(ruta)) {
                ui::MsgBox(QStringLiteral("Error al eliminar el fichero\r") + ruta, ui::vbInformation,
                           QStringLiteral(" Aviso"), this);
                return;
            }
        }
    }
    ContarDocumentos(TabStrip1->tabText(TabStrip1->currentIndex()));
}

void frmImprimirFacturas::PasarAPDF()
{
    ui::WaitCursor espera;
    const QStringList entradas = marcadas(List1);
    if (entradas.isEmpty()) {
        // The normal cursor comes back before the box, which waits for the user; the same is done
        // before the closing boxes below.
        espera.restore();
        ui::MsgBox(QStringLiteral("No ha seleccionado ningún documento seleccionado"), ui::vbInformation,
                   QStringLiteral("Generar PDF"), this);
        return;
    }
    const QString carpeta = CarpetaAnio();
    // Collects one line per entry that gave no PDF, so one failure does not stop the rest and the
    // closing box can name them all.
    QStringList sinPdf;
    for (const QString &entrada : entradas) {
        QString fichero = entrada;
        // A compressed image is expanded beside the original under a ".TMP" name, and that copy is
        // what gets converted; the archived file stays untouched. An entry that cannot be expanded
        // is noted with its error and skipped.
        if (ImagenesFacturas::Comprimida(entrada)) {
            fichero = ImagenesFacturas::Base(entrada) + QStringLiteral(".TMP");
            QString error;
            if (!zip::uncompressFile(carpeta + entrada, carpeta + fichero, &error)) {
                sinPdf << QStringLiteral("  ") + entrada + QStringLiteral(": no se ha podido descomprimir (") + error
                        + QLatin1Char(')');
                continue;
            }
        }
        // An older PDF of the same name goes only when the name is one the viewer takes.
        if (const auto pdf = ImagenesFacturas::NombrePdf(fichero)) {
            // ConvertirAPDF judges success by the PDF being on disk, so an old one left here would
            // make a failed conversion look successful.
            if (const QString antiguo = fs::findEntry(carpeta, *pdf); !antiguo.isEmpty())
                QFile::remove(carpeta + antiguo);
        }
        if (!ConvertirAPDF(fichero, carpeta))
            sinPdf << QStringLiteral("  ") + entrada;
    }
    espera.restore();
    if (sinPdf.isEmpty())
        ui::MsgBox(QStringLiteral("Proceso concluido"), ui::vbInformation, QStringLiteral("Aviso"), this);
    else
        ui::MsgBox(QStringLiteral("Proceso concluido\rNo se ha obtenido el PDF de:\r") + sinPdf.join(u'\r'),
                   ui::vbExclamation, QStringLiteral("Aviso"), this);
    // Runs after the whole loop, because the viewer reads the expanded ".TMP" copies during
    // conversion; the recount then shows the new PDFs.
    ImagenesFacturas::BorrarTemporales(carpeta);
    ContarDocumentos(TabStrip1->tabText(TabStrip1->currentIndex()));
}

// Describes the request in the shared Informe values and lets the viewer carry it out. They must
// all be set before SolicitarInforme, since the call itself passes only the viewer's name and this
// window.
bool frmImprimirFacturas::ConvertirAPDF(const QString &fichero, const QString &carpeta)
{
    InformeFichero = fichero;
    InformeBaseDatos = RutaBaseDatos;
    // An empty result means the name is not a kind the viewer takes; the user is told and no
    // request is made.
    const auto pdf = ImagenesFacturas::NombrePdf(fichero);
    if (!pdf) {
        ui::MsgBox(QStringLiteral("Formato no admitido"), ui::vbCritical, QStringLiteral("Error en conversión a PDF"),
                   this);
        return false;
    }
    InformeCarpeta = carpeta;
    InformeFicheroExportacion = carpeta + *pdf;
    InformeModo = ModoPdf;
    // The saved report prints what it carries: no query, title or detail line of an
    // earlier request.
    InformeSQL.clear();
    InformeTitulo.clear();
    InformeSubtitulo.clear();
    try {
        SolicitarInforme(NombreDespacho, this);
    } catch (const std::exception &) {
        // What the viewer could not produce is named in the closing box.
    }
    // The file on disk is the only measure of success: a missing path or a folder gives false,
    // whether or not the viewer threw.
    return QFileInfo(InformeFicheroExportacion).isFile();
}

void frmImprimirFacturas::BorrarTemporales()
{
    ui::WaitCursor espera;
    // Cleans the folder of the tab selected at that moment: the working year on opening, the year
    // on show when closing.
    ImagenesFacturas::BorrarTemporales(CarpetaAnio());
}

void frmImprimirFacturas::EnviarCorreoPendiente() { Correo.EnviarCorreoPendiente(); }

void frmImprimirFacturas::closeEvent(QCloseEvent *event)
{
    BorrarTemporales();
    event->accept();
}

bool frmImprimirFacturas::eventFilter(QObject *watched, QEvent *event)
{
    // At most one of the two lists matches the watched object; events of other objects go straight
    // to the base class.
    for (QListWidget *l : {List1, List2}) {
        const bool enLista = watched == l || watched == l->viewport();
        if (!enLista)
            continue;
        const QEvent::Type t = event->type();
        // Taking the focus makes this list the one Eliminar uses and clears the marks of the
        // other, so a selection is not carried along in a list the user has left.
        if (watched == l && t == QEvent::FocusIn) {
            ListaActiva = l == List1 ? QStringLiteral("1") : QStringLiteral("2");
            (l == List1 ? List2 : List1)->clearSelection();
        }
        // A click (a double click ends with a release too) or a key has changed the marks.
        if (t == QEvent::MouseButtonRelease || (watched == l && t == QEvent::KeyRelease))
            opcMenu[l == List1 ? PasarPdf : Ver]->setEnabled(!marcadas(l).isEmpty());
    }
    // The filter only observes: the event goes on, so the lists keep their normal handling of
    // clicks and keys.
    return QWidget::eventFilter(watched, event);
}

void frmImprimirFacturas::ejecutar(const std::function<void()> &accion) { EjecutarEnVentana(this, accion); }

} // namespace billing
