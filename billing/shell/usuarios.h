#pragma once
// The users of the program as the user windows keep them.
//
//   const qint64 id = IdAdministrador();          // his row, 0 when there is none
//   if (EsAdministrador(idDeLaFila)) ...          // only his password may change
#include <QtGlobal>

namespace billing {

// The row of "Administrador" that the login takes: the first in the table whose name is
// exactly that (case and blanks counting); 0 when there is none.
qint64 IdAdministrador();

// Whether the row `idUsuario` is that one. His name, his permission and his existence are
// protected; the user windows change only his password.
bool EsAdministrador(qint64 idUsuario);

} // namespace billing
