/*
 * Finds texts that a window shows cut, by comparing the size a text needs with the box its control
 * gives it. TextosCortados() walks the controls, clips them to what their containers leave in view
 * and hands them to the measuring function for their kind, then to the registered Medidor
 * functions; a shortfall becomes a Corte. RevisarVentana() repeats this on the tab pages that
 * RecorrerPaginas() opens and turns the cuts into test failures. MarcoDe() finds the outer frame,
 * on which placement, minimum size and captures work.
 */
#include "tests/support/revisionventanas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace test {

namespace {

// A static inside the function is built on first use, so AnadirMedidor() may be called from the
// static initialisers of another source file.
std::vector<Medidor> &medidores()
{
    static std::vector<Medidor> m;
    return m;
}

// A control's object names from the window down (the class name where a control has none).
QString rutaDe(const QWidget *w, const QWidget *ventana)
{
    QStringList partes;
    for (const QWidget *p = w; p && p != ventana; p = p->parentWidget())
        partes.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    partes.prepend(ventana->objectName().isEmpty() ? QString::fromLatin1(ventana->metaObject()->className())
                                                   : ventana->objectName());
    return partes.join(QLatin1Char('/'));
}

// The part of `w` (in its own coordinates) that its containers up to the window leave in view.
QRect parteVisible(const QWidget *w, const QWidget *ventana)
{
    QRect r = w->rect();
    QPoint origen(0, 0); // w's origin in the coordinates of the container reached
    for (const QWidget *p = w; p != ventana && p->parentWidget(); p = p->parentWidget()) {
        origen += p->pos();
        const QWidget *contenedor = p->parentWidget();
        // Moves the rectangle into the container's coordinates, cuts it there and moves it back. A
        // control 100 px wide at x = 50 in a container 120 px wide spans 50 to 149, is cut to 50
        // to 119, and keeps 70 px.
        r = (r.translated(origen) & contenedor->rect()).translated(-origen);
        if (contenedor == ventana)
            break;
    }
    return r;
}

// A double ampersand stands for a visible one and a single one marks the shortcut letter. The pair
// is parked as \x01 while the single ones are removed, so "A&&B &C" gives "A&B C".
QString sinMnemonico(QString t)
{
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return t;
}

void anadir(std::vector<Corte> &cortes, const QString &ruta, const char *clase, const QString &texto,
            const QSize &necesita, const QSize &tiene)
{
    cortes.push_back({ruta, QString::fromUtf8(clase), texto, necesita, tiene});
}

// A line of text is as high as the font's ascent and descent; a box a pixel lower only loses a
// pixel of the descent, below the descenders of this suite's fonts.
constexpr int kHolguraAlto = 1;

// The slack is for the height alone: a text 16 px high fits a box of 15 but not one of 14, while
// one missing pixel of width is a cut.
bool cabe(const QSize &necesita, const QSize &tiene)
{
    return necesita.width() <= tiene.width() && necesita.height() <= tiene.height() + kHolguraAlto;
}

// A text the program elided itself.
bool elidido(const QString &t) { return t.contains(QChar(0x2026)); }

// Rebuilds the box in which QLabel lays out its text (contents less margin and indent) and
// measures the text as rich or plain, as the label would treat it. A text that already holds an
// ellipsis is reported even when it fits, since part of it is lost.
void etiqueta(QLabel *l, const QString &ruta, const QRect &visible, std::vector<Corte> &cortes)
{
    const QString texto = l->text();
    if (texto.trimmed().isEmpty())
        return;
    QRect caja = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics fm(l->font());
    // A negative indent leaves the choice to QLabel: half the width of an "x" when the label has a
    // frame, nothing when it has none.
    int sangria = l->indent();
    if (sangria < 0)
        sangria = l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    if (l->alignment() & Qt::AlignLeft)
        caja.adjust(sangria, 0, 0, 0);
    else if (l->alignment() & Qt::AlignRight)
        caja.adjust(0, 0, -sangria, 0);
    const bool rico = l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto));
    QSize necesita;
    if (rico) {
        QTextDocument d;
        d.setDefaultFont(l->font());
        d.setDocumentMargin(0);
        d.setHtml(texto);
        // With word wrap the text is laid out at the width of the box, so a lack of room shows as
        // extra height; without it, the ideal width tells how much the longest line needs.
        if (l->wordWrap())
            d.setTextWidth(caja.width());
        necesita = QSize(int(std::ceil(d.idealWidth())), int(std::ceil(d.size().height())));
    } else {
        int banderas = int(l->alignment());
        if (l->wordWrap())
            banderas |= Qt::TextWordWrap;
        if (l->buddy())
            banderas |= Qt::TextShowMnemonic;
        // The limit is far larger than a label, so that the result is the text's own size and not
        // one bounded by the box. Just the width is held to the box, and that only when the label
        // wraps.
        const QRect limite(0, 0, l->wordWrap() ? caja.width() : 1 << 20, 1 << 20);
        necesita = fm.boundingRect(limite, banderas, texto).size();
    }
    // The text must fit in what is left of its box after the containers have clipped the label,
    // not merely in the box itself.
    const QSize tiene = (caja & visible).size();
    if (!cabe(necesita, tiene) || elidido(texto))
        anadir(cortes, ruta, "etiqueta", texto, necesita, tiene);
}

