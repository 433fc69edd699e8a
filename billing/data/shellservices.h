#pragma once
// Services that reach outside the program: documents, programs and mail addresses opened
// with what the system associates with them, disks, folders, and the running copy.
#include <QString>

class QWidget;

namespace billing {

// Results of AbrirDocumento and AbrirCorreo: above 32 on success.
constexpr int kAbiertoCorrectamente = 33;
constexpr int kErrorFicheroNoEncontrado = 2;
constexpr int kErrorSinAsociacion = 31;

// Opens `fichero` (a document, folder, program or address) with the system's default action.
// A relative name is taken from the program folder, without regard to case; a program named
// "X.exe" is the program X of that folder. A program (an executable binary or script) gets
// `parametros` split into arguments as a command line is (quotes group, no shell) and
// starts in the program folder; documents and addresses ignore them. `modo` (the window-show mode) cannot be imposed on another
// program here and is not used.
int AbrirDocumento(const QString &fichero, const QString &parametros = {},
                   const QString &modo = {});

// Opens a new message to `direccion` with the default mail program ("mailto:"). The address
// is percent-encoded whole, so text in it such as "?subject=…&body=…" stays part of the
// address and adds no field to the message.
int AbrirCorreo(QWidget *ventana, const QString &direccion);

// Whether the disk of `unidad` carries the volume label `etiqueta` (without regard to case;
// an empty label matches a disk without one). `unidad` is a path, or a drive letter: drives
// A and B are never ready here, so the user is asked to insert a disk (Retry asks again,
// Cancel gives false). Another drive letter, or a path that is not on a ready disk, throws
// std::system_error.
bool ComprobarDisco(const QString &unidad, const QString &etiqueta);

// Whether `ruta` names an existing folder or file (case-insensitive); false on any failure.
bool ExisteCarpeta(const QString &ruta);

// The folder browser, starting at the desktop; "" when the user cancels. The path has no
// trailing separator (the root keeps its own).
QString ElegirCarpeta(QWidget *ventana, const QString &titulo);

} // namespace billing
