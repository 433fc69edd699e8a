/*
 * Builds the two left panels of a record window and paints the small pictures used around them.
 * The action panel lays out an icon and a clickable label per command and registers each label by
 * index, through which clicks and enabled states are handled. The details panel only places three
 * empty text labels for others to fill. Pictures are drawn in code at run time, so no image files
 * are needed.
 */
#include "billing/widgets/panelacciones.h"

#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace billing {

namespace {

// One row per command, in the order of AccionRegistro, because the panel uses the same number for
// the row and for the command. `arriba` serves both the icon and its label.
struct DefinicionAccion {
    const char *texto;
    int arriba; // twips, in the panel
};
// Salir stands apart from the others.
constexpr DefinicionAccion kAcciones[] = {
    {"Nuevo", 480}, {"Modificar", 780}, {"Eliminar", 1080}, {"Grabar", 1380}, {"Salir", 1860}};

// Makes an empty label that wraps and starts at its top left corner, so a long text grows
// downwards inside the box it is given.
QLabel *etiqueta(QWidget *padre, const char *nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

QPixmap IconoAccion(AccionRegistro accion)
{
    constexpr int lado = 16;
    QPixmap p(lado, lado);
    // A new pixmap has undefined content, so it is cleared before painting; what the drawing
    // leaves uncovered stays transparent.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (accion) {
    case AccionRegistro::Nuevo: // a sheet with a green plus
        g.setPen(QColor(90, 90, 90));
        g.setBrush(Qt::white);
        g.drawRect(2, 1, 10, 13);
        g.setPen(QPen(QColor(0, 140, 40), 2.5));
        g.drawLine(11, 8, 11, 15);
        g.drawLine(8, 11, 15, 11);
        break;
    case AccionRegistro::Modificar: // a pencil
        g.setPen(QPen(QColor(30, 80, 170), 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(3, 13, 12, 4);
        g.setPen(QPen(QColor(230, 170, 40), 2));
        g.drawLine(11, 3, 13, 5);
        break;
    case AccionRegistro::Eliminar: // a red cross
        g.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(3, 3, 13, 13);
        g.drawLine(13, 3, 3, 13);
        break;
    case AccionRegistro::Grabar: // a disk
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(40, 60, 130));
        g.drawRoundedRect(1, 1, 14, 14, 2, 2);
        g.setBrush(Qt::white);
        g.drawRect(4, 2, 8, 5);
        g.setBrush(QColor(200, 200, 200));
        g.drawRect(4, 10, 8, 5);
        break;
    case AccionRegistro::Salir: { // a door and an arrow
        g.setPen(QColor(110, 70, 30));
        g.setBrush(QColor(190, 130, 70));
        g.drawRect(1, 1, 8, 14);
        g.setPen(QPen(QColor(0, 120, 40), 2));
        g.drawLine(7, 8, 15, 8);
        QPainterPath punta;
        punta.moveTo(15, 8);
        punta.lineTo(11, 4);
        punta.lineTo(11, 12);
        punta.closeSubpath();
        g.fillPath(punta, QColor(0, 120, 40));
        break;
    }
    }
    return p;
}

// All measures are fractions of `lado`, so the picture scales. For 16 pixels the pen is 2 wide,
// the circle has its centre at 6.4 and radius 4.8, and the handle runs from 9.92 to 14.72,
// starting about where the circle's rim crosses the diagonal.
QPixmap IconoLupa(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 70, 140), lado / 8.0));
    const double r = lado * 0.3;
    g.drawEllipse(QPointF(lado * 0.4, lado * 0.4), r, r);
    g.drawLine(QPointF(lado * 0.62, lado * 0.62), QPointF(lado * 0.92, lado * 0.92));
    return p;
}

// The fill covers the whole pixmap, so it needs no clearing first. The blue fades from left to
// right only, which lets the strip be stretched in height without changing its look.
QPixmap FranjaDegradada()
{
    QPixmap p(400, 28);
    QPainter g(&p);
    QLinearGradient d(0, 0, p.width(), 0);
    d.setColorAt(0, QColor(49, 106, 197));
    d.setColorAt(1, QColor(214, 223, 247));
    g.fillRect(p.rect(), d);
    return p;
}

PanelAcciones::PanelAcciones(QWidget *parent) : PanelTitulado(parent)
{
    setObjectName(QStringLiteral("PanelXP1"));
    // The size is set before the caption, because setCaption() takes the caption's width from the
    // panel's current width.
    resize(ui::twipsToPixelsX(kAncho), ui::twipsToPixelsY(kAlto));
    setCaption(QStringLiteral("Acciones del programa"));
    // The index is at once the command, the row of kAcciones, the number in the object names and
    // the index under which the label is registered; these must stay in step.
    for (int i = 0; i < 5; ++i) {
        auto *icono = new QLabel(this);
        icono->setObjectName(QStringLiteral("Image_%1").arg(i));
        icono->setPixmap(IconoAccion(AccionRegistro(i)));
        ui::placeInTwips(icono, 240, kAcciones[i].arriba, 240, 240);
        iconos_.push_back(icono);
        auto *l = new EtiquetaBoton(QString::fromUtf8(kAcciones[i].texto), this);
        l->setObjectName(QStringLiteral("LblMenu_%1").arg(i));
        // The label starts at 600 and is 3225 - 840 = 2385 wide, so it ends at 2985 and leaves 240
        // twips free at the right.
        ui::placeInTwips(l, 600, kAcciones[i].arriba, kAncho - 840, 255);
        acciones_.Agregar(i, l);
    }
}

PanelDetalles::PanelDetalles(QWidget *parent)
    : PanelTitulado(parent),
      lblFiltro(etiqueta(this, "lblFiltro")),
      lblregistros(etiqueta(this, "lblregistros")),
      lblcadena(etiqueta(this, "lblcadena"))
{
    setObjectName(QStringLiteral("PanelXP2"));
    resize(ui::twipsToPixelsX(PanelAcciones::kAncho), ui::twipsToPixelsY(kAlto));
    setCaption(QStringLiteral("Detalles"));
    // The three boxes are stacked without overlap: 480 to 1080, 1140 to 1395 and 1440 to 1860,
    // inside a height of 1980.
    ui::placeInTwips(lblFiltro, 240, 480, PanelAcciones::kAncho - 360, 600);
    ui::placeInTwips(lblregistros, 240, 1140, PanelAcciones::kAncho - 360, 255);
    ui::placeInTwips(lblcadena, 240, 1440, PanelAcciones::kAncho - 360, 420);
}

} // namespace billing
