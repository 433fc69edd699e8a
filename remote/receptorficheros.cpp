/*
 * Turns the byte stream of one sender into files in the reception folder. Whatever arrives is
 * appended to pendiente_, and a loop works it off in one of two states held in recibiendo_:
 * looking for a start marker, or passing content on until the end marker of the current file. The
 * sender gets kSiguiente once a file has been begun and again once it has ended, whether or not it
 * could be stored. Escuchar resets this state for a new transfer; a close or an error drops a file
 * still incomplete.
 */
#include "remote/receptorficheros.h"

#include "platform/text/codepage.h"
#include "platform/ui/messagebox.h"
#include "remote/envioficheros.h"

#include <QDir>

namespace nubrisca {

namespace {
// A name as the message list may show it: control characters as "?".
QString visible(QString nombre)
{
    for (QChar &c : nombre) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return nombre;
}

QString noSeGuarda(const QString &nombre, const QString &motivo)
{
    return QStringLiteral("No se puede guardar el fichero ") + nombre + QStringLiteral(": ") + motivo;
}
} // namespace

ReceptorFicheros::ReceptorFicheros(Conexion &wskFile, QObject *parent) : QObject(parent), wsk_(wskFile)
{
    wsk_.SetReadLimit(1024 * 1024);
    connect(&wsk_, &Conexion::ConnectionRequest, this, [this] {
        if (wsk_.Accept())
            emit Mensaje(QStringLiteral("Conexion aceptada, inicio de la transmisión.."));
    });
    connect(&wsk_, &Conexion::DataArrival, this, &ReceptorFicheros::datosLlegados);
    // The data is drained first: if the end marker is in that last block, the file is saved and
    // interrumpida finds nothing to discard.
    connect(&wsk_, &Conexion::CloseEvent, this, [this] {
        datosLlegados(); // what the sender sent before it closed
        interrumpida();
    });
    connect(&wsk_, &Conexion::Error, this, [this](const QString &descripcion) {
        emit Mensaje(descripcion);
        interrumpida();
    });
    connect(&wsk_, &Conexion::Rechazada, this, &ReceptorFicheros::Mensaje);
}

ReceptorFicheros::~ReceptorFicheros() = default;

void ReceptorFicheros::Escuchar(quint16 puerto, const QString &codigo)
{
    emit Mensaje(QStringLiteral("Establecido modo servidor."));
    emit Mensaje(QStringLiteral("A la espera del cliente..."));
    totalRecibido_ = 0;
    pendiente_.clear();
    recibiendo_ = false;
    fichero_.Descartar();
    // The limit travels as decimal text, "104857600" for 100 * 1024 * 1024, and as an empty secret
    // when there is none. It is read here, so SetLimite has to come before Escuchar for the sender
    // to be told.
    wsk_.ExigirCodigo(codigo, limite_ > 0 ? QByteArray::number(limite_) : QByteArray());
    wsk_.Listen(puerto, QHostAddress::Any);
}

void ReceptorFicheros::datosLlegados()
{
    // Worked out before the append: true only when nothing was left over and no file is open, so
    // that this block starts where a start marker is expected.
    const bool bloqueAparte = pendiente_.isEmpty() && !recibiendo_;
    pendiente_ += wsk_.GetData();
    // A message box shown while processing lets events run: what arrives meanwhile waits
    // for the loop below.
    if (procesando_)
        return;
    procesando_ = true;
    procesar(bloqueAparte);
    procesando_ = false;
}

void ReceptorFicheros::procesar(bool bloqueAparte)
{
    while (true) {
        if (!recibiendo_) {
            if (!leerMarcaInicio(bloqueAparte))
                return;
            // Only the first marker of a block can count as having arrived on its own; later ones
            // follow bytes already consumed.
            bloqueAparte = false;
            continue;
        }
        const qsizetype fin = pendiente_.indexOf(marcaFin_);
        if (fin >= 0) {
            // On false, escribir has already emptied pendiente_ and closed the connection, so
            // there is nothing left to remove.
            if (!escribir(pendiente_.left(fin)))
                return;
            pendiente_.remove(0, fin + marcaFin_.size());
            terminarFichero();
            continue;
        }
        // The end marker may be arriving in pieces: its length less one stays back.
        const qsizetype listos = pendiente_.size() - (marcaFin_.size() - 1);
        // For "a.txt" the end marker "[/a.txt]" has 8 bytes: of 100 pending bytes 93 are written
        // and 7 wait for the next arrival.
        if (listos > 0) {
            if (!escribir(pendiente_.left(listos)))
                return;
            pendiente_.remove(0, listos);
        }
        return;
    }
}

bool ReceptorFicheros::leerMarcaInicio(bool bloqueAparte)
{
    const qsizetype inicio = pendiente_.indexOf('[');
    // Between files, bytes outside a marker mean nothing and are dropped.
    if (inicio < 0) {
        pendiente_.clear();
        return false;
    }
    pendiente_.remove(0, inicio);
    if (pendiente_.startsWith(kFinTransmision)) {
        // Removed before the box is shown, because pendiente_ may grow or be cleared while the box
        // lets events run.
        pendiente_.remove(0, kFinTransmision.size());
        ui::MsgBox(QStringLiteral("Todos los ficheros recibidos"), ui::vbOKOnly);
        return true;
    }
    const qsizetype cierre = CierreMarcaInicio(pendiente_, bloqueAparte && inicio == 0);
    // The bracket is at position 0, so cierre - 1 is the length of the name: "[a.txt]" closes at 6
    // and the name has 5 bytes. Without a closing bracket, more than kNombreMaximo bytes after the
    // opening one can no longer become a valid marker, which also keeps pendiente_ from growing
    // without end.
    if (cierre < 0 ? pendiente_.size() > kNombreMaximo + 1 : cierre - 1 > kNombreMaximo) {
        emit Mensaje(QStringLiteral("Marca de fichero no válida. Transmisión interrumpida."));
        pendiente_.clear();
        wsk_.Close();
        return false;
    }
    if (cierre < 0)
        return false; // the rest of the marker is still to come
    empezarFichero(pendiente_.mid(1, cierre - 1));
    pendiente_.remove(0, cierre + 1);
    return true;
}

void ReceptorFicheros::empezarFichero(const QByteArray &nombreEnLinea)
{
    nombre_ = text::decode(nombreEnLinea, text::CodePage::Windows1252);
    // Built from the raw bytes and not from the decoded name, so that it matches exactly what the
    // sender writes.
    marcaFin_ = "[/" + nombreEnLinea + ']';
    recibidos_ = 0;
    // Set even when the name is refused or the folder is missing: the content must still be
    // consumed up to its end marker, or it would be searched for start markers.
    recibiendo_ = true;
    fichero_.Descartar();
    if (!NombreRecibidoValido(nombre_)) {
        emit Mensaje(QStringLiteral("Nombre de fichero no admitido: ") + visible(nombre_));
    } else {
        emit Mensaje(QStringLiteral("Recibiendo fichero ") + nombre_);
        if (carpeta_.isEmpty() || !QDir(carpeta_).exists())
            emit Mensaje(noSeGuarda(nombre_, QStringLiteral("la carpeta de recepción no existe")));
        else if (!fichero_.Abrir(carpeta_))
            emit Mensaje(noSeGuarda(nombre_, fichero_.Error()));
    }
    wsk_.SendData(kSiguiente);
}

bool ReceptorFicheros::escribir(const QByteArray &bytes)
{
    // Nothing precedes the end marker, as with an empty file; that is no failure.
    if (bytes.isEmpty())
        return true;
    // Checked before writing and over all files of the transfer, dropped ones included. With a
    // limit of 100 and 90 received, a block of 10 passes and one of 20 stops the transfer.
    if (limite_ > 0 && totalRecibido_ + bytes.size() > limite_) {
        // Nothing past the limit is kept, and the sender is stopped.
        fichero_.Descartar();
        // Cleared before closing, so that interrumpida does not report the same file a second
        // time.
        recibiendo_ = false;
        pendiente_.clear();
        emit Mensaje(QStringLiteral("La transmisión supera el máximo de ") + MBytes(limite_)
                     + QStringLiteral(" MB por envío de la configuración: se interrumpe y el fichero ")
                     + visible(nombre_) + QStringLiteral(" no se guarda."));
        wsk_.Close();
        return false;
    }
    totalRecibido_ += bytes.size();
    recibidos_ += bytes.size();
    if (fichero_.Abierto() && !fichero_.Escribir(bytes))
        emit Mensaje(noSeGuarda(nombre_, fichero_.Error()));
    emit Recibido(QStringLiteral("Recibidos ") + KBytes(recibidos_) + QStringLiteral(" Kbytes del cliente."));
    return true;
}

void ReceptorFicheros::terminarFichero()
{
    recibiendo_ = false;
    // Not open means the file was refused or could not be written, which has been reported
    // already; the sender is still answered below so that it goes on.
    if (fichero_.Abierto()) {
        emit Mensaje(QStringLiteral("Fichero completado, tamaño ") + KBytes(recibidos_)
                     + QStringLiteral(" Kbytes."));
        emit Mensaje(QStringLiteral("Salvando en disco.."));
        // Gives the name really used, which differs from nombre_ when that one was taken, or an
        // empty string on failure.
        const QString guardado = fichero_.Guardar(nombre_);
        if (guardado.isEmpty()) {
            emit Mensaje(noSeGuarda(nombre_, fichero_.Error()));
        } else {
            if (guardado != nombre_)
                emit Mensaje(QStringLiteral("Ya existe un fichero ") + nombre_
                             + QStringLiteral(" en la carpeta de recepción: el recibido se guarda como ") + guardado
                             + QStringLiteral("."));
            emit Mensaje(QStringLiteral("Salvado con éxito."));
        }
    }
    wsk_.SendData(kSiguiente);
}

void ReceptorFicheros::interrumpida()
{
    pendiente_.clear(); // a marker begun and never ended
    // A close between two files loses nothing, so it passes without a message.
    if (!recibiendo_)
        return;
    recibiendo_ = false;
    fichero_.Descartar(); // the part received is not kept
    emit Mensaje(QStringLiteral("Transmisión interrumpida: el fichero ") + visible(nombre_)
                 + QStringLiteral(" no se ha guardado."));
}

} // namespace nubrisca
