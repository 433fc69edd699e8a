#pragma once
// The header band of the e-mail sender's windows (`PicCabeza`): a title, a one-line
// description under it and the program's logo at its right end (1200 twips from it).
#include <QWidget>

class QLabel;

class BandaCabecera : public QWidget {
    Q_OBJECT
public:
    // Height of the band, in twips.
    static constexpr int kAltoTwips = 1035;

    BandaCabecera(const QString &titulo, const QString &descripcion, QWidget *parent);

    QLabel *lbltitulo() const { return titulo_; }
    QLabel *Label9() const { return descripcion_; }
    QLabel *logo() const { return logo_; }

signals:
    void Resize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *titulo_;
    QLabel *descripcion_;
    QLabel *logo_;
};
