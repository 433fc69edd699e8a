#pragma once
// The technician's end of a folder transfer: accepts one sender that proves the session code
// and writes each file it receives into the reception folder (see envioficheros.h for the
// messages).
//
//   nubrisca::ReceptorFicheros receptor(WskFile);
//   receptor.SetCarpeta(carpetaRecepcion);
//   receptor.SetLimite(100 * 1024 * 1024);
//   receptor.Escuchar(6002, codigo);
//
// The byte stream is read as it comes, so markers may arrive split or joined with content
// (CierreMarcaInicio says where a start marker ends). Each file is written as it arrives
// into a temporary file of the folder and takes its name only once complete; it never
// replaces a file there, but takes a free name, which the messages show. A name that is not
// a plain file name is refused, and a file that cannot be written is named in the messages;
// in both cases its content is read and dropped and the transfer goes on. A transfer whose
// content passes the limit is cut there: the file being received is dropped and the
// connection closed. A file whose end does not arrive is never kept.
#include "remote/conexion.h"
#include "remote/ficherorecibido.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace nubrisca {

class ReceptorFicheros : public QObject {
    Q_OBJECT
public:
    explicit ReceptorFicheros(Conexion &wskFile, QObject *parent = nullptr);
    ~ReceptorFicheros() override;

    // Starts waiting on `puerto` of every address for a sender that proves `codigo`.
    void Escuchar(quint16 puerto, const QString &codigo);
    // The folder the files are written into; read at the start of each file.
    void SetCarpeta(const QString &carpeta) { carpeta_ = carpeta; }
    // The most content one transfer may bring, in bytes (0: no limit). The sender is told it
    // once it has proved the code.
    void SetLimite(qint64 bytes) { limite_ = bytes; }

signals:
    // A line for the transfer's message list.
    void Mensaje(const QString &texto);
    // The amount of the current file received so far, as the window shows it.
    void Recibido(const QString &texto);

private:
    void datosLlegados();
    void procesar(bool bloqueAparte);
    bool leerMarcaInicio(bool bloqueAparte);
    void empezarFichero(const QByteArray &nombreEnLinea);
    bool escribir(const QByteArray &bytes);
    void terminarFichero();
    void interrumpida();

    Conexion &wsk_;
    QString carpeta_;
    qint64 limite_ = 0;
    qint64 totalRecibido_ = 0; // content of this transfer, kept or not
    QByteArray pendiente_;
    bool procesando_ = false;
    bool recibiendo_ = false;
    QString nombre_;
    QByteArray marcaFin_;
    FicheroRecibido fichero_; // not open while a refused file is dropped
    qint64 recibidos_ = 0;
};

} // namespace nubrisca
