#pragma once
// The settings dialog: the billing program's own settings in "ZVK.INI", read when it opens
// and written, all at once, by "Aplicar".
#include "billing/shell/parametrosconfiguracion.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace velnod {
class Velnod;
}

namespace billing {

class frmOpciones : public QDialog {
    Q_OBJECT
public:
    explicit frmOpciones(QWidget *parent = nullptr);
    // A new dialog for each opening, destroyed when it closes.
    static QWidget *Crear(QWidget *parent);

    // Data-entry fields: 0, 1, 2 and 6 the accounts 1 to 4, 3 the working year, 4 the
    // remitter, 5 the remitter's tax identifier, 7 the year of the summary panel.
    std::array<velnod::Velnod *, 8> Velnod1{};
    // Text boxes 1 (VAT rate), 2 (withholding rate) and 3 (database file), and their captions.
    std::array<QLineEdit *, 4> txt{};
    std::array<QLabel *, 4> Label1{};
    QComboBox *Combo1 = nullptr; // invoice template
    QPushButton *CmdExplorar = nullptr;
    QCheckBox *chkFechaTope = nullptr;
    QLineEdit *txtDiasPreaviso = nullptr;
    std::array<QRadioButton *, 2> OpcPrimero{}; // delivery notes first / fees first
    QTabWidget *tabs = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The values the fields hold now.
    ParametrosConfiguracion valores() const;

    void cmdApply_Click();
    void CmdExplorar_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void mostrar(const ParametrosConfiguracion &p);
    QString ficheroIni() const;
};

} // namespace billing
