#pragma once
// The layout the e-mail sender's settings and notice windows share: the header band with
// their title and description, on the left a band with the collapsible panel P1 "Acciones"
// holding the action labels (lbl_cmd), and the window's own controls in the area on the right.
//
//   class FrmServidor : public VentanaCorreo {
//       FrmServidor() : VentanaCorreo("Configuración de servidor", "Configuración del servidor", "Indique ...") {
//           lbl_cmd->crear(0, "Guardar", P1, 600, 480, QStyle::SP_DialogSaveButton); ...
//           ui::placeInTwips(campo, 120, 300, 4000, 315);   // in zona()
#include <QDialog>

class BandaCabecera;
class EtiquetasAccion;
class PanelXP;
class QLabel;

class VentanaCorreo : public QDialog {
    Q_OBJECT
public:
    // The window's size in twips.
    static constexpr int kAnchoTwips = 10500, kAltoTwips = 6900;

    VentanaCorreo(const QString &caption, const QString &titulo, const QString &descripcion, QWidget *parent);

    BandaCabecera *PicCabeza() const { return cabecera_; }
    PanelXP *P1() const { return p1_; }
    EtiquetasAccion *lbl_cmd() const { return lblCmd_; }
    // The area on the right, for the window's own controls.
    QWidget *zona() const { return zona_; }
    // The left band, for a second panel under P1.
    QWidget *PicMenu() const { return picMenu_; }

    // A bold heading of the area, at (left, top) in twips.
    QLabel *encabezado(const QString &texto, int leftTwips, int topTwips, QWidget *en = nullptr);
    // The blue band on the left of these windows, and a collapsible panel on it with its
    // heading over the caption bar (twips of the band).
    static QWidget *bandaIzquierda(QWidget *ventana);
    static PanelXP *panel(QWidget *banda, const QString &nombre, const QString &titulo, int leftTwips, int topTwips,
                          int altoTwips);

    // A plain caption of the area.
    QLabel *rotulo(const QString &texto, int leftTwips, int topTwips, int widthTwips, QWidget *en = nullptr);

protected:
    // Esc does not close these windows; a window that wants the key takes it here.
    void keyPressEvent(QKeyEvent *event) override;
    virtual void teclaEscape() {}
    // P1 gets `altoTwips` of height.
    void setAltoP1(int altoTwips);

    EtiquetasAccion *lblCmd_;

private:
    BandaCabecera *cabecera_;
    QWidget *picMenu_;
    PanelXP *p1_;
    QWidget *zona_;
};
