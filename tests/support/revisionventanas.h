#pragma once
// What the window checks look at: whether a window's frame lies inside the area that holds it,
// and which of the texts it shows are cut (a label, check box, option button, button, tab, column
// heading, list cell or group title whose text does not fit the box it is given, at its font;
// a text the toolkit elides counts as cut, and so does a control that its container clips).
//
//   test::Revision r(ventana, QStringLiteral("FrmClientes"));
//   EXPECT_TRUE(test::DentroDeSuArea(ventana));
//   r.Paginas([&](const QString &pagina) {           // every page of every tab control shown
//       for (const test::Corte &c : test::TextosCortados(ventana))
//           ADD_FAILURE() << test::Describir(c);
//       test::Capturar(ventana, QStringLiteral("FrmClientes-") + pagina);
//   });
//   test::AlTamanoMinimo(ventana);
//
// Pictures go into the folder named by the environment variable ZVK_CAPTURAS, when set.
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace test {

// A text shown cut: the control (its object names from the window down), what kind of control
// shows it, the text, and the box it needs and the box it has, in pixels.
struct Corte {
    QString control;
    QString clase;
    QString texto;
    QSize necesita;
    QSize tiene;
};
std::string Describir(const Corte &c);

// Every text `ventana` shows cut as it stands now. Hidden controls and the pages behind a tab
// control's selected page are not looked at; of a list, the first few hundred rows are, whether
// scrolled into view or not, and the first cut cell of each column is reported, when its text
// must show whole (DebeVerseEntero).
std::vector<Corte> TextosCortados(QWidget *ventana);

// Whether a value shown in a list cell must show whole: a short text (a code, a number, a date,
// an amount, a key) or one that ends with a number (an amount after its caption). Longer free
// texts (names, descriptions, a code before a name) may end elided.
bool DebeVerseEntero(const QString &texto);

// A control that draws a text of its own (the data-entry control's caption): a measurer adds
// the cuts of the controls it knows and leaves the others alone.
using Medidor = std::function<void(QWidget *control, const QString &ruta, std::vector<Corte> &cortes)>;
void AnadirMedidor(Medidor medidor);

// The window's frame lies inside the area that holds it: the viewport of its QMdiArea for a
// child window of the frame, the screen's available area for a window of its own.
::testing::AssertionResult DentroDeSuArea(QWidget *ventana);

// The frame that holds `ventana` on screen: its QMdiSubWindow, or the window itself.
QWidget *MarcoDe(QWidget *ventana);

// The window asked for a size of 1 × 1 pixel (through its child window when it has one): the
// toolkit and the window's own layout keep the minimum they set.
void AlTamanoMinimo(QWidget *ventana);

// A picture of the window with its frame, as "<nombre>.png" in the folder of ZVK_CAPTURAS;
// nothing without that variable.
void Capturar(QWidget *ventana, const QString &nombre);

// Shows each page of each tab control of `ventana` in turn (a tab control that comes into
// view on a page too, two levels deep) and runs `revisar` with the pages' titles joined by
// " > " ("" for the window as it opened, which runs first). Disabled pages are skipped; the
// selected pages are restored at the end.
void RecorrerPaginas(QWidget *ventana, const std::function<void(const QString &pagina)> &revisar);

// One window's check: frame inside its area and no text cut, on every page, with a picture of
// each page (Capturar, as "<nombre>" and "<nombre>-<page>"); failures name `nombre` and the
// page. A cut whose control path ends with one of `toleradas` is not a failure (the cases a
// window's own layout forces, listed with their reason by the caller); the ones met are
// returned, so that the caller can tell a listed case that no longer occurs.
QStringList RevisarVentana(QWidget *ventana, const QString &nombre, const QStringList &toleradas = {});
// RevisarVentana as the window stands, then at its minimum size (as "<nombre> (mínimo)").
void RevisarAbiertaYMinima(QWidget *ventana, const QString &nombre);

} // namespace test