// Check boxes, radio buttons and push buttons take their text box from the style, so the indicator
// and the frame are already left out. Tool buttons are measured by hand in their own branch, which
// returns early, and other kinds of button are not measured.
void boton(QAbstractButton *b, const QString &ruta, const QRect &visible, std::vector<Corte> &cortes)
{
    const QString texto = sinMnemonico(b->text());
    if (texto.trimmed().isEmpty())
        return;
    const QFontMetrics fm(b->font());
    QStyleOptionButton opcion;
    opcion.initFrom(b);
    opcion.text = b->text();
    opcion.icon = b->icon();
    opcion.iconSize = b->iconSize();
    // The 4 px are the gap between icon and text: a 16 px icon adds 20 px to the width needed.
    const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    QRect caja;
    const char *clase = "botón";
    if (qobject_cast<QCheckBox *>(b)) {
        caja = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opcion, b);
        clase = "casilla";
    } else if (qobject_cast<QRadioButton *>(b)) {
        caja = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opcion, b);
        clase = "opción";
    } else if (qobject_cast<QPushButton *>(b)) {
        caja = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, b);
    } else if (auto *t = qobject_cast<QToolButton *>(b)) {
        const Qt::ToolButtonStyle estilo = t->toolButtonStyle();
        // A tool button with an icon counts as showing its text only under the three styles that
        // name text; one without an icon has nothing but its text to show. The tool bar's own
        // extension button is left out here, and barra() uses it as a sign.
        const bool conTexto = estilo == Qt::ToolButtonTextOnly || estilo == Qt::ToolButtonTextBesideIcon
            || estilo == Qt::ToolButtonTextUnderIcon || t->icon().isNull();
        if (!conTexto || t->objectName() == QLatin1String("qt_toolbar_ext_button"))
            return;
        caja = b->rect().adjusted(3, 3, -3, -3);
        // The icon adds to the width when it stands beside the text and to the height when above
        // it. With a 16 px icon, a text of 40 x 15 needs 60 x 15 beside it and 40 x 31 under it.
        const QSize necesita(fm.horizontalAdvance(texto) + (estilo == Qt::ToolButtonTextBesideIcon ? icono : 0),
                             fm.height() + (estilo == Qt::ToolButtonTextUnderIcon ? b->iconSize().height() : 0));
        const QSize tiene = (caja & visible).size();
        if (!cabe(necesita, tiene) || elidido(texto))
            anadir(cortes, ruta, clase, texto, necesita, tiene);
        return;
    } else {
        return;
    }
    const QSize necesita(fm.horizontalAdvance(texto) + icono, fm.height());
    const QSize tiene = (caja & visible).size();
    if (!cabe(necesita, tiene) || elidido(texto))
        anadir(cortes, ruta, clase, texto, necesita, tiene);
}

// The title rectangle given by the style serves as the size needed, so a title is cut when part of
// that rectangle falls out of view.
void grupo(QGroupBox *g, const QString &ruta, const QRect &visible, std::vector<Corte> &cortes)
{
    if (g->title().trimmed().isEmpty())
        return;
    QStyleOptionGroupBox opcion;
    opcion.initFrom(g);
    opcion.text = g->title();
    opcion.lineWidth = 1;
    opcion.midLineWidth = 0;
    opcion.textAlignment = g->alignment();
    // The option has to describe the check box and the flat frame before the style is asked, since
    // both can change where the title goes.
    opcion.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opcion.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat())
        opcion.features |= QStyleOptionFrame::Flat;
    const QRect caja = g->style()->subControlRect(QStyle::CC_GroupBox, &opcion, QStyle::SC_GroupBoxLabel, g);
    const QSize tiene = (caja & visible).size();
    if (!cabe(caja.size(), tiene))
        anadir(cortes, ruta, "título", g->title(), caja.size(), tiene);
}

