#pragma once
// What the actions on documents need of the main window: its list of documents (rows count
// from 1), its labels and progress display, and the window itself as the owner of the boxes
// and windows they open. The main window implements it; tests implement it without a window.
#include <QString>
#include <QtGlobal>

class QWidget;

namespace mailer {

class VentanaDocumentos {
public:
    virtual ~VentanaDocumentos() = default;

    // The window that owns the boxes and windows an action opens (nullptr in tests).
    virtual QWidget *ventana() = 0;

    virtual int filas() const = 0;
    virtual bool marcada(int fila) const = 0;
    virtual void marcar(int fila, bool marca) = 0;
    virtual QString texto(int fila) const = 0;  // "Destinatario"
    virtual QString email(int fila) const = 0;  // "Email"
    virtual int icono(int fila) const = 0;      // 1 pending, 2 sent
    virtual void setIcono(int fila, int icono) = 0;
    virtual QString ruta(int fila) const = 0;   // the tag: the document's full path
    virtual void setRuta(int fila, const QString &ruta) = 0;
    // The row's text and its sub-items 1 to 5 in red.
    virtual void marcarError(int fila) = 0;
    // The current row; 0 when there is none.
    virtual int filaSeleccionada() const = 0;

    // Refills the list for the current year, month, type and search.
    virtual void refrescar() = 0;
    // The label of checked documents (`lblFacSel`).
    virtual void setTextoSeleccionados(const QString &texto) = 0;
    // The progress bar and its label ("Enviando ..."), shown or hidden.
    virtual void mostrarProgreso(bool visible) = 0;
    virtual void setProgreso(int valor, int maximo) = 0;
    // While one document goes to the server: the bytes of its message sent so far and its
    // whole size, for the progress to move within the document.
    virtual void enviando(qint64 enviados, qint64 total)
    {
        (void)enviados;
        (void)total;
    }
    // Shows the report request in force (common/peticioninforme.h) in the e-mail sender's
    // viewer, modally; the engine's failures (report::Error) reach the caller.
    virtual void mostrarInforme() = 0;
};

} // namespace mailer
