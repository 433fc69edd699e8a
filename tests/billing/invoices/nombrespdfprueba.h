#pragma once
// The billing run's PDF names for the fixtures of the tests: archive images
// "[serie_]000123_20240131_<CIF> <nombre>.PDF" and e-mail copies "000042_20240131_000123_P.PDF"
// (sent: "..._P.ENVIADO.PDF"), built by the run's own functions.
#include "billing/billing-run/nombresfactura.h"

namespace test {

// `resto` is the tax identifier, one blank and the client's name.
inline QString NombreImagen(const QString &serie, qint64 numero, QDate fecha, const QString &resto = QStringLiteral("B1 CLIENTE"))
{
    const qsizetype blanco = resto.indexOf(u' ');
    return billing::NombreImagenFactura(serie, numero, fecha, resto.left(blanco), resto.mid(blanco + 1));
}

inline QString NombreCopiaCorreo(qint64 cliente, QDate fecha, qint64 numero, bool enviada = false)
{
    QString nombre = billing::NombreFacturaEmail(cliente, fecha, numero);
    if (enviada)
        nombre.replace(nombre.size() - 3, 3, QStringLiteral("ENVIADO.PDF"));
    return nombre;
}

} // namespace test