void pestanas(QTabBar *b, const QString &ruta, const QRect &visible, std::vector<Corte> &cortes)
{
    for (int i = 0; i < b->count(); ++i) {
        if (!b->isTabVisible(i) || b->tabText(i).trimmed().isEmpty())
            continue;
        // The text, centred in its tab, must lie in the part of the tab in view.
        const QRect r = b->tabRect(i);
        const QFontMetrics fm(b->font());
        const QSize texto(fm.horizontalAdvance(sinMnemonico(b->tabText(i))), fm.height());
        // A 60 px text in a tab 50 px wide at x = 0 would start at 24 - 30 = -6, outside the tab,
        // and so counts as cut.
        const QRect caja(r.center().x() - texto.width() / 2, r.center().y() - texto.height() / 2, texto.width(),
                         texto.height());
        // contains() gives no slack, unlike cabe(): one pixel outside, in height too, is a cut.
        if (!r.contains(caja) || !visible.contains(caja))
            anadir(cortes, ruta, "pestaña", b->tabText(i).trimmed(), texto, (caja & r & visible).size());
    }
}

void cabecera(QHeaderView *h, const QString &ruta, const QRect &visible, std::vector<Corte> &cortes)
{
    if (h->orientation() != Qt::Horizontal || !h->model())
        return;
    const int margen = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    // Sections are placed in viewport coordinates, so the view is limited to the width of the
    // viewport before they are compared with it.
    const QRect enVista = visible & QRect(0, 0, h->viewport()->width(), h->height());
    for (int s = 0; s < h->count(); ++s) {
        if (h->isSectionHidden(s) || h->sectionSize(s) <= 0)
            continue;
        const QString texto = h->model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
        if (texto.trimmed().isEmpty())
            continue;
        QFont letra = h->font();
        // A model may give a column a font of its own, and a bold one needs more width than the
        // header's.
        const QVariant f = h->model()->headerData(s, Qt::Horizontal, Qt::FontRole);
        if (f.canConvert<QFont>())
            letra = f.value<QFont>();
        const QFontMetrics fm(letra);
        // With a margin of 4, a text of 50 px needs 58; if the section shows the sort indicator, a
        // mark of 10 px and one more margin bring it to 72.
        int ancho = margen + fm.horizontalAdvance(texto) + margen;
        if (h->isSortIndicatorShown() && h->sortIndicatorSection() == s)
            ancho += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margen;
        const QRect seccion(h->sectionViewportPosition(s), 0, h->sectionSize(s), h->height());
        const QSize necesita(ancho, fm.height());
        const QSize tiene((seccion & enVista).width(), h->height());
        if (!cabe(necesita, tiene))
            anadir(cortes, ruta, "encabezado", texto, necesita, tiene);
    }
}

