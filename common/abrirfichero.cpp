/*
 * Hands the document to the desktop shell and, only if that fails, names its path in a notice and
 * returns false.
 */
#include "common/abrirfichero.h"

#include "common/aviso.h"
#include "platform/shell/shell.h"

#include <QDir>

bool AbrirFichero(const QString &ruta, QWidget *padre)
{
    if (shell::openDocument(ruta))
        return true;
    Aviso(QStringLiteral("No se puede abrir el fichero ") + QDir::toNativeSeparators(ruta)
              + QStringLiteral(": no hay ningún programa instalado para abrir este tipo de ficheros."),
          padre);
    return false;
}
