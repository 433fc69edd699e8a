#pragma once
// The generic table editor: one modal window of the program that lists the records of the
// SELECT in its Tag, lets the user choose one, and (unless it was asked to be view-only)
// add, change and delete records through a record form of data-entry fields built from
// the SELECT's columns (tablabuscador.h). The choice is written where the caller asked,
// read once the window has closed:
//
//   EleccionBuscador eleccion;
//   frm_buscador &b = frm_buscador::instancia();
//   b.Solover(true);
//   b.setTag(QStringLiteral("SELECT ..."));
//   b.setEleccion(&eleccion);
//   MostrarModal(&b);
//   if (!eleccion.texto.isEmpty()) ...
#include "billing/widgets/listview.h"
#include "billing/shell/tablabuscador.h"
#include "billing/shell/windows/interfacesventanas.h"

#include <QDialog>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace billing {

class frm_buscador : public QDialog, public VentanaBuscador {
    Q_OBJECT
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
public:
    // The one window of the program, created on first use.
    static frm_buscador &instancia();

    explicit frm_buscador(QWidget *parent = nullptr);
    ~frm_buscador() override;

    // The SELECT whose records the next showing lists: first column the key, second the
    // text returned, the others shown beside it.
    QString Tag() const { return tag_; }
    void setTag(const QString &select) override { tag_ = select; }
    // View-only for the next showing: rows can be chosen, not added, changed or deleted.
    void Solover(bool soloVer) override { soloVer_ = soloVer; }
    // Where the next showing writes its choice (interfacesventanas.h).
    void setEleccion(EleccionBuscador *eleccion) override { eleccion_ = eleccion; }

    // Fills `lista` from `select` on the main database; the first row ends selected.
    // Throws db::Error when the statement fails.
    void Cargar_LV_Buscador(ListView *lista, const QString &select);
    // The next row (1-based) after the selected one whose texts contain `texto`, without
    // regard to case; -1 when none does.
    static int Find_LV_Buscador(ListView *lista, const QString &texto);

    // Controls, under the names the window gives them.
    ListView *lv_datos;
    QLineEdit *Text1;
    QToolButton *cmdBuscar;
    QPushButton *cmdModificar, *cmdAnadir, *cmdEliminar, *cmdSeleccionar, *cmdCerrar;
    QWidget *Frame1;
    QPushButton *cmdGuardar, *cmdCerrarRegistro;
    QPushButton *CMD_COLOR;
    // The record form's fields, one per column of the SELECT (Velnod controls).
    std::vector<QWidget *> Velnod1;

    // The face shown: false the list, true the record panel.
    bool registroVisible() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void abrir();
    void crearCampos();
    void quitarCampos();
    void ajustarTamano();
    void rellenar();
    // The list filled again and the record of `clave` shown in the panel from it.
    void releer(const QVariant &clave);
    void seleccionar();
    void anadir();
    void modificar();
    void guardar();
    void eliminar();
    void buscar();
    void elegirColor();
    void mostrarRegistro(bool visible);
    QVariant valorCampo(int i) const;
    void ponerValor(int i, const QVariant &valor);

    QString tag_;
    bool soloVer_ = false;
    bool elegido_ = false;
    EleccionBuscador *eleccion_ = nullptr;
    bool modificando_ = false;
    std::unique_ptr<TablaBuscador> tabla_;
    int columnaColor_ = -1;
    quint32 color_ = 0;
    // What "Modificar" put into each field and the full text it came from.
    std::vector<QVariant> mostrados_;
    std::vector<QString> cargados_;
};

} // namespace billing
