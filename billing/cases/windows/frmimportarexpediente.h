#pragma once
// "Importar expediente": the list of templates (generic case files) and "Aplicar", which
// copies the selected one to the client as a new numbered case file with its tasks
// (plantillas.h), or "Cerrar". With nothing selected "Aplicar" says so and the dialog stays.
//
//   frmImportarExpediente d(cliente, this);
//   d.exec();
//   if (d.Aplicado()) ... the new case file
#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;

namespace billing {

class ListView;
class PicCabeza;

class frmImportarExpediente : public QDialog {
    Q_OBJECT
public:
    frmImportarExpediente(qint32 idCliente, QWidget *parent = nullptr);

    void ActualizarLista();
    void cmpAplicar_Click();
    // The case file made by "Aplicar"; nullopt when none was.
    std::optional<qint32> Aplicado() const { return aplicado_; }

    PicCabeza *cabecera;
    QLabel *Label1; // " Plantillas de expedientes disponibles"
    ListView *ListView1;
    QPushButton *cmpAplicar;
    QPushButton *cmCerrar;

private:
    qint32 idCliente_;
    std::optional<qint32> aplicado_;
};

} // namespace billing
