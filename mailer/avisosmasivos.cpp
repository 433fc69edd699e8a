/*
 * Builds lists of recipients from either of two databases and mails one notice to the ticked rows
 * of a window. The loaders use the connections and names that AbrirOrigen left in Valores, and
 * return an empty list when their source is not open. EnviarAvisos works from the window, one row
 * at a time, and notes each sent row in INFORMETMP2008, so PrepararBaseTemporal must have run
 * before it.
 */
#include "mailer/avisosmasivos.h"

#include "common/aviso.h"
#include "mailer/arranquecorvessa.h"
#include "mailer/clscdomail.h"
#include "mailer/enviodocumentos.h"
#include "mailer/valorescorvessa.h"
#include "platform/db/database.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <optional>

namespace mailer {

namespace {

// A column of the alternative table as the database spells it; "" when it has none such.
QString columnaAlternativa(const QString &nombre)
{
    if (text::trim(nombre).isEmpty())
        return {};
    for (const db::ColumnInfo &c : Valores.BDAlternativa.columns(Valores.Alternativa.TABLA_ORIGEN))
        if (db::sameName(c.name, text::trim(nombre)))
            return c.name;
    return {};
}

} // namespace

std::vector<Destinatario> CargarClientesConEmail(const QString &filtro)
{
    std::vector<Destinatario> r;
    if (!Valores.BDOrigen.isOpen())
        return r;
    const QString buscado = text::trim(filtro);
    // A cease date counts as absent when it is null or an empty text; the cast makes the second
    // test a comparison of texts.
    const db::RecordSet clientes = Valores.BDOrigen.query(
        QStringLiteral("SELECT IdCliente, nombre, Grupo FROM CLIENTES WHERE Cese IS NULL OR CAST(Cese AS TEXT) = '' "
                       "ORDER BY IdCliente"));
    const QString filaContacto = Valores.BDOrigen.rowid(QStringLiteral("CLITELEFONOS"));
    for (const db::Row &c : clientes) {
        const qint64 id = c.integer("IdCliente");
        const db::RecordSet contactos = Valores.BDOrigen.query(
            QStringLiteral("SELECT Numero, Prioridad FROM CLITELEFONOS WHERE IdEmpresa = ? AND Tipo = 'E' ORDER BY ")
                + filaContacto,
            {id});
        if (contactos.isEmpty())
            continue;
        Destinatario d;
        // Each contact overwrites the address until one has a priority other than 0: priorities 0,
        // 1, 1 give the second contact, 0, 0 the last.
        for (const db::Row &t : contactos) {
            d.email = text::trim(t.text("Numero"));
            if (text::val(text::trim(t.text("Prioridad"))) != 0)
                break;
        }
        // Client 42 is listed as "00042" and the name, while the tag keeps the plain "42".
        d.texto = text::formatInteger(id, u"00000") + QLatin1Char(' ') + c.text("nombre");
        d.tag = QString::number(id);
        // Without the empty test a blank filter would tick everyone, as every text contains the
        // empty one.
        d.marcado = !buscado.isEmpty() && c.text("Grupo").contains(buscado, Qt::CaseSensitive);
        r.push_back(std::move(d));
    }
    return r;
}

std::vector<Destinatario> CargarDestinatariosAlternativos()
{
    std::vector<Destinatario> r;
    const FuenteAlternativa &a = Valores.Alternativa;
    if (!Valores.BDAlternativa.isOpen() || a.TABLA_ORIGEN.isEmpty())
        return r;
    // NIF_CAMPO was matched against the table at start, the name column was not, so it is looked
    // up here. A configured name that the table lacks gives an empty list, not a fallback to the
    // tax identifier.
    const QString nombre = text::trim(a.NOMBRE_CAMPO).isEmpty() ? a.NIF_CAMPO : columnaAlternativa(a.NOMBRE_CAMPO);
    if (nombre.isEmpty())
        return r;
    const db::RecordSet filas = Valores.BDAlternativa.query(
        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
            .arg(db::quoteName(nombre), db::quoteName(a.EMAIL_CAMPO), db::quoteName(a.TABLA_ORIGEN),
                 Valores.BDAlternativa.rowid(a.TABLA_ORIGEN)));
    for (const db::Row &f : filas)
        r.push_back({f.text(0), f.text(1), {}, false});
    return r;
}

void EnviarAvisos(VentanaAvisos &v)
{
    if (ui::MsgBox(QStringLiteral("Va a enviar un correo electrónico a todos los clientes seleccionados.\rEl correo incluirá "
                                  "el asunto y mensaje que haya indicado en la pestaña 'Mensaje de aviso'\r¿Confirma la acción?"),
                   ui::vbYesNo | ui::vbInformation, QStringLiteral("Envío masivo de correos electrónicos"), v.ventana())
        != ui::vbYes)
        return;
    // Held in an optional so that reset() can end the wait cursor before a closing message instead
    // of at the end of the function; a second reset() does nothing.
    std::optional<ui::WaitCursor> espera(std::in_place);
    try {
        if (v.filas() == 0) {
            espera.reset();
            Aviso(QStringLiteral("No tiene registrados correos electrónicos de destinatarios"), v.ventana());
            return;
        }
        int enviados = 0, noEnviados = 0;
        db::Database temporal = db::Database::open(RutaBaseTemporal());
        // Empties the table so that it holds the rows of this run only.
        temporal.execute(QStringLiteral("DELETE FROM INFORMETMP2008"));
        // Clears an Esc from an earlier run, which would otherwise stop this one at the first row.
        v.setCancelado(false);
        for (int i = 1; i <= v.filas(); ++i) {
            if (v.cancelado())
                break;
            if (!v.marcada(i))
                continue;
            // This copy goes through the check and into the mail; the report row takes the address
            // from the window again, as listed.
            QString direccion = v.email(i);
            const QString incorrecto = QStringLiteral("El correo del destinatario ") + v.texto(i) + QStringLiteral(" es incorrecto.");
            if (!CompruebaDireccionEMail(direccion)) {
                Aviso(incorrecto, v.ventana());
                continue;
            }
            clsCDOmail oMail;
            PrepararCorreo(oMail, direccion, v.ventana());
            // Set after PrepararCorreo, so the notice on screen has the last word. A confirmation
            // is asked for only at 1; the state 2 counts as no.
            oMail.Asunto = v.asunto();
            oMail.Mensaje = v.mensaje();
            oMail.Confirmacion = v.confirmacion() == 1;
            if (!oMail.Enviar()) {
                Aviso(incorrecto, v.ventana());
                ++noEnviados;
                continue;
            }
            ++enviados;
            temporal.execute(QStringLiteral("INSERT INTO INFORMETMP2008 (CAMPO1, CAMPO2) VALUES (?, ?)"), {v.texto(i), v.email(i)});
        }
        temporal.close();
        espera.reset();
        Aviso(QStringLiteral("Proceso concluido\r\n") + QString::number(enviados) + QStringLiteral(" enviados.\r\n")
                   + QString::number(noEnviados) + QStringLiteral(" no enviados."),
               v.ventana());
        if (enviados > 0) {
            // The request comes first, as mostrarInforme shows whichever one is in force.
            PedirInformeResultados(QStringLiteral("Comunicaciones masivas"), v.asunto());
            v.mostrarInforme();
        }
    } catch (const std::exception &e) {
        espera.reset();
        Aviso(TextoErrorInesperado(e), v.ventana());
    }
}

} // namespace mailer
