#pragma once
// Builds the controls of a client window page where its design places them, in twips of the
// container (ModeloTwips), with the object names the page gives them:
//
//   ConstructorPagina c(ventana.Twips());
//   TxtConcepto = c.crear<QLineEdit>(detalle, "TxtConcepto", 1080, 750, 735, 285);
//   Check5 = c.crear<QCheckBox>(detalle, "Check5", 2640, 1485, 1695, 255, QStringLiteral("Es un suplido"));
//   Label15 = c.titulo(detalle, "Label15", QStringLiteral(" Cuantificación"), 120, 1920, 10875, 255);
//   ToolbarAlba = c.barra(pagina, "ToolbarAlba", {7200, 360, 1035, 330}, kBotones,
//                         [this](const QString &clave) { ToolbarAlba_ButtonClick(clave); },
//                         {"ANTERIOR", "SIGUIENTE", "SALIR"});
#include "billing/clients/windows/modelotwips.h"
#include "billing/widgets/camposvelnod.h"
#include "billing/widgets/partesregistro.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <span>
#include <type_traits>

class QLabel;
class QToolBar;

namespace velnod {
class Velnod;
}

namespace billing {

class ConstructorPagina {
public:
    explicit ConstructorPagina(ModeloTwips &twips) : twips_(twips) {}

    // A control of `padre` at its box; a text, when given, is its first argument.
    template <class W>
    W *crear(QWidget *padre, const char *nombre, int izquierda, int arriba, int ancho, int alto,
             const QString &texto = {})
    {
        W *w = nullptr;
        if constexpr (!std::is_constructible_v<W, QWidget *>)
            w = new W(texto, padre);
        else if constexpr (std::is_constructible_v<W, QString, QWidget *>)
            w = texto.isNull() ? new W(padre) : new W(texto, padre);
        else
            w = new W(padre);
        w->setObjectName(QString::fromUtf8(nombre));
        twips_.Colocar(w, izquierda, arriba, ancho, alto);
        return w;
    }
    // A heading: a label in its container's font made bold.
    QLabel *titulo(QWidget *padre, const char *nombre, const QString &texto, int izquierda, int arriba, int ancho,
                   int alto);
    // A data-entry field of a control array ("<arreglo>_<index>"), as the client window's pages
    // design them: label colour with the focus &HE0E0E0, flat.
    velnod::Velnod *campo(QWidget *padre, const char *arreglo, const DefinicionCampo &d);
    // A toolbar with one button per row (CrearBarra), the buttons of `ocultos` hidden; a click
    // runs `accion` with the button's key.
    QToolBar *barra(QWidget *padre, const char *nombre, const QRect &caja, std::span<const BotonBarra> botones,
                    const std::function<void(const QString &clave)> &accion,
                    std::initializer_list<const char *> ocultos = {});

private:
    ModeloTwips &twips_;
};

} // namespace billing
