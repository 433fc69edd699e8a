/*
 * Runs the mailing of the checked rows and holds the helpers other mail windows can share.
 * MandarCorreos takes the rows in list order: it checks the address, fills a mail object from
 * Valores.Correo, sends it, renames the document as sent and adds a result row to the temporary
 * database. A bad address or a failed send marks the row and the run goes on, while an exception,
 * such as a failed renaming, ends it. When something was sent, the report request is filled and
 * the window shows the report.
 */
#include "mailer/enviodocumentos.h"

#include "common/peticioninforme.h"
#include "mailer/arranquecorvessa.h"
#include "mailer/clscdomail.h"
#include "mailer/renombrardocumento.h"
#include "mailer/valorescorvessa.h"
#include "platform/db/database.h"
#include "platform/fs/programdir.h"
#include "platform/report/error.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/spacedevents.h"
#include "platform/ui/waitcursor.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <system_error>

namespace mailer {

namespace {

// A file that could not be given its sent name: the run stops as at any unexpected error.
class ErrorFichero : public std::runtime_error {
public:
    // toStdString gives UTF-8, which TextoErrorInesperado turns back with fromUtf8, so accents in
    // file names survive.
    explicit ErrorFichero(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};

// Asks before sending again documents already sent; false when the user declines.
bool confirmarReenvio(const VentanaDocumentos &v)
{
    for (int i = 1; i <= v.filas(); ++i) {
        // Rows count from 1. The first checked row with the sent icon (2) decides: the question is
        // asked once for the whole selection, not per document.
        if (v.marcada(i) && v.icono(i) == 2)
            return ui::MsgBox(QStringLiteral("En la selección actual tiene mensajes que ya fueron enviados.\r¿Confirma que "
                                             "desea reenviarlos?"),
                              ui::vbYesNo | ui::vbQuestion, QStringLiteral("Aviso"))
                == ui::vbYes;
    }
    return true;
}

// The sent name of a document: its path without the last three characters and "ENVIADO.PDF".
QString nombreEnviado(const QString &ruta) { return ruta.chopped(3) + QStringLiteral("ENVIADO.PDF"); }

} // namespace

bool CompruebaDireccionEMail(QString &direccion)
{
    // The caller's text changes even when the answer is false. Trimming comes first so that the
    // length and the first and last characters are judged without outer blanks; a blank inside
    // still refuses the address.
    direccion = text::lower(text::trim(direccion));
    const QString &d = direccion;
    return d.size() >= 6 && !d.contains(QLatin1Char(' ')) && d.contains(QLatin1Char('@')) && d.contains(QLatin1Char('.'))
        && !d.contains(QLatin1String("@.")) && !d.contains(QLatin1String(".@")) && d.count(QLatin1Char('@')) == 1
        && !d.startsWith(QLatin1Char('@')) && !d.endsWith(QLatin1Char('@')) && !d.endsWith(QLatin1Char('.'));
}

int ContarSeleccionados(const VentanaDocumentos &ventana)
{
    int n = 0;
    for (int i = 1; i <= ventana.filas(); ++i)
        n += ventana.marcada(i) ? 1 : 0;
    return n;
}

void oMail_Error(const QString &Descripcion, qint64 Numero, QWidget *ventana)
{
    ui::MsgBox(Descripcion, ui::vbOKOnly | ui::vbCritical, QString::number(Numero), ventana);
}

void PrepararCorreo(clsCDOmail &oMail, const QString &para, QWidget *ventana)
{
    // Takes the settings from memory, not from the file, so changes count once
    // CargarConfiguracionCorreo has run. Subject, body, attachment, receipt and progress events
    // are left to the caller, and CertificadoCA stays unset, which means the file named in the
    // settings.
    const ConfiguracionCorreo &c = Valores.Correo;
    oMail.servidor = c.CorreoServidor;
    oMail.puerto = c.CorreoPuerto;
    oMail.UseAuntentificacion = true;
    oMail.ssl = c.CorreoSSL;
    oMail.Usuario = c.CorreoUsuario;
    oMail.PassWord = c.CorreoPassword;
    oMail.de = c.CorreoCuenta;
    oMail.para = para;
    // The window pointer is kept in the event, so the window must outlive the sending.
    oMail.onError = [ventana](const QString &d, qint64 n) { oMail_Error(d, n, ventana); };
}

void PedirInformeResultados(const QString &titulo, const QString &asunto)
{
    InformeTitulo = titulo;
    InformeSubtitulo = QStringLiteral("Asunto: ") + asunto;
    InformeBaseDatos = QDir(fs::programDir()).filePath(QStringLiteral("Temporal.mdb"));
    // The request lives in shared variables, so the fields this report does not use are cleared;
    // otherwise values of an earlier request would stay in it.
    InformeSQL.clear();
    InformeFichero = QStringLiteral("9Fac0019.rpt");
    InformeCarpeta.clear();
    InformeModo = ModoPantalla;
    InformeFicheroExportacion.clear();
}

QString TextoErrorInesperado(const std::exception &e)
{
    // The specific types are tried first because they carry more than what(): a database error
    // gives its number and description. ErrorFichero falls through to what(), and its text already
    // begins with a number, "75 ".
    if (const auto *d = dynamic_cast<const db::Error *>(&e))
        return QString::number(d->number()) + QLatin1Char(' ') + d->description();
    if (const auto *r = dynamic_cast<const report::Error *>(&e))
        return r->message();
    return QString::fromUtf8(e.what());
}

void MandarCorreos(VentanaDocumentos &v)
{
    // The bar starts at 1 and stands at i + 1 after row i, so three rows run from 1 to 4 of 4.
    v.setProgreso(1, v.filas() + 1);
    v.mostrarProgreso(true);
    // Declared outside the try so that the catch can end the wait cursor too. Being optional, it
    // can be ended before a message box and begun again at the next row.
    std::optional<ui::WaitCursor> espera;
    try {
        // A cancel left from an earlier run would otherwise end this one before its first row.
        Valores.CancelarEnvio = false;
        // The result rows serve the report at the end of the run, and the file is made anew
        // when it is missing: they are written without waiting for the disk.
        db::Database temporal = db::Database::open(RutaBaseTemporal());
        temporal.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        temporal.query(QStringLiteral("PRAGMA journal_mode = PERSIST"));
        // Empties the table so that the report shows this run alone. It comes before the question,
        // so the earlier rows are gone even when the user declines.
        temporal.execute(QStringLiteral("DELETE FROM INFORMETMP2008"));
        if (!confirmarReenvio(v)) {
            v.mostrarProgreso(false);
            return;
        }
        int enviados = 0;
        const bool confirmacion = text::val(Valores.Correo.CorreoConfirmacionLeido) != 0;
        // The window repaints while documents go; clicks and keys wait for the end of the run.
        ui::SpacedEvents eventos(QEventLoop::ExcludeUserInputEvents);
        // The cancel flag is looked at between rows; a message already on its way is finished,
        // with its renaming and its result row.
        for (int i = 1; i <= v.filas() && !Valores.CancelarEnvio; ++i) {
            espera.emplace();
            if (v.marcada(i)) {
                QString direccion = v.email(i);
                if (!CompruebaDireccionEMail(direccion)) {
                    v.marcarError(i);
                } else {
                    // A new object per row, so that no attachment or recipient carries over from
                    // the row before.
                    clsCDOmail oMail;
                    PrepararCorreo(oMail, direccion, v.ventana());
                    oMail.Asunto = Valores.Correo.CorreoAsunto;
                    oMail.Mensaje = Valores.Correo.CorreoMensaje;
                    if (!text::trim(v.ruta(i)).isEmpty())
                        oMail.Adjunto = v.ruta(i);
                    oMail.Confirmacion = confirmacion;
                    oMail.onEventos = [&eventos] { eventos(); };
                    oMail.onProgreso = [&v](qint64 enviado, qint64 total) { v.enviando(enviado, total); };
                    if (oMail.Enviar()) {
                        // The message has gone by now, so the row shows as sent even if the
                        // renaming below stops the run.
                        v.setIcono(i, 2);
                        QString ruta = v.ruta(i);
                        // A document sent again already has this ending, in either case, and keeps
                        // its name.
                        if (!text::upper(text::trim(ruta)).endsWith(QLatin1String(".ENVIADO.PDF"))) {
                            QString error;
                            // For example "000123_20240131_000045_P.PDF" loses "PDF" and becomes
                            // "000123_20240131_000045_P.ENVIADO.PDF", the ending by which IconoDe
                            // knows a sent document.
                            const QString nueva = RenombrarDocumento(ruta, nombreEnviado(ruta), SiExiste::Sustituir, &error);
                            if (nueva.isEmpty())
                                throw ErrorFichero(QStringLiteral("75 No se ha podido renombrar ") + QFileInfo(ruta).fileName()
                                                   + QStringLiteral(": ") + error);
                            ruta = nueva;
                            // The row must follow the file, or a later sending would look for the
                            // old name.
                            v.setRuta(i, ruta);
                        }
                        temporal.execute(QStringLiteral("INSERT INTO INFORMETMP2008 (CAMPO1, CAMPO2, CAMPO3) VALUES (?, ?, ?)"),
                                         {v.texto(i), direccion, QFileInfo(ruta).fileName()});
                        ++enviados;
                    } else {
                        // The wait cursor ends before the box opens. The cause was told by the
                        // Error event during Enviar; this box adds which recipient it concerns.
                        espera.reset();
                        ui::MsgBox(QStringLiteral("El programa no pudo procesar el mensaje para ") + direccion
                                       + QStringLiteral("\rEl mensaje no será enviado"),
                                   ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso"), v.ventana());
                        v.marcarError(i);
                        v.mostrarProgreso(false);
                    }
                }
            }
            espera.reset();
            v.setProgreso(i + 1, v.filas() + 1);
            eventos();
        }
        v.mostrarProgreso(false);
        if (enviados > 0) {
            // Closed first because the report reads the same temporary database.
            temporal.close();
            PedirInformeResultados(QStringLiteral("Envio de facturas"), Valores.Correo.CorreoAsunto);
            v.mostrarInforme();
        }
    } catch (const std::exception &e) {
        // Documents sent before the exception keep their new names and result rows, but the report
        // is not shown.
        espera.reset();
        ui::MsgBox(TextoErrorInesperado(e), ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso"), v.ventana());
        v.mostrarProgreso(false);
    }
}

} // namespace mailer
