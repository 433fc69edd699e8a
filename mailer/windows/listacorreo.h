#pragma once
// The checkable lists of the e-mail sender's windows (documents, recipients): columns with
// widths in twips, rows counted from 1 with a text, sub-items, a check box, a small icon (1
// pending, 2 sent) and a hidden tag. A click on a heading sorts by that column's text
// (without regard to case): ascending the first time, then the order reverses at every click,
// on any column; rows added later take their place in that order.
#include <QTreeWidget>

class ListaCorreo : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListaCorreo(QWidget *parent = nullptr);

    int addColumn(const QString &heading, int widthTwips, Qt::Alignment alignment = Qt::AlignLeft);
    int columnWidthTwips(int column) const; // columns count from 1
    void setColumnWidthTwips(int column, int twips);

    int filas() const { return topLevelItemCount(); }
    // Adds a row (unchecked) and returns its number.
    int agregarFila(const QString &texto, const QStringList &subItems, int icono, const QString &tag);
    void vaciar() { clear(); }

    QTreeWidgetItem *fila(int n) const { return topLevelItem(n - 1); }
    QString texto(int n) const;
    // Sub-item `sub` (1 is the second column).
    QString subItem(int n, int sub) const;
    bool marcada(int n) const;
    void marcar(int n, bool marca);
    int marcadas() const;
    int icono(int n) const;
    void setIcono(int n, int icono);
    QString tag(int n) const;
    void setTag(int n, const QString &tag);
    // The row's text and its sub-items 1 to `hasta` in `color`.
    void colorear(int n, const QColor &color, int hasta);
    QColor color(int n, int columna) const;

    // The current row, 0 when none; selecting 0 clears it.
    int filaSeleccionada() const;
    void seleccionar(int n);

    // Sorting as a click on the heading of `column` (1-based) does.
    void ordenarPor(int column);
    bool ordenada() const { return ordenada_; }
    int claveOrden() const { return clave_; }
    Qt::SortOrder orden() const { return orden_; }

    static QIcon iconoPendiente();
    static QIcon iconoEnviado();

signals:
    void Click();
    void Tecla();
    void DblClick();
    void MouseUp(Qt::MouseButton boton, const QPoint &posicion);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool ordenada_ = false;
    int clave_ = 1;
    Qt::SortOrder orden_ = Qt::AscendingOrder;
};
