#pragma once
// What windows offer each other: small interfaces that the window classes implement beside
// their widget class, reached through the window registry by the window's name
// (registroventanas.h), so that a renamed operation is a compile error, not a silent no-op.
//
//   class FrmClientes : public QWidget, public billing::VentanaClientes { ... };
//
//   if (auto *clientes = billing::VentanaComo<billing::VentanaClientes>(kFrmClientes))
//       clientes->ImpresionRecibo();
#include <QString>

namespace billing {

// The client window "FrmClientes".
class VentanaClientes {
public:
    virtual ~VentanaClientes() = default;
    // Fills the client list: active clients only when `soloEnAlta` is true, else all. The
    // window turns the argument false when the settings ask for all clients.
    virtual void CargarLvClientesIzquierda(bool &soloEnAlta) = 0;
    // Prints the receipt of the selected payment on account.
    virtual void ImpresionRecibo() = 0;
    // The window's boxes; a new value runs the box's own click handling (the list
    // concerned is loaded again). Check3Alba: delivery notes of all clients; Check4Alba:
    // unbilled delivery notes only; Check7: all payments on account.
    virtual void setCheck3Alba(bool marcada) = 0;
    virtual void setCheck4Alba(bool marcada) = 0;
    virtual void setCheck7(bool marcada) = 0;
    // The fees of the client shown are read again: another window has changed fees of many
    // clients.
    virtual void RecargarHonorarios() = 0;
};

// A window that shows years counted from the working year (year tabs, the year's tables).
// When the working year changes while it is open (the settings dialog), the main window tells
// it, and it shows the new year as it does when it opens.
class VentanaEjercicio {
public:
    virtual ~VentanaEjercicio() = default;
    virtual void CambioDeEjercicio() = 0;
};

// A window that may hold edits not saved yet: before the program ends the main window asks
// about them ("¿Desea guardar los cambios?") and saves them on Yes.
class VentanaConCambios {
public:
    virtual ~VentanaConCambios() = default;
    virtual bool CambiosSinGrabar() const = 0;
    // Saves them as the window's own save does; false when they are still unsaved afterwards
    // (the window has said why).
    virtual bool GrabarCambios() = 0;
};

// The issued-invoices window "FrmFacturasEmitidas".
class VentanaFacturasEmitidas {
public:
    virtual ~VentanaFacturasEmitidas() = default;
    // Filters the list by the value under the pointer at its last right click.
    virtual void filtro_por_seleccion() = 0;
    virtual void quitar_filtro() = 0;
};

// The invoice report window "FrmListaFacturas".
class VentanaListaFacturas {
public:
    virtual ~VentanaListaFacturas() = default;
    // The option "Facturas pendientes de cobro".
    virtual void setOption9(bool seleccionada) = 0;
};

// The sales chart window "frmGrafico": what its next showing charts.
struct DatosGrafico {
    // "FACTURAS" charts the invoices' bases; anything else the delivery notes.
    QString OrigenGrafico;
    // "ANUAL" one value per year, "TRIMESTRAL" per quarter, anything else per month.
    QString PeriodoGrafico;
    // The client charted; 0 or less for all clients.
    qint32 IdClienteGrafico = 0;
    // The first and the last year.
    qint16 EjercicioDesde = 0;
    qint16 EjercicioHasta = 0;
    // The chart's footnote; empty for none.
    QString PieGrafico;
};
class VentanaGrafico {
public:
    virtual ~VentanaGrafico() = default;
    virtual void setDatosGrafico(const DatosGrafico &datos) = 0;
};

// The choice of the generic table editor: the chosen row's text (the SELECT's second column)
// and its key (the first column).
struct EleccionBuscador {
    QString texto;
    double id = 0;
};

// The generic table editor "frm_buscador".
class VentanaBuscador {
public:
    virtual ~VentanaBuscador() = default;
    // The SELECT whose records the next showing lists.
    virtual void setTag(const QString &select) = 0;
    // View-only for the next showing: rows can be chosen, not added, changed or deleted.
    virtual void Solover(bool soloVer) = 0;
    // Where the next showing writes its choice when it closes: the text "" when it closed
    // without a choice, the key then left as it was. `eleccion` must outlive the showing.
    virtual void setEleccion(EleccionBuscador *eleccion) = 0;
};

// The billing window "FrmFacturación", a new one at each opening.
class VentanaFacturacion {
public:
    virtual ~VentanaFacturacion() = default;
    // Before it is shown: true makes it the pre-billing report (only the preview, which
    // saves nothing).
    virtual void setPrefacturacion(bool prefacturacion) = 0;
};

// The client lists "frmListaClientes", a new one at each opening.
class VentanaListaClientes {
public:
    virtual ~VentanaListaClientes() = default;
    // Before it is shown: the kind of list, "RELACIONCLIENTES", "RELACIONHONORARIOS",
    // "DIRECCIONESYTELEFONOS" or "ETIQUETAS"; any other is the client relation.
    virtual void setModo(const QString &modo) = 0;
};

} // namespace billing