// The cells of a list or grid: the first rows, the first cut cell of each shown column.
void celdas(QAbstractItemView *v, const QString &ruta, std::vector<Corte> &cortes)
{
    QAbstractItemModel *m = v->model();
    if (!m)
        return;
    auto *arbol = qobject_cast<QTreeView *>(v);
    auto *tabla = qobject_cast<QTableView *>(v);
    // Column widths come from the horizontal header, so views that are neither tree nor table are
    // left out.
    QHeaderView *h = arbol ? arbol->header() : tabla ? tabla->horizontalHeader() : nullptr;
    if (!h)
        return;
    const QModelIndex raiz = v->rootIndex();
    // The limit keeps a long list from slowing the check. Rows are taken directly under the root,
    // so the children of a tree's items are not measured.
    const int filas = std::min(m->rowCount(raiz), 300);
    const QSize icono = v->iconSize().isValid()
        ? v->iconSize()
        : QSize(v->style()->pixelMetric(QStyle::PM_SmallIconSize), v->style()->pixelMetric(QStyle::PM_SmallIconSize));
    for (int c = 0; c < m->columnCount(raiz); ++c) {
        if (h->isSectionHidden(c) || h->sectionSize(c) <= 0)
            continue;
        int ancho = h->sectionSize(c);
        // A decorated tree draws its branches in the first column as shown, which may not be
        // column 0 after a move. One indentation is enough, as the rows measured are all
        // top-level.
        if (arbol && h->visualIndex(c) == 0)
            ancho -= arbol->rootIsDecorated() ? arbol->indentation() : 0;
        // The grid line takes a pixel of the column: one 80 px wide leaves 79, and a cell that
        // needs 80 is cut.
        if (tabla && tabla->showGrid())
            ancho -= 1;
        for (int f = 0; f < filas; ++f) {
            if ((arbol && arbol->isRowHidden(f, raiz)) || (tabla && tabla->isRowHidden(f)))
                continue;
            const QModelIndex i = m->index(f, c, raiz);
            const QString texto = i.data(Qt::DisplayRole).toString().trimmed();
            // Long prose in a cell may be shortened, so it is passed over before the costlier size
            // hint.
            if (!DebeVerseEntero(texto))
                continue;
            QStyleOptionViewItem opcion;
            opcion.initFrom(v);
            opcion.font = v->font();
            opcion.fontMetrics = QFontMetrics(opcion.font);
            opcion.decorationSize = icono;
            opcion.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            // The delegate is asked, and not the font alone, so that its margins, the icon and the
            // item's own font count. Cells are judged by width, hence the zero heights in the
            // Corte.
            const QSize necesita = v->itemDelegateForIndex(i)->sizeHint(opcion, i);
            if (necesita.width() > ancho) {
                anadir(cortes, ruta + QStringLiteral("[fila %1, columna %2]").arg(f + 1).arg(c + 1), "celda", texto,
                       QSize(necesita.width(), 0), QSize(ancho, 0));
                break;
            }
        }
    }
}

void barra(QToolBar *t, const QString &ruta, std::vector<Corte> &cortes)
{
    // Qt shows this button when the actions do not all fit in the bar, so its being visible is the
    // sign that some are hidden.
    const auto *extension = t->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    if (!extension || !extension->isVisible())
        return;
    QStringList ocultas;
    // An action that is itself visible but whose widget is not has been pushed out of the bar;
    // these are the ones named in the Corte.
    for (QAction *a : t->actions())
        if (a->isVisible() && !a->isSeparator() && !t->widgetForAction(a)->isVisible())
            ocultas << (a->text().isEmpty() ? a->objectName() : a->text());
    anadir(cortes, ruta, "barra", ocultas.join(QStringLiteral(", ")), t->sizeHint(), t->size());
}

// The title of a child window of the frame, as its title bar shows it.
void tituloMarco(QMdiSubWindow *sub, std::vector<Corte> &cortes)
{
    const QString titulo = sub->windowTitle().trimmed();
    if (titulo.isEmpty() || sub->isMaximized())
        return;
    QStyleOptionTitleBar opcion;
    opcion.initFrom(sub);
    opcion.text = titulo;
    opcion.titleBarFlags = sub->windowFlags();
    opcion.titleBarState = int(sub->windowState());
    opcion.subControls = QStyle::SC_All;
    // initFrom() sets the rectangle of the whole child window, so it is replaced by a strip as
    // high as the title bar before the style is asked for the label's place.
    opcion.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opcion, sub));
    const QRect caja = sub->style()->subControlRect(QStyle::CC_TitleBar, &opcion, QStyle::SC_TitleBarLabel, sub);
    // Title bars may have a font of their own, registered under this class name, so the child
    // window's font would give a wrong width.
    const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
    const QSize necesita(fm.horizontalAdvance(titulo), fm.height());
    if (!cabe(necesita, caja.size()))
        anadir(cortes, sub->widget() ? sub->widget()->objectName() : titulo, "título de ventana", titulo, necesita,
               caja.size());
}

} // namespace

// A short text, or one that ends in a digit, loses its meaning when cut; a longer phrase can still
// be understood. "Observaciones" (13 characters) may be cut, "Factura 2024/001" (16, ending in a
// digit) may not, and an empty text is not checked.
bool DebeVerseEntero(const QString &texto)
{
    constexpr int kTextoCorto = 12;
    const QString t = texto.trimmed();
    return !t.isEmpty() && (t.size() <= kTextoCorto || t.back().isDigit());
}

// Gives a line such as: etiqueta ventana/total "Importe" needs 60 x 15 px, has 48 x 15.
std::string Describir(const Corte &c)
{
    return QStringLiteral("%1 %2 \"%3\" needs %4 x %5 px, has %6 x %7")
        .arg(c.clase, c.control, c.texto)
        .arg(c.necesita.width())
        .arg(c.necesita.height())
        .arg(c.tiene.width())
        .arg(c.tiene.height())
        .toStdString();
}

