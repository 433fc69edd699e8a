#pragma once
// The client-code range of the client lists and the delivery-note list: "Desde código:" and
// "Hasta código:" (Text(0) and Text(1)), each with its picker button "..." (cmdBuscar). Leaving
// "Desde código:" below 1 sets "1"; leaving "Hasta código:" below 1 sets "999999", and a greater
// "Desde código:" is then copied into it. The picker writes the chosen code as a plain number.
#include <QObject>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace billing {

class RangoCodigos : public QObject {
    Q_OBJECT
public:
    // The two rows inside `marco`, the first at `arriba` twips from its top.
    RangoCodigos(QWidget *marco, int arriba);

    std::array<QLabel *, 2> rotulos{};
    std::array<QLineEdit *, 2> Text{};
    std::array<QPushButton *, 2> cmdBuscar{};

    void BuscarClientes(int index);
    // The check of a field left (it never keeps the focus in the field).
    void Text_Validate(int index);
    void setEnabled(bool activo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace billing
