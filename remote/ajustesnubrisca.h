#pragma once
// Nubrisca's settings, in section [Nubrisca] of "ZVK.INI" in the program folder:
//
//   ClaveTecnico       the password hash that admits technician mode (a clear value put there
//                      by hand is accepted once and replaced by its hash)
//   DireccionAyuda     the help-desk address of the remote session
//   DireccionFicheros  the help-desk address of the folder transfer
//   ServidorVNC        the remote-desktop server, a program on PATH or a full path ("x11vnc")
//   VisorVNC           the remote-desktop viewer ("xtigervncviewer")
//   LimiteRecepcionMB  the most one transfer may bring to the technician, in megabytes (100)
#include <QString>

namespace nubrisca {

struct AjustesNubrisca {
    QString direccionAyuda;
    QString direccionFicheros;
    QString servidorVnc = QStringLiteral("x11vnc");
    QString visorVnc = QStringLiteral("xtigervncviewer");
    qint64 limiteRecepcion = kLimiteRecepcionMB * 1024 * 1024; // bytes

    static constexpr qint64 kLimiteRecepcionMB = 100;

    static AjustesNubrisca Leer();
};

// The settings file and its section.
QString ArchivoIni();
inline const QString kSeccion = QStringLiteral("Nubrisca");

// Whether `clave` is the technician's password, compared exactly. An empty answer never is.
// A stored clear value that matches is replaced by its hash. The password is never logged.
bool ComprobarClaveTecnico(const QString &clave);

// The technician's reception folder, a folder of the user's own
// ($XDG_DATA_HOME/zvk/nubrisca/recibidos), created readable by its owner only when missing.
// "" when it cannot be created.
QString CarpetaRecepcion();

} // namespace nubrisca
