#pragma once
// The list and detail of unit counts, one model for the client window's units page and the
// unit register (Frm_Unidades), so that the two behave alike: the detail's four boxes (key
// with its picker button, period, link code, units) built on the owner's detail tab, and the
// hooks of the record controller (controladorregistros.h) that lists, searches, loads, saves
// and deletes the rows. The owner builds its list, search box, tabs and commands, makes the
// controller over them with Ganchos() and hands it back with Enlazar().
//
//   ModeloUnidades::Configuracion cfg{1020, 480, "Command5"};
//   cfg.codigosCliente = [this] { return UnidadesFacturacion::CodigosEnlace(enlaceDelCliente()); };
//   modelo = std::make_unique<ModeloUnidades>(cfg, detalle, colocar);
//   controlador = new ControladorRegistros(ConfiguracionDe(MarcoRegistros::UnidadesCliente), c, modelo->Ganchos(), pagina);
//   modelo->Enlazar(*controlador);
//
// What differs between page and register is configuration: the client test (the page lists
// only the rows of the client's link codes), the link code a new row proposes, the host's
// own "GRABAR", and the controller's row (keys, labels). Values the table cannot take, a
// link code holding a comma and a save or delete of a row that is gone are refused with a
// message and write nothing.
#include "billing/data/versionfila.h"
#include "billing/widgets/camposvelnod.h"
#include "billing/widgets/controladorregistros.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace billing {

struct Unidad;

class ModeloUnidades {
public:
    struct Configuracion {
        int izquierdaCampo; // twips: the boxes' left edge (the captions stand at 120)
        int arribaCampo;    // twips: the key box's top; the others follow 420 apart
        const char *botonClave; // object name of the key picker button
        // The client test: the link codes of the client shown (none: no row is listed).
        // Unset: every row is listed.
        std::function<QStringList()> codigosCliente;
        // The link code a new row proposes; unset: none.
        std::function<QString()> enlaceNuevo;
        // Told whenever "Grabar" is enabled or disabled.
        std::function<void(bool)> grabarHabilitado;
    };

    static constexpr int kClave = 0, kPeriodo = 1, kEnlace = 2, kUnidades = 3;

    ModeloUnidades(Configuracion configuracion, QWidget *detalle, const Colocar &colocar);

    GanchosRegistros Ganchos();
    void Enlazar(ControladorRegistros &controlador);
    ControladorRegistros &Controlador() const { return *controlador_; }

    // The key picker ("..."): a chosen key goes into the key box.
    void SeleccionarClaveUnidad();

    std::array<QLineEdit *, 4> txtUnidades{};
    std::array<QLabel *, 4> lblUnidades{};
    QPushButton *botonClave = nullptr;

private:
    // A text set by the program is kept whole; typing stops at the box's limit.
    void poner(int indice, const QString &texto);
    void vaciar();
    void aviso(const QString &texto) const;

    Configuracion config_;
    ControladorRegistros *controlador_ = nullptr;
    std::map<int, int> limites_;
    VersionFila version_; // of the row the detail shows, as it was read
};

} // namespace billing
