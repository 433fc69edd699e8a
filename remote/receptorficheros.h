#pragma once
// The technician's end of a folder transfer: accepts one sender and writes each file it
// receives into the reception folder (see envioficheros.h for the messages).
//
//   nubrisca::ReceptorFicheros receptor(WskFile);
//   receptor.SetCarpeta(carpetaRecepcion);
//   receptor.Escuchar(6002);
//
// The byte stream is read as it comes, so markers may arrive split or joined with content. A
// start marker that arrives as a block of its own (as a sender that waits for the go-on sends
// it) is that whole block, so names holding "]" keep it; otherwise it ends at the first "]".
// Each file is written as it arrives into a temporary file of the folder and takes its name
// only once complete, replacing a file of that name. A name that is not a plain file name is
// refused, and a file that cannot be written is named in the messages; in both cases its
// content is read and dropped and the transfer goes on.
#include "remote/conexion.h"

#include <QByteArray>
#include <QObject>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace nubrisca {

class ReceptorFicheros : public QObject {
    Q_OBJECT
public:
    explicit ReceptorFicheros(Conexion &wskFile, QObject *parent = nullptr);
    ~ReceptorFicheros() override;

    // Starts waiting for the sender on `puerto` of every address.
    void Escuchar(quint16 puerto);
    // The folder the files are written into; read at the start of each file.
    void SetCarpeta(const QString &carpeta) { carpeta_ = carpeta; }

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
    void escribir(const QByteArray &bytes);
    void terminarFichero();

    Conexion &wsk_;
    QString carpeta_;
    QByteArray pendiente_;
    bool procesando_ = false;
    bool recibiendo_ = false;
    QString nombre_;
    QByteArray marcaFin_;
    std::unique_ptr<QSaveFile> fichero_; // none while a refused file is dropped
    qint64 recibidos_ = 0;
};

} // namespace nubrisca
