#pragma once
// The header strip of the record windows: a bold title, a subtitle under it, a square logo
// near the right end and, along the bottom, the line (`Linea`) that closes the header.
//
//   auto *cabeza = new PicCabeza(this);
//   cabeza->setTitulo(QStringLiteral("Obligaciones genéricas"));
//   cabeza->setSubtitulo(QStringLiteral("Textos genéricos de obligaciones"));
//   cabeza->logo->setPixmap(LogoZvk(48));
//   ui::placeInTwips(cabeza, 0, 0, anchoVentana, PicCabeza::kAlto);
//
// The strip keeps the logo at `margenLogo` twips from its right end (left = width − logo
// side − margin, skipped while that is negative) and the line as wide as itself whenever it
// is resized; it raises Resize afterwards, as the window's own layout expects.
#include <QWidget>

class QFrame;
class QLabel;

namespace billing {

class PicCabeza : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAlto = 1005;      // twips, the line included
    static constexpr int kLadoLogo = 720;   // 48 pixels at 96 DPI
    static constexpr int kMargenLogo = 400; // from the right end to the logo

    explicit PicCabeza(QWidget *parent = nullptr);

    void setTitulo(const QString &texto);
    void setSubtitulo(const QString &texto);
    QString titulo() const;
    QString subtitulo() const;
    // Twips between the logo and the strip's right end.
    void setMargenLogo(int twips);
    int margenLogo() const { return margenLogo_; }

    QLabel *lblTitulo;
    QLabel *lblSubtitulo;
    QLabel *logo;   // 48 × 48; the window gives it its picture
    QFrame *Linea;  // the line along the bottom

signals:
    void Resize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void colocar();
    int margenLogo_ = kMargenLogo;
};

} // namespace billing
