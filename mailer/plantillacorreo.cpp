/*
 * Moves a message template between "ZVK.INI" and memory, with a set of key names choosing which
 * one, so the same code serves both messages. The two body functions convert line breaks between
 * the CR LF of the settings and the "\n" of a text box.
 */
#include "mailer/plantillacorreo.h"

#include "mailer/modulocorreo.h"

namespace mailer {

Plantilla LeerPlantilla(const ClavesPlantilla &c)
{
    const QString ini = ArchivoIniCorreo();
    const QString s = QString::fromUtf8(c.seccion);
    Plantilla p;
    p.asunto = LeerIniCorreo(ini, s, QString::fromUtf8(c.asunto), QString());
    p.mensaje = LeerCuerpo(ini, s, QString::fromUtf8(c.trozos));
    const int n = NumeroIni(LeerIniCorreo(ini, s, QString::fromUtf8(c.confirmacion), QStringLiteral("0")));
    // A stored 5 loads as 1 for the document message and as 0 for the notice.
    p.confirmacion = n >= 0 && n <= 2 ? n : c.confirmacionFueraDeRango;
    return p;
}

void GrabarPlantilla(const ClavesPlantilla &c, const Plantilla &p)
{
    const QString ini = ArchivoIniCorreo();
    const QString s = QString::fromUtf8(c.seccion);
    GrabarIniCorreo(ini, s, QString::fromUtf8(c.asunto), p.asunto);
    GrabarCuerpo(ini, s, QString::fromUtf8(c.trozos), p.mensaje);
    GrabarIniCorreo(ini, s, QString::fromUtf8(c.confirmacion), QString::number(p.confirmacion));
    if (c.tipoMotor)
        GrabarIniCorreo(ini, s, QStringLiteral("TipoMotor"), QStringLiteral("MAPI"));
}

QString CuerpoAlmacenado(const QString &tecleado)
{
    QString t = tecleado;
    // Pairs go first: otherwise "a\r\nb" would end up with two line breaks instead of one.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString CuerpoMostrado(const QString &almacenado)
{
    QString t = almacenado;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace mailer
