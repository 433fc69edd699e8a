#pragma once
// The commands of a record page, whichever controls carry them: the action labels of a
// record window (accionesprograma.h) or the buttons of a toolbar (BarraRegistro below). The
// list/detail controller (controladorregistros.h) enables them and reads the "Grabar" mark
// through this interface only.
//
//   BarraRegistro mandos(ToolObliga);      // buttons found by their keys
//   connect(&mandos, &BarraRegistro::accion, &controlador, &ControladorRegistros::Ejecutar);
#include <QObject>
#include <QString>

#include <array>

class QAction;
class QToolBar;

namespace billing {

// The five commands, numbered as the record windows number their action labels.
enum class AccionRegistro : int { Nuevo = 0, Modificar = 1, Eliminar = 2, Grabar = 3, Salir = 4 };

class MandosRegistro {
public:
    virtual ~MandosRegistro() = default;
    virtual void habilitar(AccionRegistro accion, bool si) = 0;
    virtual bool habilitada(AccionRegistro accion) const = 0;
};

// The commands as toolbar buttons, found by their keys (the action's data, compared in
// capitals): "AÑADIR", "MODIFICAR", "ELIMINAR", "GRABAR", "SALIR". A button the toolbar lacks
// counts as disabled; buttons with other keys are not touched.
class BarraRegistro : public QObject, public MandosRegistro {
    Q_OBJECT
public:
    explicit BarraRegistro(QToolBar *barra, QObject *parent = nullptr);

    static QString Clave(AccionRegistro accion);
    QAction *boton(AccionRegistro accion) const { return botones_[size_t(accion)]; }

    void habilitar(AccionRegistro accion, bool si) override;
    bool habilitada(AccionRegistro accion) const override;

signals:
    // A button of the five was triggered.
    void accion(billing::AccionRegistro accion);

private:
    std::array<QAction *, 5> botones_{};
};

} // namespace billing
