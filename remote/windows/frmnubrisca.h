#pragma once
// Nubrisca's one window: the remote session on the first tab, the folder transfer on the
// second, in customer or technician mode (settled before the window is made, see arranque.h).
// The header shows the technician the session code of the run, and takes the customer's
// (pruebasesion.h); a customer's "Conectar" asks for it when it is missing, and is usable
// again when the other end did not prove it.
//
//   nubrisca::FrmNubrisca ventana(nubrisca::ElegirModo(argumentos));
//   ventana.show();
//   if (modo.conectarYa)
//       ventana.Command1_Click();
//
// The remote-desktop server this run started is stopped whichever way the window closes.
#include "remote/ajustesnubrisca.h"
#include "remote/arranque.h"
#include "remote/conexion.h"
#include "remote/programasvnc.h"
#include "remote/puertosnubrisca.h"
#include "remote/relevo.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace nubrisca {

class EmisorFicheros;
class ReceptorFicheros;

class FrmNubrisca : public QWidget {
    Q_OBJECT
public:
    explicit FrmNubrisca(const Arranque &modo, const PuertosNubrisca &puertos = {},
                         const AjustesNubrisca &ajustes = AjustesNubrisca::Leer(), QWidget *parent = nullptr);
    ~FrmNubrisca() override;

    // Window state.
    bool ModoServidor = false;
    quint16 PuertoSesion = 0;
    quint16 PuertoSesion2 = 0;
    quint16 PuertoFicheros = 0;

    void OptTecnico_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Timer1_Timer();

    QLabel *Label7;
    QLabel *LblCodigoSesion;
    QLineEdit *TxtCodigoSesion; // the technician's code, shown; the customer's, typed
    QTabWidget *SSTab1;
    QPushButton *Command2;
    // "Conexión remota"
    QListWidget *List1;
    QLineEdit *TxtIpRecibir;
    std::array<QRadioButton *, kTecnicos> OptTecnico{};
    QPushButton *Command1;
    QLabel *Label1;
    QLabel *Label2;
    QWidget *Picture2;
    // "Envío de ficheros"
    QLabel *Label10;
    QLineEdit *Text2;
    QPushButton *Command4;
    QLineEdit *Text3;
    QPushButton *Command5;
    QListWidget *List2;
    QProgressBar *pb1;
    QLabel *Label16;
    QLineEdit *Text1;
    QPushButton *Command3;
    QLabel *Label15;
    QWidget *Picture3;
    QWidget *Picture4;
    QTimer *Timer1;

    ProgramasVnc vnc;
    Relevo relevo;
    Conexion WskFile;

protected:
    // The close box ends the program without a question, and stops the server.
    void closeEvent(QCloseEvent *event) override;

private:
    void construirConexionRemota(QWidget *pagina);
    void construirEnvioFicheros(QWidget *pagina);
    QPushButton *boton(const QString &texto, QWidget *padre, int left, int top, int width, const QString &nombre,
                       void (FrmNubrisca::*alPulsar)());
    void modoTecnico();
    void construirCodigoSesion(QWidget *banda);
    // The customer's code, asked for when the box holds none; "" when none is given.
    QString codigoCliente();
    void codigoNoAceptado(QPushButton *conectar);
    void anadir(QListWidget *lista, const QString &linea);

    PuertosNubrisca puertos_;
    AjustesNubrisca ajustes_;
    QString codigoSesion_; // the technician's, for the whole run
    std::unique_ptr<EmisorFicheros> emisor_;
    std::unique_ptr<ReceptorFicheros> receptor_;
};

} // namespace nubrisca
