#pragma once
// The password of a server database ("BaseDatos" a postgresql:// address), kept in the same
// settings section as "BaseDatos", key "ClaveBaseDatos", encrypted as the service passwords
// are (credentials::storeServicePassword), never in clear.
//
//   UsarClaveBaseDatos(ArchivoIni(), "Facturacion");   // at start, before the first open
#include <QString>

// Makes every connection to a server database take its password from that settings file and
// section. A value that cannot be read connects without a password (the server then says why
// it refuses).
void UsarClaveBaseDatos(const QString &ini, const QString &seccion);
