/*
 * Declares a fixed dialog whose picture, labels and button are reachable as public pointers to its
 * widgets.
 */
#pragma once
// The control's about box.
#include <QDialog>

class QLabel;
class QPushButton;

namespace velnod {

class dlgAcerca : public QDialog {
    Q_OBJECT
public:
    explicit dlgAcerca(QWidget *parent = nullptr);

    QLabel *picIcon;
    QLabel *lblTitle;
    QLabel *lblDescription;
    QPushButton *cmdOK;
};

} // namespace velnod
