#pragma once
// The about box: program title and version, and a button that starts the system
// information tool.
#include <QDialog>

class QLabel;
class QPushButton;

namespace billing {

// The settings key of the system information tool (section "Facturación"): a program path
// or a program name looked up on PATH.
inline constexpr const char *kClaveInformacionSistema = "InformacionSistema";

class FrmAcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit FrmAcercaDe(QWidget *parent = nullptr);
    // A new box for each opening, destroyed when it closes.
    static QWidget *Crear(QWidget *parent);

    QLabel *imgLogo = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;

    // Starts the system information tool: the program that the setting names, otherwise the
    // first known tool found on PATH; when there is none, or it does not start, the user is
    // told that it is unavailable.
    void StartSysInfo();
};

// The system information program to start: the setting's program (a name without a folder
// is looked up on PATH), otherwise the first known tool on PATH; "" when there is none.
QString ProgramaInformacionSistema();

} // namespace billing
