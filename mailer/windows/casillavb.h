#pragma once
// A check box holding 0 (not ticked), 1 (ticked) or 2 (greyed), as the settings store it. The
// user's clicks and keys only tick and untick it; greyed is reached only by setValor(2).
#include <QCheckBox>

class CasillaVB : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    int valor() const;
    void setValor(int valor); // anything but 1 and 2 is 0

protected:
    void nextCheckState() override;
};
