#pragma once
// A tab control measured the way the windows' designs measure it: each page covers the whole
// control, row of tabs included, so the controls of a page are placed in twips from the
// control's top-left corner and all pages share that space. Only the selected page shows;
// a disabled page cannot be chosen with its tab and its controls are disabled, but the page
// shown stays shown when it is disabled.
//
//   auto *tabs = new ControlPestanas(ventana);
//   QWidget *ficha = tabs->AnadirPagina(QStringLiteral("  Ficha  "));
//   connect(tabs, &ControlPestanas::PaginaCambiada, ...);   // (new index, index left)
#include <QWidget>

#include <vector>

class QTabBar;

namespace billing {

class ControlPestanas : public QWidget {
    Q_OBJECT
public:
    // Height of the row of tabs, in twips.
    static constexpr int AltoPestanas = 345;

    explicit ControlPestanas(QWidget *parent = nullptr);

    // Adds a page at the end with its caption (blanks kept) and returns its surface.
    QWidget *AnadirPagina(const QString &titulo);
    int count() const { return int(paginas_.size()); }
    QWidget *pagina(int indice) const;

    int currentIndex() const;
    // Shows the page (also a disabled one); PaginaCambiada follows when it is another.
    void setCurrentIndex(int indice);
    QString tabText(int indice) const;
    void setTabText(int indice, const QString &titulo);
    bool isTabEnabled(int indice) const;
    void setTabEnabled(int indice, bool habilitada);
    // A tab the user cannot choose while the program can still show its page, whose controls
    // stay usable (setTabEnabled disables them).
    void setTabSeleccionable(int indice, bool seleccionable);
    QTabBar *tabBar() const { return barra_; }

signals:
    void PaginaCambiada(int indice, int anterior);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void colocar();
    QTabBar *barra_;
    std::vector<QWidget *> paginas_;
    int actual_ = -1;
};

} // namespace billing
