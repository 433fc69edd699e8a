#pragma once
// The backup window: explains the backup, runs it with "Iniciar copia" and shows the file being
// written with a progress bar per group of files.
#include "billing/shell/copiaseguridad.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace billing {

class frm_proceso_copia_zip : public QDialog, private ProgresoCopia {
    Q_OBJECT
public:
    explicit frm_proceso_copia_zip(QWidget *parent = nullptr);
    // A new window for each opening, destroyed when it closes.
    static QWidget *Crear(QWidget *parent);

    QLabel *Label1 = nullptr;       // explanation, shown while idle
    QLabel *Label5 = nullptr;       // status line
    QLabel *lbl_total = nullptr;    // white box with the file being written
    QLabel *lbl_progreso = nullptr; // blue bar growing inside the box
    QPushButton *command1 = nullptr; // "Iniciar copia"
    QPushButton *Command2 = nullptr; // "Salir"

    // Runs one backup (the "Iniciar copia" button).
    void command1_Click();

private:
    void mostrarReposo();
    void grupoIniciado(int ficheros) override;
    void ficheroIniciado(const QString &destino) override;
    void grupoTerminado() override;
    void anchoBarra(int ancho);
    int paso_ = 0;
};

} // namespace billing
