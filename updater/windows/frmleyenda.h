#pragma once
// The legend of the module list's state icons: " Leyenda", four rows of an icon and its
// word inside a frame. It has no behaviour of its own; the main window places it beside its
// "Leyenda" entry and the user closes it.
#include <QWidget>

namespace updater {

class FrmLeyenda final : public QWidget {
    Q_OBJECT
public:
    explicit FrmLeyenda(QWidget *parent = nullptr);
};

} // namespace updater