// Nothing here takes a Medidor out again, so it also runs in the checks of later tests in the same
// program.
void AnadirMedidor(Medidor medidor) { medidores().push_back(std::move(medidor)); }

std::vector<Corte> TextosCortados(QWidget *ventana)
{
    std::vector<Corte> cortes;
    QList<QWidget *> controles = ventana->findChildren<QWidget *>();
    controles.prepend(ventana);
    for (QWidget *w : controles) {
        // Visibility is asked relative to the window, so a control on a tab page that is not
        // current is left out; RecorrerPaginas() brings it forward later.
        if (!w->isVisibleTo(ventana) && w != ventana)
            continue;
        // A control its container hides whole (a collapsed panel) is not shown, hence not cut.
        const QRect visible = parteVisible(w, ventana);
        if (visible.isEmpty() && !w->rect().isEmpty() && w != ventana)
            continue;
        const QString ruta = rutaDe(w, ventana);
        if (auto *l = qobject_cast<QLabel *>(w))
            etiqueta(l, ruta, visible, cortes);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            boton(b, ruta, visible, cortes);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            grupo(g, ruta, visible, cortes);
        else if (auto *t = qobject_cast<QTabBar *>(w))
            pestanas(t, ruta, visible, cortes);
        else if (auto *h = qobject_cast<QHeaderView *>(w))
            cabecera(h, ruta, visible, cortes);
        else if (auto *t = qobject_cast<QToolBar *>(w))
            barra(t, ruta, cortes);
        // Kept apart from the chain above because a header is an item view as well: cabecera() has
        // already measured it, and its cells must not be taken for those of a list.
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && !qobject_cast<QHeaderView *>(w))
            celdas(v, ruta, cortes);
        // Registered measurers also see the kinds of control handled above, so one of them can add
        // a second Corte for the same control.
        for (const Medidor &m : medidores())
            m(w, ruta, cortes);
    }
    // The title bar belongs to the frame around the window and not to a control inside it, so the
    // walk above does not reach it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(MarcoDe(ventana)))
        tituloMarco(sub, cortes);
    return cortes;
}

// Gives the nearest MDI child window among the ancestors, or else the top-level window, which is
// `ventana` itself when it has no parent.
QWidget *MarcoDe(QWidget *ventana)
{
    for (QWidget *w = ventana->parentWidget(); w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return ventana->window();
}

::testing::AssertionResult DentroDeSuArea(QWidget *ventana)
{
    QWidget *marco = MarcoDe(ventana);
    QRect area, caja;
    // Both rectangles must be in the same coordinates: an MDI child's geometry is relative to the
    // viewport of its area, while the screen's area and the outer frame are both global.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(marco)) {
        area = sub->mdiArea()->viewport()->rect();
        caja = sub->geometry();
    } else {
        area = marco->screen()->availableGeometry();
        caja = marco->frameGeometry();
    }
    if (area.contains(caja))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << ventana->objectName().toStdString() << " at " << caja.x() << "," << caja.y() << " " << caja.width() << "x"
        << caja.height() << " lies outside its area " << area.x() << "," << area.y() << " " << area.width() << "x"
        << area.height();
}

void AlTamanoMinimo(QWidget *ventana)
{
    QWidget *marco = MarcoDe(ventana);
    // The frame goes back to its normal state first, since a size given to a maximised or
    // minimised one would not be the size it shows.
    if (marco->isMaximized() || marco->isMinimized())
        marco->showNormal();
    QSize minimo = marco->minimumSize();
    // The hint is the least size a layout asks for and can exceed the minimum that was set: 200 x
    // 100 set and 180 x 140 hinted give 200 x 140.
    if (qobject_cast<QMdiSubWindow *>(marco) || marco->layout())
        minimo = minimo.expandedTo(marco->minimumSizeHint());
    marco->resize(minimo.expandedTo(QSize(1, 1)));
    // Layouts adjust through posted events, which have to run before the texts are measured at the
    // new size.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void Capturar(QWidget *ventana, const QString &nombre)
{
    const QString carpeta = qEnvironmentVariable("ZVK_CAPTURAS");
    if (carpeta.isEmpty())
        return;
    QDir().mkpath(carpeta);
    QString archivo = nombre;
    // Page names come from tab texts, so characters that would split or spoil a file name are
    // replaced: "Cliente > Datos: uno" becomes "Cliente___Datos__uno.png" once the spaces are
    // replaced as well.
    for (QChar &c : archivo)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('>'))
            c = QLatin1Char('_');
    archivo = archivo.simplified().replace(QLatin1Char(' '), QLatin1Char('_'));
    MarcoDe(ventana)->grab().save(QDir(carpeta).filePath(archivo + QStringLiteral(".png")));
}

