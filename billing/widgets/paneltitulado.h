#pragma once
#include <QRect>
#include <QWidget>

class QLabel;

namespace billing {

// The caption panel: a container drawn as a framed group with a caption strip on top, a
// light-blue body and a bottom edge. Windows place their own controls inside it. Its three
// pictures follow its size: all take its width, the bottom edge sits at its foot and the
// body fills the space between the caption strip and the bottom edge. setCaption() puts a
// bold caption into the caption strip (none until then).
class PanelTitulado : public QWidget {
    Q_OBJECT
public:
    explicit PanelTitulado(QWidget *parent = nullptr);

    // The background colour as a stored colour value (0x00BBGGRR).
    static constexpr int kBackColor = (248 << 16) | (223 << 8) | 214;
    int BackColor() const { return kBackColor; }

    // The boxes of the three pictures, relative to the panel, in twips.
    QRect picture1Twips() const; // caption strip
    QRect image1Twips() const;   // body
    QRect picture2Twips() const; // bottom edge

    // The caption shown in the caption strip, in the panel's font made bold.
    void setCaption(const QString &text);
    QString caption() const;
    QLabel *Caption() const { return caption_; }

    QLabel *Picture1() const { return picture1_; }
    QLabel *Image1() const { return image1_; }
    QLabel *Picture2() const { return picture2_; }

signals:
    void Resize();
    // Part of the control's interface; this panel neither collapses nor grows.
    void Minimize();
    void Maximize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *picture1_;
    QLabel *image1_;
    QLabel *picture2_;
    QLabel *caption_ = nullptr;
};

} // namespace billing
