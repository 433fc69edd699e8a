/*
 * Works on the rows of a VentanaDocumentos, counted from 1, with 0 as the selected row when there
 * is none. The actions that change files touch the disk first and update the list afterwards.
 * RegistrarAccionesDocumentos ties the actions to text names in the registry, where each one takes
 * nothing but the window.
 */
#include "mailer/accionesdocumentos.h"

#include "mailer/enviodocumentos.h"
#include "mailer/modulocorreo.h"
#include "mailer/registroacciones.h"
#include "mailer/renombrardocumento.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"

#include <QFile>
#include <QFileInfo>

namespace mailer {

void EliminarDocumentos(VentanaDocumentos &v)
{
    QStringList fallidos;
    if (v.filas() > 0) {
        if (ui::MsgBox(QStringLiteral("¿Desea eliminar los elementos marcados con el check?"),
                       ui::vbYesNo | ui::vbInformation, QStringLiteral("Aviso"), v.ventana())
            != ui::vbYes)
            return;
        for (int i = 1; i <= v.filas(); ++i) {
            QFile f(v.ruta(i));
            // The mark is tested first, so remove() runs for checked rows alone; building the
            // QFile does not touch the disk.
            if (v.marcada(i) && !f.remove())
                fallidos << QFileInfo(v.ruta(i)).fileName() + QStringLiteral(" (") + f.errorString() + QLatin1Char(')');
        }
    }
    // Refills before the message, so the list behind it already matches the disk.
    v.refrescar();
    if (!fallidos.isEmpty())
        ui::MsgBox(QStringLiteral("No se han podido eliminar estos documentos:\r") + fallidos.join(QLatin1Char('\r')),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"), v.ventana());
}

void VerDocumento(VentanaDocumentos &v)
{
    if (v.filas() > 0 && v.filaSeleccionada() > 0)
        AbrirConAplicacion(v.ventana(), v.ruta(v.filaSeleccionada()));
}

void Seleccionar(VentanaDocumentos &v, QString &texto)
{
    // An unknown word leaves the marks as they are, though the count below is still refreshed.
    // EMAIL and PENDIENTE set the mark both ways: a checked row that does not fit the rule loses
    // its check.
    texto = text::upper(text::trim(texto));
    for (int i = 1; i <= v.filas(); ++i) {
        if (texto == QLatin1String("TODO"))
            v.marcar(i, true);
        else if (texto == QLatin1String("NADA"))
            v.marcar(i, false);
        else if (texto == QLatin1String("INVERTIR"))
            v.marcar(i, !v.marcada(i));
        else if (texto == QLatin1String("EMAIL"))
            v.marcar(i, !text::trim(v.email(i)).isEmpty());
        else if (texto == QLatin1String("PENDIENTE"))
            v.marcar(i, v.icono(i) == 1);
    }
    v.setTextoSeleccionados(QStringLiteral("documentos selecionados: ") + QString::number(ContarSeleccionados(v)));
}

void MarcarDocumento(VentanaDocumentos &v, QString &marca)
{
    const int fila = v.filaSeleccionada();
    if (v.filas() == 0 || fila == 0)
        return;
    const QString p = v.ruta(fila);
    QString n;
    int icono = 0;
    if (marca == QLatin1String("PENDIENTE")) {
        n = p.chopped(5) + QStringLiteral("_P.pdf");
        icono = 1;
    } else if (marca == QLatin1String("ENVIADO")) {
        // Cuts the three letters of the extension and keeps the dot: "A12.pdf" becomes
        // "A12.ENVIADO.PDF".
        n = p.chopped(3) + QStringLiteral("ENVIADO.PDF");
        icono = 2;
    } else {
        return;
    }
    QString error;
    const QString nueva = RenombrarDocumento(p, n, SiExiste::Rechazar, &error);
    // An empty result is the failure signal; leaving here keeps the row's icon and path as they
    // were.
    if (nueva.isEmpty()) {
        ui::MsgBox(QStringLiteral("No se ha podido marcar el documento ") + QFileInfo(p).fileName() + QStringLiteral(": ")
                       + error,
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"), v.ventana());
        return;
    }
    v.setIcono(fila, icono);
    // The row must follow the renamed file, as VerDocumento, EliminarDocumentos and a later
    // MarcarDocumento take the path from it.
    v.setRuta(fila, nueva);
}

void RegistrarAccionesDocumentos()
{
    RegistrarAccion(QStringLiteral("MandarCorreos"), [](VentanaDocumentos &v) { MandarCorreos(v); });
    RegistrarAccion(QStringLiteral("EliminarDocumentos"), [](VentanaDocumentos &v) { EliminarDocumentos(v); });
    RegistrarAccion(QStringLiteral("VerDocumento"), [](VentanaDocumentos &v) { VerDocumento(v); });
    for (const char *palabra : {"TODO", "NADA", "INVERTIR", "EMAIL", "PENDIENTE"}) {
        const QString p = QString::fromUtf8(palabra);
        // p is captured by value because the loop's variables are gone when the action runs. The
        // inner copy is needed since Seleccionar takes a non-const reference and writes to it.
        RegistrarAccion(QStringLiteral("Seleccionar ") + p, [p](VentanaDocumentos &v) {
            QString texto = p;
            Seleccionar(v, texto);
        });
    }
    for (const char *palabra : {"PENDIENTE", "ENVIADO"}) {
        const QString p = QString::fromUtf8(palabra);
        RegistrarAccion(QStringLiteral("MarcarDocumento ") + p, [p](VentanaDocumentos &v) {
            QString marca = p;
            MarcarDocumento(v, marca);
        });
    }
}

} // namespace mailer
