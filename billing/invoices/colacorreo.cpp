/*
 * Queues mail for an outside utility by inserting rows in its database, and starts that program.
 * EnviarCorreoPendiente walks the prepared records and passes each one in use to EncolarMensaje,
 * which can also be called alone, then with a document if wanted, but starts nothing itself. Waits
 * go through Esperar, which keeps the event loop running, so other slots can run before a call
 * here returns. A queue that cannot be found or written ends in a message box and a false result.
 */
#include "billing/invoices/colacorreo.h"

#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/shell/shell.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace billing {

namespace {

const QString kAviso = QStringLiteral("Aviso");

// A file of the program folder found without regard to case; "" when there is none.
QString ficheroPrograma(const QString &nombre)
{
    const QString entrada = fs::findEntry(fs::programDir(), nombre);
    if (entrada.isEmpty())
        return {};
    const QString ruta = QDir(fs::programDir()).filePath(entrada);
    // A folder with that name is refused too.
    return QFileInfo(ruta).isFile() ? ruta : QString();
}

QString utilidad() { return ficheroPrograma(QStringLiteral("ZVKMAIL.EXE")); }
QString cola() { return ficheroPrograma(QStringLiteral("ZVKMail.mdb")); }

void avisar(const QString &texto) { ui::MsgBox(texto, ui::vbExclamation, kAviso); }

// Waits for the document: 3 seconds, then 5 more at each yes. False when the user gives up.
bool esperarDocumento(const QString &ruta)
{
    // The file is looked for before the clock is read, so one already there costs no wait.
    const auto aparece = [&](int segundos) {
        const QDateTime fin = ui::now().addSecs(segundos);
        while (!QFileInfo(ruta).isFile()) {
            if (ui::now() >= fin)
                return false;
            // With 0 seconds the body of Esperar still runs once, so this polls about every 100
            // ms.
            ColaCorreo::Esperar(0);
        }
        return true;
    };
    if (aparece(3))
        return true;
    for (;;) {
        if (ui::MsgBox(QStringLiteral("Se agotó el tiempo de espera del documento.\r¿Desea esperar 5 segundos mas?"),
                       ui::vbYesNo | ui::vbQuestion, kAviso)
            != ui::vbYes)
            return false;
        if (aparece(5))
            return true;
    }
}

} // namespace

void ColaCorreo::Esperar(int segundos)
{
    const QDateTime fin = ui::now().addSecs(segundos);
    do {
        QEventLoop bucle;
        QTimer::singleShot(100, &bucle, &QEventLoop::quit);
        bucle.exec();
    } while (ui::now() < fin);
}

void ColaCorreo::EnviarCorreoPendiente()
{
    const QString programa = utilidad();
    if (programa.isEmpty()) {
        ui::MsgBox(QStringLiteral("No dispone de la utilidad ZVK Mail. Consulte a su proveedor."), ui::vbInformation,
                   kAviso);
        return;
    }
    bool iniciada = false;
    // A missing queue means the utility has to run first to create it; iniciada then keeps the end
    // of the method from starting it a second time.
    if (cola().isEmpty()) {
        shell::startProgram(programa);
        iniciada = true;
        Esperar(10);
    }
    for (MensajeCorreo &m : Mensajes) {
        if (m.enUso.isEmpty())
            continue;
        if (!EncolarMensaje(m.nombre, m.direccion, m.asunto, m.cuerpo, QString()))
            return; // the records not yet queued stay for another try
        // Emptied as soon as its row is committed, so a retry after a later failure does not queue
        // it again.
        m = MensajeCorreo();
    }
    if (!iniciada)
        shell::startProgram(programa);
    // Also clears the records that were skipped as not in use.
    Mensajes.fill(MensajeCorreo());
}

bool ColaCorreo::EncolarMensaje(const QString &nombre, const QString &direccion, const QString &asunto,
                                const QString &cuerpo, const QString &documento)
{
    ui::WaitCursor espera;
    const QString ruta = cola();
    if (ruta.isEmpty()) {
        espera.restore();
        avisar(QStringLiteral("No se encuentra la cola de mensajes de ZVK Mail (ZVKMail.mdb) en la carpeta del "
                              "programa. El mensaje no se ha enviado."));
        return false;
    }
    QByteArray contenido;
    QString nombreDocumento;
    if (!documento.isEmpty()) {
        espera.restore();
        // If the user gives up waiting, nombreDocumento stays empty and the message is queued
        // without a file.
        if (esperarDocumento(documento)) {
            QFile f(documento);
            if (!f.open(QIODevice::ReadOnly)) {
                avisar(QStringLiteral("No se puede leer el documento ") + documento
                       + QStringLiteral(". El mensaje no se ha enviado."));
                return false;
            }
            contenido = f.readAll();
            nombreDocumento = QFileInfo(documento).fileName();
        }
    }
    try {
        db::Database bd = db::Database::open(ruta);
        if (!bd.hasTable(QStringLiteral("mensajes"))) {
            espera.restore();
            avisar(QStringLiteral("La cola de mensajes de ZVK Mail no tiene su tabla de mensajes. El mensaje no se ha "
                                  "enviado."));
            return false;
        }
        db::Transaction t(bd);
        // Names and values run in parallel and the placeholders are counted from columnas, so both
        // lists must grow together: 6 marks without a document, 8 with one.
        QStringList columnas{QStringLiteral("fecha"), QStringLiteral("DESTINO_Nombre"), QStringLiteral("Destino_mail"),
                             QStringLiteral("Asunto"), QStringLiteral("CUERPO"), QStringLiteral("ESTADO")};
        db::Params valores{ui::today(), nombre, direccion, asunto, cuerpo, QStringLiteral("PENDIENTE")};
        // Tested by name, not by content, so an empty file is still attached.
        if (!nombreDocumento.isEmpty()) {
            columnas << QStringLiteral("Fichero") << QStringLiteral("nombre");
            valores.push_back(contenido);
            valores.push_back(nombreDocumento);
        }
        bd.execute(QStringLiteral("INSERT INTO mensajes (%1) VALUES (%2)")
                       .arg(columnas.join(u", "), QStringList(columnas.size(), QStringLiteral("?")).join(u", ")),
                   valores);
        t.commit();
    } catch (const db::Error &e) {
        espera.restore();
        avisar(QStringLiteral("No se ha podido añadir el mensaje a la cola de ZVK Mail: ") + e.message());
        return false;
    }
    return true;
}

} // namespace billing
