#include "remote/emisorficheros.h"

#include "platform/ui/messagebox.h"
#include "remote/envioficheros.h"

#include <QFileInfo>

namespace nubrisca {

namespace {
// Blocks are read while the connection holds less than this unsent, so a large file is never
// held in memory.
constexpr qint64 kPendienteMaximo = 256 * 1024;
const QString kSinRespuesta = QStringLiteral("El servidor no responde. Transmisión interrumpida.");
} // namespace

EmisorFicheros::EmisorFicheros(Conexion &wskFile, QObject *parent) : QObject(parent), wsk_(wskFile)
{
    espera_.setSingleShot(true);
    connect(&espera_, &QTimer::timeout, this, [this] {
        if (fase_ == Fase::Conectando) {
            emit Mensaje(QStringLiteral("Conexión no realizada"));
            wsk_.Close();
            fase_ = Fase::Parado;
        } else {
            interrumpir(kSinRespuesta);
        }
    });
    connect(&wsk_, &Conexion::Connected, this, &EmisorFicheros::conectado);
    connect(&wsk_, &Conexion::DataArrival, this, &EmisorFicheros::datosLlegados);
    connect(&wsk_, &Conexion::SendProgress, this, [this] {
        if (fase_ == Fase::Contenido)
            enviarContenido();
        else if (fase_ == Fase::EsperandoInicio || fase_ == Fase::EsperandoFin)
            vigilar();
    });
    connect(&wsk_, &Conexion::CloseEvent, this, [this] {
        if (fase_ != Fase::Parado && fase_ != Fase::Conectando)
            interrumpir(kSinRespuesta);
    });
    connect(&wsk_, &Conexion::Error, this, [this](const QString &descripcion) {
        emit Mensaje(descripcion);
        if (fase_ == Fase::Conectando) {
            // The connection can no longer be made: no need to wait out the time.
            espera_.stop();
            emit Mensaje(QStringLiteral("Conexión no realizada"));
            wsk_.Close();
            fase_ = Fase::Parado;
        } else if (fase_ != Fase::Parado) {
            interrumpir(kSinRespuesta);
        }
    });
}

void EmisorFicheros::Enviar(const QString &direccion, quint16 puerto, const QStringList &ficheros)
{
    ficheros_ = ficheros;
    indice_ = 0;
    seguirEnvio_ = false;
    recibido_.clear();
    emit Mensaje(QStringLiteral("Conectando con el servidor..."));
    fase_ = Fase::Conectando;
    espera_.start(esperaConexion_);
    wsk_.Connect(direccion, puerto);
}

void EmisorFicheros::conectado()
{
    if (fase_ != Fase::Conectando)
        return;
    espera_.stop();
    siguienteFichero();
}

void EmisorFicheros::siguienteFichero()
{
    while (indice_ < ficheros_.size()) {
        const QString ruta = ficheros_.at(indice_++);
        nombre_ = QFileInfo(ruta).fileName();
        emit Mensaje(QStringLiteral("Enviando ") + nombre_ + QStringLiteral("..."));
        fichero_.setFileName(ruta);
        // Only a regular file is sent; one that cannot be read is left out before its marker.
        if (!QFileInfo(ruta).isFile() || !fichero_.open(QIODevice::ReadOnly)) {
            emit Mensaje(QStringLiteral("No se puede leer el fichero ") + nombre_
                         + QStringLiteral("; no se envía."));
            continue;
        }
        enviados_ = 0;
        fase_ = Fase::EsperandoInicio;
        wsk_.SendData(MarcaInicio(nombre_));
        vigilar();
        if (seguirEnvio_)
            seguir();
        return;
    }
    espera_.stop();
    fase_ = Fase::Parado;
    emit Mensaje(QStringLiteral("Transmisión finalizada."));
    ui::MsgBox(QStringLiteral("Fin de la transmisión"), ui::vbInformation, QStringLiteral("Aviso"));
    wsk_.SendData(kFinTransmision);
    emit Terminado();
}

void EmisorFicheros::enviarContenido()
{
    const qint64 longitud = fichero_.size();
    while (wsk_.BytesToSend() < kPendienteMaximo && !fichero_.atEnd()) {
        const QByteArray bloque = fichero_.read(kBloqueFichero);
        if (bloque.isEmpty() && fichero_.error() != QFileDevice::NoError) {
            interrumpir(QStringLiteral("No se puede leer el fichero ") + nombre_
                        + QStringLiteral(". Transmisión interrumpida."));
            return;
        }
        enviados_ += bloque.size();
        emit Progreso(enviados_, longitud);
        wsk_.SendData(bloque);
    }
    vigilar();
    if (!fichero_.atEnd())
        return; // goes on once the connection has sent some
    fichero_.close();
    emit Mensaje(QStringLiteral("Enviado ") + KBytes(enviados_) + QStringLiteral("Kbytes, Fichero enviado."));
    wsk_.SendData(MarcaFin(nombre_));
    emit Mensaje(QStringLiteral("Fichero enviado"));
    fase_ = Fase::EsperandoFin;
    if (seguirEnvio_)
        seguir();
}

void EmisorFicheros::datosLlegados()
{
    recibido_ += wsk_.GetData();
    // Only the go-on message means anything here; it may arrive in pieces.
    for (qsizetype i; (i = recibido_.indexOf(kSiguiente)) >= 0;) {
        recibido_.remove(0, i + kSiguiente.size());
        seguirEnvio_ = true;
    }
    if (recibido_.size() >= kSiguiente.size())
        recibido_ = recibido_.right(kSiguiente.size() - 1);
    if (seguirEnvio_ && (fase_ == Fase::EsperandoInicio || fase_ == Fase::EsperandoFin))
        seguir();
}

void EmisorFicheros::seguir()
{
    seguirEnvio_ = false;
    if (fase_ == Fase::EsperandoInicio) {
        fase_ = Fase::Contenido;
        emit Progreso(0, fichero_.size());
        enviarContenido();
    } else if (fase_ == Fase::EsperandoFin) {
        siguienteFichero();
    }
}

void EmisorFicheros::interrumpir(const QString &motivo)
{
    espera_.stop();
    fichero_.close();
    fase_ = Fase::Parado;
    emit Mensaje(motivo);
    wsk_.Close();
}

void EmisorFicheros::vigilar()
{
    // Every sign of progress restarts the wait; a receiver that stops answering ends it.
    espera_.start(esperaRespuesta_);
}

} // namespace nubrisca
