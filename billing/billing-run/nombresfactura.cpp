/*
 * Builds the names of invoice files and takes them apart again. Writers and readers share the same
 * padding and date helpers, so a number is matched by comparing its padded digits as text, not by
 * converting it back. The readers return nothing for a name of another shape, and
 * EsImagenDeFactura adds date and identifier checks on top of them. Changing a name's layout means
 * changing its reader with it.
 */
#include "billing/billing-run/nombresfactura.h"

#include "billing/data/conversiones.h"
#include "billing/data/ficheroini.h"
#include "common/settingsfile.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

#include <QStringList>

namespace billing {

namespace {

// `minimo` is a least width, never a cut: with 6, 42 gives "000042" and 1234567 keeps its seven
// digits.
QString cifras(qint64 n, int minimo) { return QString::number(n).rightJustified(minimo, u'0'); }

bool sonCifras(QStringView s, int minimo)
{
    if (s.size() < minimo)
        return false;
    // Compared with '0' to '9' directly, because QChar::isDigit would also accept the digits of
    // other scripts.
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString fechaCompacta(QDate fecha) { return text::formatDate(fecha, u"yyyymmdd"); }

} // namespace

QString NombrePlantillaFactura(const QString &ajuste)
{
    QString nombre = text::trim(ajuste);
    // The default is put in before the extension is checked, so it gets ".rpt" as well.
    if (nombre.isEmpty())
        nombre = QStringLiteral("9facDemo");
    if (!nombre.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        nombre += QLatin1String(".rpt");
    return nombre;
}

QString PlantillaFacturaDeIni(const QString &ficheroIni)
{
    return NombrePlantillaFactura(
        LeerIni(ficheroIni, kFacturacion, QStringLiteral("RptFactura"), QString()));
}

bool SerieAdmitida(const QString &serie)
{
    // "_" is refused because it separates the parts of an image name, and dots and slashes because
    // the series goes into a path. Accented letters pass; a blank inside, as in "A B", does not.
    for (QChar c : text::trim(serie))
        if (!c.isLetter() && !(c >= u'0' && c <= u'9') && c != u'-')
            return false;
    return true;
}

QString NombreCopiaFactura(qint64 numero) { return QStringLiteral("Fac") + cifras(numero, 6) + QStringLiteral(".PDF"); }

QString NombreEFactura(qint64 numero) { return cifras(numero, 8) + QStringLiteral(".xml"); }

QString NombreFacturaEmail(qint64 cliente, QDate fecha, qint64 numero)
{
    return cifras(cliente, 6) + u'_' + fechaCompacta(fecha) + u'_' + cifras(numero, 6) + QStringLiteral("_P.PDF");
}

bool FicheroFacturaEmail::esDe(qint64 c, qint64 n) const
{
    // Waiting and sent files both match, since `enviado` is not looked at.
    return cliente == cifras(c, 6) && numero == cifras(n, 6);
}

std::optional<FicheroFacturaEmail> LeerNombreFacturaEmail(const QString &nombre)
{
    FicheroFacturaEmail f;
    QString resto = nombre;
    if (resto.endsWith(QLatin1String("_P.ENVIADO.PDF"), Qt::CaseInsensitive)) {
        f.enviado = true;
        // 14 is the length of "_P.ENVIADO.PDF"; the 6 below is that of "_P.PDF".
        resto.chop(14);
    } else if (resto.endsWith(QLatin1String("_P.PDF"), Qt::CaseInsensitive)) {
        resto.chop(6);
    } else {
        return std::nullopt;
    }
    const QStringList partes = resto.split(u'_');
    // The count is tested first because the indexes depend on it. The date is checked for its
    // length only, not for being digits or a real day.
    if (partes.size() != 3 || !sonCifras(partes[0], 6) || partes[1].size() != 8 || !sonCifras(partes[2], 6))
        return std::nullopt;
    f.cliente = partes[0];
    f.fecha = partes[1];
    f.numero = partes[2];
    return f;
}

QString NombreImagenFactura(const QString &serie, qint64 numero, QDate fecha, const QString &cif,
                            const QString &nombre)
{
    const QString s = text::trim(serie);
    // Without a series the name starts at the number, with no "_" before it. Identifier and name
    // are parted by a blank, so the reader returns them together.
    return (s.isEmpty() ? QString() : s + u'_') + cifras(numero, 6) + u'_' + fechaCompacta(fecha) + u'_'
           + LimpiarNombreFichero(cif) + u' ' + LimpiarNombreFichero(nombre) + QStringLiteral(".PDF");
}

bool ImagenFactura::esDe(const QString &s, qint64 n) const
{
    // Two empty series are equal, so an invoice without one matches only images without one.
    return serie.compare(text::trim(s), Qt::CaseInsensitive) == 0 && numero == cifras(n, 6);
}

std::optional<ImagenFactura> LeerNombreImagenFactura(const QString &nombre)
{
    if (!nombre.endsWith(QLatin1String(".PDF"), Qt::CaseInsensitive))
        return std::nullopt;
    const QString cuerpo = nombre.chopped(4);
    // A number has six digits at least and a series three characters at most, so the first
    // part is the number when it is six digits or more.
    const qsizetype primero = cuerpo.indexOf(u'_');
    if (primero < 0)
        return std::nullopt;
    ImagenFactura imagen;
    qsizetype desde = 0;
    // For "A_000123_20240131_B12345678 X" the first part is "A", so the number starts at 2 and
    // ends at 8, and the date's closing "_" is expected at 17. A short numeric series such as "24"
    // is still read as a series.
    if (!sonCifras(QStringView(cuerpo).left(primero), 6)) {
        imagen.serie = cuerpo.left(primero);
        desde = primero + 1;
    }
    const qsizetype finNumero = cuerpo.indexOf(u'_', desde);
    if (finNumero < 0 || !sonCifras(QStringView(cuerpo).mid(desde, finNumero - desde), 6))
        return std::nullopt;
    imagen.numero = cuerpo.mid(desde, finNumero - desde);
    // Eight characters of date and one step past the "_" before them.
    const qsizetype finFecha = finNumero + 9;
    // The size test guards the access after it; the last test refuses a "_" inside the eight date
    // characters.
    if (finFecha >= cuerpo.size() || cuerpo.at(finFecha) != u'_' || cuerpo.indexOf(u'_', finNumero + 1) < finFecha)
        return std::nullopt;
    imagen.fecha = cuerpo.mid(finNumero + 1, 8);
    // Taken whole, so a client's name may contain "_".
    imagen.resto = cuerpo.mid(finFecha + 1);
    return imagen;
}

bool EsImagenDeFactura(const QString &nombre, const QString &serie, qint64 numero, QDate fecha,
                       const std::optional<QString> &cif)
{
    const auto imagen = LeerNombreImagenFactura(nombre);
    if (!imagen || !imagen->esDe(serie, numero))
        return false;
    if (fecha.isValid() && imagen->fecha != fechaCompacta(fecha))
        return false;
    if (!cif)
        return true;
    // As the name was written: control characters as blanks.
    const QString identificador = text::trim(text::blankControls(*cif));
    // An identifier that cleaning would alter is refused instead of being matched in its altered
    // form. The added blank stops "B1234567" from matching a file of "B12345678".
    return LimpiarNombreFichero(identificador) == identificador
        && imagen->resto.startsWith(identificador + u' ', Qt::CaseInsensitive);
}

} // namespace billing