namespace {
// Opens the other pages of the tab bars now in view, calls `revisar` on them, and looks again for
// bars that a page has brought into view. `vistas` is shared by all the levels of the recursion.
void recorrer(QWidget *ventana, QSet<QTabBar *> &vistas, const QString &prefijo, int nivel,
              const std::function<void(const QString &)> &revisar)
{
    QList<QTabBar *> barras;
    for (QTabBar *b : ventana->findChildren<QTabBar *>())
        if (b->isVisibleTo(ventana) && !vistas.contains(b) && b->count() > 1)
            barras << b;
    for (QTabBar *b : barras) {
        // Marked before its pages are walked, or the recursive call, which searches the whole
        // window again, would take up this same bar.
        vistas.insert(b);
        const int antes = b->currentIndex();
        for (int i = 0; i < b->count(); ++i) {
            // The page that was current has already been reviewed, either as the window stood or
            // as part of the page that holds this bar.
            if (i == antes || !b->isTabEnabled(i) || !b->isTabVisible(i))
                continue;
            b->setCurrentIndex(i);
            QCoreApplication::processEvents();
            const QString pagina = prefijo + b->tabText(i).trimmed();
            revisar(pagina);
            // Stops after two levels: a page at level 1 may lead to "Datos > Bancos", and nothing
            // is searched for below that.
            if (nivel < 2)
                recorrer(ventana, vistas, pagina + QStringLiteral(" > "), nivel + 1, revisar);
        }
        // Back to the page found at the start, so that the next bar is walked from the same state
        // and the caller gets its window unchanged.
        b->setCurrentIndex(antes);
        QCoreApplication::processEvents();
    }
}
} // namespace

// The empty name stands for the window as it was opened; that review comes first, before any tab
// is changed.
void RecorrerPaginas(QWidget *ventana, const std::function<void(const QString &pagina)> &revisar)
{
    revisar(QString());
    QSet<QTabBar *> vistas;
    recorrer(ventana, vistas, QString(), 1, revisar);
}

// Returns the entries of `toleradas` that matched a cut, so a caller can tell which of them are
// still needed. A window outside its area is a failure, but the review goes on.
QStringList RevisarVentana(QWidget *ventana, const QString &nombre, const QStringList &toleradas)
{
    EXPECT_TRUE(DentroDeSuArea(ventana)) << nombre.toStdString();
    QStringList vistas;
    QSet<QString> dichos; // each cut once, on the first page it shows on
    RecorrerPaginas(ventana, [&](const QString &pagina) {
        for (const Corte &c : TextosCortados(ventana)) {
            // The text is part of the key, so a control that shows a different cut text on another
            // page is reported again.
            const QString clave = c.control + QLatin1Char('|') + c.texto;
            if (dichos.contains(clave))
                continue;
            dichos.insert(clave);
            // An entry matches the end of the control's path: "total" covers
            // "ventana/panel/total", and "ventana/panel/subtotal" too.
            const auto t = std::find_if(toleradas.cbegin(), toleradas.cend(),
                                        [&c](const QString &s) { return c.control.endsWith(s); });
            if (t != toleradas.cend()) {
                if (!vistas.contains(*t))
                    vistas << *t;
                continue;
            }
            ADD_FAILURE() << nombre.toStdString() << (pagina.isEmpty() ? "" : " [" + pagina.toStdString() + "]")
                          << ": " << Describir(c);
        }
        // Captured on each page reviewed, with or without cuts, while that page is still in front.
        Capturar(ventana, pagina.isEmpty() ? nombre : nombre + QLatin1Char('-') + pagina);
    });
    return vistas;
}

// Reviews the window at the size it opened with and then at its smallest, where it is left. The
// second name keeps the captures of both passes apart.
void RevisarAbiertaYMinima(QWidget *ventana, const QString &nombre)
{
    QCoreApplication::processEvents();
    RevisarVentana(ventana, nombre);
    AlTamanoMinimo(ventana);
    RevisarVentana(ventana, nombre + QStringLiteral(" (mínimo)"));
}

} // namespace test
