#pragma once
// What the report windows share: their header band, their data-entry fields, and running an
// action whose database or report failure is told to the user instead of escaping.
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QLayout;
class QPushButton;
class QRadioButton;
class QWidget;

namespace velnod {
class Velnod;
}

namespace billing {

// The header band at the top of a report window: a bold heading and a line of explanation
// on white. The two labels are returned through `titulo` and `texto` when asked for.
QWidget *CabeceraInforme(QWidget *padre, const QString &encabezado, const QString &explicacion,
                         QLabel **titulo = nullptr, QLabel **texto = nullptr);

// Lays a report window out: the header band on top, `cuerpo` below it, and a last row with
// `izquierda` (when given) on the left and `botones` on the right.
void DisponerVentanaInforme(QWidget *ventana, const QString &encabezado, const QString &explicacion,
                            QLayout *cuerpo, const std::vector<QPushButton *> &botones,
                            QLayout *izquierda = nullptr);

// A button of a report window; Enter in a field never presses it.
QPushButton *BotonInforme(const QString &nombre, const QString &texto, QWidget *padre);
// An option button named `nombre`.
QRadioButton *OpcionInforme(const QString &nombre, const QString &texto, QWidget *padre);

// A data-entry field of the report windows: `tipo` and `largo` characters, its caption on
// the left in 1 200 twips, light grey caption while it has the focus, flat. `anchoInfo`
// twips are left to its right for the information text (a client's name).
velnod::Velnod *CampoInforme(QWidget *padre, const QString &nombre, short tipo, short largo,
                             const QString &rotulo, int anchoInfo = 0);

// The client picker for `campo`: the chosen client's code ("000000") goes into the field and
// its name into the field's information text; false, and nothing changed, without a choice.
bool ElegirCliente(velnod::Velnod *campo);
// The name of the client whose code the field holds, as its information text; "" for a code
// of no client.
void MostrarNombreCliente(velnod::Velnod *campo);

// The field's numeric value: the leading number of its content, 0 when there is none.
double ValorDeCampo(const velnod::Velnod *campo);

// Runs `accion`; a db::Error or report::Error it throws is shown (critical icon, title
// "Aviso") and false returned.
bool EjecutarConAviso(QWidget *padre, const std::function<void()> &accion);

} // namespace billing
