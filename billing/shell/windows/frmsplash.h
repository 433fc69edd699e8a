#pragma once
#include <QDialog>

class QLabel;
class QTimer;

namespace billing {

// The splash window, shown modally by the main window's load at every start and relogin.
// Its load reads the database path of the settings (RutaBaseDatos, CarpetaDatos). It closes
// after five seconds, on a click anywhere but the hint line, or on a key that types a
// character.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // Milliseconds until the window closes by itself (5000; tests shorten it). With 0 there
    // is no splash: exec() then returns at once, having done only the load.
    static void EstablecerDuracion(int ms);
    static int Duracion();

    int exec() override;

    QLabel *lblProductName;
    QLabel *lblVersion;
    QLabel *lblCompany;
    QLabel *lblPlatform;
    QLabel *lblCompanyProduct;
    QLabel *lblWarning;
    QLabel *Label2;
    QLabel *imgLogo;
    QTimer *Timer1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Every way out goes through here, as the key handling does.
    void Form_KeyPress();
};

} // namespace billing
