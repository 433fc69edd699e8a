/*
 * Builds the common parts of the report windows and holds small steps they repeat.
 * DisponerVentanaInforme sets the band of CabeceraInforme over a caller's layout and a row of
 * buttons; a window that places its controls by hand can call CabeceraInforme alone. A client code
 * goes from the field's text through ValorDeCampo and NumeroEntero to a whole number, and that
 * number is what the name lookup receives. EjecutarConAviso wraps work that may throw database or
 * report errors. Nothing is kept here between calls.
 */
#include "billing/reports/windows/comuninformes.h"

#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "billing/reports/seleccion.h"
#include "billing/widgets/codepickers.h"
#include "control/propertybag.h"
#include "control/types.h"
#include "control/windows/velnod.h"
#include "platform/db/error.h"
#include "platform/report/error.h"
#include "platform/text/format.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace billing {

namespace {
constexpr int kAnchoRotulo = 1200;               // twips
constexpr velnod::Colour kGrisClaro = 0x00E0E0E0; // red, green and blue 224
} // namespace

QWidget *CabeceraInforme(QWidget *padre, const QString &encabezado, const QString &explicacion,
                         QLabel **titulo, QLabel **texto)
{
    auto *banda = new QWidget(padre);
    banda->setObjectName(QStringLiteral("Cabecera"));
    banda->setAutoFillBackground(true);
    QPalette paleta = banda->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    paleta.setColor(QPalette::WindowText, Qt::black);
    banda->setPalette(paleta);
    // Title and explanation one under the other, close to the band's edges: the band of the
    // fixed-size windows is only as high as the two lines.
    auto *l = new QVBoxLayout(banda);
    l->setContentsMargins(8, 2, 8, 2);
    l->setSpacing(0);
    auto *t = ui::titleLabel(encabezado, banda, 2);
    auto *e = new QLabel(explicacion, banda);
    l->addWidget(t);
    l->addWidget(e);
    if (titulo)
        *titulo = t;
    if (texto)
        *texto = e;
    return banda;
}

void DisponerVentanaInforme(QWidget *ventana, const QString &encabezado, const QString &explicacion,
                            QLayout *cuerpo, const std::vector<QPushButton *> &botones, QLayout *izquierda)
{
    auto *pie = new QHBoxLayout;
    if (izquierda)
        pie->addLayout(izquierda);
    // The stretch takes the spare width, so the buttons stay at the right edge even when there is
    // no left layout.
    pie->addStretch();
    for (QPushButton *b : botones)
        pie->addWidget(b);
    auto *margen = new QVBoxLayout;
    margen->setContentsMargins(8, 0, 8, 0);
    margen->addLayout(cuerpo);
    margen->addLayout(pie);
    // The band goes into the outer layout, which has no side margins, so its white reaches the
    // window's edges; body and buttons sit in the inset one.
    auto *todo = new QVBoxLayout(ventana);
    todo->setContentsMargins(0, 0, 0, 8);
    todo->addWidget(CabeceraInforme(ventana, encabezado, explicacion));
    todo->addLayout(margen);
}

QPushButton *BotonInforme(const QString &nombre, const QString &texto, QWidget *padre)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter in a field
    // would then press it.
    b->setAutoDefault(false);
    return b;
}

QRadioButton *OpcionInforme(const QString &nombre, const QString &texto, QWidget *padre)
{
    auto *o = new QRadioButton(texto, padre);
    o->setObjectName(nombre);
    return o;
}

velnod::Velnod *CampoInforme(QWidget *padre, const QString &nombre, short tipo, short largo,
                             const QString &rotulo, int anchoInfo)
{
    velnod::PropertyBag bag;
    bag.write(QStringLiteral("DataType"), tipo);
    bag.write(QStringLiteral("Length"), largo);
    bag.write(QStringLiteral("Caption"), rotulo);
    bag.write(QStringLiteral("Align"), velnod::LabelLeft);
    bag.write(QStringLiteral("LateralLabelWidth"), kAnchoRotulo);
    bag.write(QStringLiteral("LabelFocusColor"), kGrisClaro);
    bag.write(QStringLiteral("Appearance"), velnod::Flat);
    // Caption, then 120 twips per character with two characters to spare, then the information
    // text. A field of 6 characters without information text is 1200 + 120 * 8 = 2160 twips wide.
    const int ancho = kAnchoRotulo + 120 * (largo + 2) + anchoInfo;
    auto *campo = velnod::Velnod::create(padre, QRect(0, 0, ancho, 285), bag);
    campo->setObjectName(nombre);
    campo->setFixedSize(campo->size());
    return campo;
}

bool ElegirCliente(velnod::Velnod *campo)
{
    QString codigo, nombre;
    SeleccionarCliente(codigo, nombre);
    if (codigo.isEmpty())
        return false;
    // The code is turned into a number and padded again, so "42" enters the field as "000042".
    campo->setValue(text::formatInteger(NumeroEntero(ValorNumerico(codigo)), u"000000"));
    campo->setInfoText(nombre);
    return true;
}

void MostrarNombreCliente(velnod::Velnod *campo)
{
    // Cleared before the lookup, so that a lookup that throws cannot leave the former client's
    // name beside the new code.
    campo->setInfoText({});
    campo->setInfoText(BuscarValor(QStringLiteral("Nombre"), QStringLiteral("IdCliente"),
                                   QString::number(NumeroEntero(ValorDeCampo(campo))),
                                   QStringLiteral("SELECT IdCliente, Nombre FROM Clientes"), false, RutaBaseDatos));
}

double ValorDeCampo(const velnod::Velnod *campo)
{
    return ValorNumerico(campo->value().toString().trimmed());
}

bool EjecutarConAviso(QWidget *padre, const std::function<void()> &accion)
{
    QString fallo;
    try {
        accion();
        return true;
    } catch (const db::Error &e) {
        // The text is only copied here; one message box after the handlers serves both error
        // types. An exception of another type passes through to the caller.
        fallo = e.message();
    } catch (const report::Error &e) {
        fallo = e.message();
    }
    ui::MsgBox(fallo, ui::vbCritical, QStringLiteral("Aviso"), padre);
    return false;
}

} // namespace billing
