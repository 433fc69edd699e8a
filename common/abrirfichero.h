#pragma once
// A file opened with the program the desktop has for its type; when there is none (or it does
// not start) the user is told in the notice box, with the file's name, instead of seeing nothing.
//
//   if (!AbrirFichero(rutaPdf, this)) return;
#include <QString>

class QWidget;

// True when the file was handed to its program.
bool AbrirFichero(const QString &ruta, QWidget *padre = nullptr);
