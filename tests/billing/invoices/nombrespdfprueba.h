#pragma once
// A reader of the billing run's PDF names for the tests, and the names themselves for
// fixtures: archive images "[serie_]000123_20240131_<CIF> <nombre>.PDF" and e-mail copies
// "000042_20240131_000123_P.PDF" (sent: "..._P.ENVIADO.PDF").
#include "billing/invoices/nombrespdffacturas.h"
#include "platform/text/format.h"

#include <QRegularExpression>

namespace test {

inline QString NombreImagen(const QString &serie, qint64 numero, QDate fecha, const QString &resto = QStringLiteral("B1 CLIENTE"))
{
    return (serie.isEmpty() ? QString() : serie + QLatin1Char('_')) + text::formatInteger(numero, u"000000")
        + QLatin1Char('_') + text::formatDate(fecha, u"yyyymmdd") + QLatin1Char('_') + resto + QStringLiteral(".PDF");
}

inline QString NombreCopiaCorreo(qint64 cliente, QDate fecha, qint64 numero, bool enviada = false)
{
    return text::formatInteger(cliente, u"000000") + QLatin1Char('_') + text::formatDate(fecha, u"yyyymmdd")
        + QLatin1Char('_') + text::formatInteger(numero, u"000000")
        + (enviada ? QStringLiteral("_P.ENVIADO.PDF") : QStringLiteral("_P.PDF"));
}

class NombresPdfPrueba final : public billing::NombresPdfFacturas {
public:
    std::optional<Imagen> LeerImagen(const QString &nombre) const override
    {
        static const QRegularExpression conSerie(QStringLiteral("^([^_]+)_(\\d{6,})_(\\d{8})_.*\\.pdf$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression sinSerie(QStringLiteral("^(\\d{6,})_(\\d{8})_.*\\.pdf$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (const auto m = sinSerie.match(nombre); m.hasMatch())
            return Imagen{QString(), m.captured(1).toLongLong(), QDate::fromString(m.captured(2), u"yyyyMMdd")};
        if (const auto m = conSerie.match(nombre); m.hasMatch())
            return Imagen{m.captured(1), m.captured(2).toLongLong(), QDate::fromString(m.captured(3), u"yyyyMMdd")};
        return std::nullopt;
    }
    std::optional<CopiaCorreo> LeerCopiaCorreo(const QString &nombre) const override
    {
        static const QRegularExpression copia(QStringLiteral("^(\\d{6,})_(\\d{8})_(\\d{6,})_P\\.(ENVIADO\\.)?PDF$"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto m = copia.match(nombre);
        if (!m.hasMatch())
            return std::nullopt;
        return CopiaCorreo{m.captured(1).toLongLong(), QDate::fromString(m.captured(2), u"yyyyMMdd"),
                           m.captured(3).toLongLong(), m.hasCaptured(4)};
    }
};

} // namespace test
