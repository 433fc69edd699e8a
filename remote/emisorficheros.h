#pragma once
// The customer's end of a folder transfer: connects to the technician, proves the session
// code, and sends the files one after another (see envioficheros.h for the messages),
// letting the program's events run.
//
//   nubrisca::EmisorFicheros emisor(WskFile);
//   connect(&emisor, &nubrisca::EmisorFicheros::Mensaje, lista, &QListWidget::addItem);
//   emisor.Enviar(QStringLiteral("ayuda.example"), 6002, nubrisca::FicherosAEnviar(carpeta, {}), codigo);
//
// A file that cannot be read, whose name cannot travel, or whose content holds its own end
// marker is left out before its start marker, with a message naming it, and the others go;
// the closing notice names those left out. When the technician has said how much one
// transfer may bring and the files weigh more, nothing is sent. The transfer stops with a
// message when no connection is made within 10 seconds, or when the receiver closes or makes
// no progress for 30 seconds.
#include "remote/conexion.h"
#include "remote/envioficheros.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace nubrisca {

class EmisorFicheros : public QObject {
    Q_OBJECT
public:
    explicit EmisorFicheros(Conexion &wskFile, QObject *parent = nullptr);

    // Connects to `direccion`:`puerto`, proves `codigo` and sends `ficheros` (full paths).
    void Enviar(const QString &direccion, quint16 puerto, const QStringList &ficheros, const QString &codigo);
    bool Enviando() const { return fase_ != Fase::Parado; }

    // Limits of the waits, in milliseconds.
    void SetEsperaConexion(int ms) { esperaConexion_ = ms; }
    void SetEsperaRespuesta(int ms) { esperaRespuesta_ = ms; }

signals:
    // A line for the transfer's message list.
    void Mensaje(const QString &texto);
    // Bytes of the current file sent so far, of its length.
    void Progreso(qint64 enviados, qint64 longitud);
    // Every file was sent, the closing notice shown and the end of the transfer sent.
    void Terminado();

private:
    enum class Fase { Parado, Conectando, EsperandoInicio, Contenido, EsperandoFin };

    void conectado();
    bool examinar();
    void siguienteFichero();
    void enviarContenido();
    void datosLlegados();
    void seguir();
    void interrumpir(const QString &motivo);
    void vigilar();

    Conexion &wsk_;
    QStringList ficheros_;
    QStringList motivos_; // by file: why it is left out, "" when it goes
    QStringList omitidos_;
    int indice_ = 0;
    qint64 limite_ = 0; // what the technician admits in one transfer (0: not said)
    qint64 totalEnviado_ = 0;
    QFile fichero_;
    QString nombre_;
    std::optional<BuscadorMarcaFin> buscador_;
    qint64 enviados_ = 0;
    bool seguirEnvio_ = false;
    QByteArray recibido_;
    Fase fase_ = Fase::Parado;
    QTimer espera_;
    int esperaConexion_ = 10000;
    int esperaRespuesta_ = 30000;
};

} // namespace nubrisca
