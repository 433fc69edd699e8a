#pragma once
// The system's reason for a failed file operation as the user reads it, in Spanish:
//
//   if (::rename(a, b) != 0)
//       motivo = fs::systemErrorText(errno);   // "No queda espacio en el disco", ...
//
// Codes without a text of their own give "Error del sistema <n>" and the system's text.
#include <QString>

namespace fs {

QString systemErrorText(int errnum);

} // namespace fs
