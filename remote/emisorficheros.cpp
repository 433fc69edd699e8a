/*
 * Sends a list of files one after another over a Conexion, in step with the receiver. For each
 * file it sends a start marker, waits for the go-on message, streams the content, sends the end
 * marker and waits again; fase_ records which of these steps is under way. Signals of the
 * connection drive it, and the single timer espera_ guards first the connection and then each wait
 * for progress. Before the first marker the whole list is examined, so refused files are known and
 * skipped.
 */
#include "remote/emisorficheros.h"

#include "platform/ui/messagebox.h"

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
    // In the content phase, room in the queue means more blocks can be read. In the waiting phases
    // the last blocks may still be draining on a slow line, so each amount sent restarts the wait.
    connect(&wsk_, &Conexion::SendProgress, this, [this] {
        if (fase_ == Fase::Contenido)
            enviarContenido();
        else if (fase_ == Fase::EsperandoInicio || fase_ == Fase::EsperandoFin)
            vigilar();
    });
    connect(&wsk_, &Conexion::CloseEvent, this, [this] {
        // After the last file the phase is Parado, so the receiver closing then is a normal end
        // and not an interruption.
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

void EmisorFicheros::Enviar(const QString &direccion, quint16 puerto, const QStringList &ficheros,
                            const QString &codigo)
{
    ficheros_ = ficheros;
    motivos_.clear();
    omitidos_.clear();
    indice_ = 0;
    limite_ = 0;
    totalEnviado_ = 0;
    seguirEnvio_ = false;
    recibido_.clear();
    emit Mensaje(QStringLiteral("Conectando con el servidor..."));
    fase_ = Fase::Conectando;
    // Covers the TCP connection and the proof of the code together, since Connected comes after
    // both. Phase and timer are set before Connect so that an early Error finds them ready.
    espera_.start(esperaConexion_);
    wsk_.ExigirCodigo(codigo);
    wsk_.Connect(direccion, puerto);
}

void EmisorFicheros::conectado()
{
    if (fase_ != Fase::Conectando)
        return;
    espera_.stop();
    // The technician that proved the code said how much it takes.
    bool ok = false;
    const qint64 limite = wsk_.SobreRecibido().toLongLong(&ok);
    // The envelope holds a decimal count of bytes: "104857600" means 100 MB. An empty or
    // unreadable one gives 0, which turns the limit checks off.
    limite_ = ok && limite > 0 ? limite : 0;
    if (examinar())
        siguienteFichero();
}

namespace {
QString noSeLee(const QString &nombre)
{
    return QStringLiteral("No se puede leer el fichero ") + nombre + QStringLiteral("; no se envía.");
}
} // namespace

bool EmisorFicheros::examinar()
{
    // Names and sizes first: a transfer over the limit is refused before any file is read.
    qint64 total = 0;
    // motivos_ gets one entry per path at the same index, empty for a file that can go;
    // siguienteFichero() relies on that pairing. Refused files do not count towards the total.
    for (const QString &ruta : ficheros_) {
        const QFileInfo info(ruta);
        QString motivo = MotivoNombre(info.fileName());
        if (motivo.isEmpty() && !info.isFile())
            motivo = noSeLee(info.fileName());
        if (motivo.isEmpty())
            total += info.size();
        motivos_ << motivo;
    }
    // With a limit of 100 MB, three files of 40 MB add up to 120 and none is sent, while a total
    // of exactly 100 passes.
    if (limite_ > 0 && total > limite_) {
        const QString texto = QStringLiteral("Los ficheros ocupan ") + MBytes(total, true)
            + QStringLiteral(" MB y el servicio de ayuda admite como máximo ") + MBytes(limite_)
            + QStringLiteral(" MB por envío. No se envía ninguno.");
        // Stopped before the box is shown, so a signal that arrives while it is open finds no
        // transfer to interrupt.
        fase_ = Fase::Parado;
        wsk_.Close();
        emit Mensaje(texto);
        ui::MsgBox(texto, ui::vbExclamation, QStringLiteral("Aviso"));
        return false;
    }
    // Content the receiver would cut at its own end marker.
    for (qsizetype i = 0; i < ficheros_.size(); ++i) {
        if (!motivos_.at(i).isEmpty())
            continue;
        const QString nombre = QFileInfo(ficheros_.at(i)).fileName();
        QFile f(ficheros_.at(i));
        QString error;
        if (!f.open(QIODevice::ReadOnly))
            motivos_[i] = noSeLee(nombre);
        else if (ContieneSuMarcaFin(f, nombre, &error))
            motivos_[i] = QStringLiteral("El fichero ") + nombre + QStringLiteral(" contiene su propia marca de fin (")
                + QString::fromLatin1(MarcaFin(nombre)) + QStringLiteral("), que cortaría su recepción")
                + QStringLiteral("; no se envía. Cámbiele el nombre y envíelo de nuevo.");
        else if (!error.isEmpty())
            motivos_[i] = noSeLee(nombre);
    }
    return true;
}

void EmisorFicheros::siguienteFichero()
{
    while (indice_ < ficheros_.size()) {
        const QString ruta = ficheros_.at(indice_);
        // The index moves on before the outcome is known, so a skipped file is not tried again.
        QString motivo = motivos_.at(indice_++);
        nombre_ = QFileInfo(ruta).fileName();
        emit Mensaje(QStringLiteral("Enviando ") + nombre_ + QStringLiteral("..."));
        fichero_.setFileName(ruta);
        if (motivo.isEmpty() && !fichero_.open(QIODevice::ReadOnly))
            motivo = noSeLee(nombre_);
        // What cannot go is left out before its marker, and the next file goes.
        if (!motivo.isEmpty()) {
            emit Mensaje(motivo);
            omitidos_ << nombre_;
            continue;
        }
        enviados_ = 0;
        // The end marker contains the file's name, so each file needs a new search.
        buscador_.emplace(MarcaFin(nombre_));
        fase_ = Fase::EsperandoInicio;
        wsk_.SendData(MarcaInicio(nombre_));
        vigilar();
        // A go-on message that came early was only noted in seguirEnvio_; without this test
        // nothing would act on it.
        if (seguirEnvio_)
            seguir();
        return;
    }
    espera_.stop();
    // Set before the boxes below: a receiver that closes while they are open is not reported as a
    // broken transfer.
    fase_ = Fase::Parado;
    emit Mensaje(QStringLiteral("Transmisión finalizada."));
    if (!omitidos_.isEmpty())
        ui::MsgBox(QStringLiteral("No se han enviado estos ficheros (la lista del envío dice por qué):\n")
                       + omitidos_.join(QLatin1Char('\n')),
                   ui::vbExclamation, QStringLiteral("Aviso"));
    ui::MsgBox(QStringLiteral("Fin de la transmisión"), ui::vbInformation, QStringLiteral("Aviso"));
    wsk_.SendData(kFinTransmision);
    emit Terminado();
}

void EmisorFicheros::enviarContenido()
{
    const qint64 longitud = fichero_.size();
    // Stops at 256 KB unsent and is called again by SendProgress. An empty file is at its end at
    // once, so its end marker follows without any block.
    while (wsk_.BytesToSend() < kPendienteMaximo && !fichero_.atEnd()) {
        const QByteArray bloque = fichero_.read(kBloqueFichero);
        if (bloque.isEmpty() && fichero_.error() != QFileDevice::NoError) {
            interrumpir(QStringLiteral("No se puede leer el fichero ") + nombre_
                        + QStringLiteral(". Transmisión interrumpida."));
            return;
        }
        // A file that changed since it was examined is still never cut at the receiver.
        if (buscador_->Anadir(bloque)) {
            interrumpir(QStringLiteral("El fichero ") + nombre_
                        + QStringLiteral(" ha cambiado y contiene su propia marca de fin. Transmisión interrumpida."));
            return;
        }
        // totalEnviado_ runs over all the files and enviados_ over this one. The limit is tested
        // before the block is queued, so the block that would pass it is not sent.
        totalEnviado_ += bloque.size();
        if (limite_ > 0 && totalEnviado_ > limite_) {
            interrumpir(QStringLiteral("El fichero ") + nombre_
                        + QStringLiteral(" ha crecido y el envío supera el máximo que admite el servicio de ayuda. ")
                        + QStringLiteral("Transmisión interrumpida."));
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
    if (buscador_->CortaAlFinal()) {
        interrumpir(QStringLiteral("El fichero ") + nombre_
                    + QStringLiteral(" ha cambiado y contiene su propia marca de fin. Transmisión interrumpida."));
        return;
    }
    emit Mensaje(QStringLiteral("Enviado ") + KBytes(enviados_) + QStringLiteral("Kbytes, Fichero enviado."));
    wsk_.SendData(MarcaFin(nombre_));
    emit Mensaje(QStringLiteral("Fichero enviado"));
    fase_ = Fase::EsperandoFin;
    // The receiver may have answered while content was still going out; that answer is used now.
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
    // With no whole message left, only the last size - 1 bytes can be the start of one still
    // arriving. Dropping the rest keeps the buffer from growing.
    if (recibido_.size() >= kSiguiente.size())
        recibido_ = recibido_.right(kSiguiente.size() - 1);
    // In the content phase the flag stays set until the end marker has gone.
    if (seguirEnvio_ && (fase_ == Fase::EsperandoInicio || fase_ == Fase::EsperandoFin))
        seguir();
}

void EmisorFicheros::seguir()
{
    // Cleared first, because the calls below test the flag again and one message would otherwise
    // release two steps.
    seguirEnvio_ = false;
    if (fase_ == Fase::EsperandoInicio) {
        fase_ = Fase::Contenido;
        emit Progreso(0, fichero_.size());
        enviarContenido();
    } else if (fase_ == Fase::EsperandoFin) {
        siguienteFichero();
    }
}

// Ends the whole transfer, not just the current file: the remaining ones are not tried and
// Terminado is not raised. The phase is Parado before Mensaje and Close(), so nothing they set off
// can interrupt a second time.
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
