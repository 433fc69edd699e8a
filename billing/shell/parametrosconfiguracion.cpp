/*
 * Loads the billing settings into a plain value object, checks it and writes it back to the INI
 * file. The free functions convert between the two forms of a value: the stored one (four account
 * parts, a rate with a decimal point) and the one being edited (a single account field, a rate
 * with comma or point). Reading takes rates as they are stored, so a caller should run the check
 * before saving. The writer does not refuse anything itself and stores an invalid rate unchanged.
 */
#include "billing/shell/parametrosconfiguracion.h"

#include "billing/data/ficheroini.h"
#include "billing/data/tipoivapordefecto.h"
#include "common/settingsfile.h"
#include "platform/fs/paths.h"
#include "platform/text/parse.h"
#include "platform/ui/clock.h"

namespace billing {

namespace {

const QString kPrimeraImpresion = QStringLiteral("PRIMERAIMPRESION");
const QString kExpedientes = QStringLiteral("EXPEDIENTES");
constexpr std::array<int, 4> kAnchos = {4, 4, 2, 10};

// The comparison admits only the figures 0 to 9, not digits of other scripts. An empty text gives
// false, which is why UnirCuenta leaves an empty part empty and TipoPorcentaje tests for emptiness
// separately.
bool soloCifras(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The keys of account `n` (1 to 4): "EntidadAbono", "AgenciaAbono", "DígitosAbono",
// "CuentaAbono", with the number appended from the second account on.
std::array<QString, 4> clavesCuenta(int n)
{
    const QString sufijo = n == 1 ? QString() : QString::number(n);
    return {QStringLiteral("EntidadAbono") + sufijo, QStringLiteral("AgenciaAbono") + sufijo,
            QStringLiteral("DígitosAbono") + sufijo, QStringLiteral("CuentaAbono") + sufijo};
}

// Only a value that reads as exactly 1 switches an option on; any other number leaves it off.
bool esUno(const QString &valor) { return text::val(valor) == 1.0; }

} // namespace

// The parts "49", "1", "7" and "123" become "0049", "0001", "07" and "0000000123", joined as
// "00490001070000000123". A part holding anything but figures is added trimmed and unpadded.
QString UnirCuenta(const PartesCuenta &partes)
{
    QString campo;
    for (size_t i = 0; i < partes.size(); ++i) {
        const QString parte = partes[i].trimmed();
        campo += soloCifras(parte) ? parte.rightJustified(kAnchos[i], u'0') : parte;
    }
    return campo;
}

// The field "123" is first padded to 20 figures and so gives "0000", "0000", "00" and
// "0000000123". A field with other characters is cut at the same positions without padding.
PartesCuenta PartirCuenta(const QString &campo)
{
    QString cifras = campo.trimmed();
    if (cifras.isEmpty())
        return {};
    if (soloCifras(cifras))
        cifras = cifras.rightJustified(20, u'0');
    return {cifras.mid(0, 4), cifras.mid(4, 4), cifras.mid(8, 2), cifras.mid(10, 10)};
}

QString NumeroInicial(const QString &texto)
{
    const QString t = texto.trimmed();
    qsizetype fin = 0;
    while (fin < t.size() && t[fin] >= u'0' && t[fin] <= u'9')
        ++fin;
    QString cifras = t.left(fin);
    // Leading zeros go, but the last figure stays: "007" gives "7" and "000" gives "0". grabar
    // relies on this when it compares the days with "0".
    while (cifras.size() > 1 && cifras.startsWith(u'0'))
        cifras.remove(0, 1);
    return cifras.isEmpty() ? QStringLiteral("0") : cifras;
}

std::optional<QString> TipoPorcentaje(const QString &texto)
{
    QString t = texto.trimmed();
    // An absent separator has index -1, so the larger index is the one present. With both present,
    // as in "1.234,5", the whole part is "1.234", which is not all figures, and the text is
    // refused; thousands separators are therefore not accepted.
    const qsizetype separador = std::max(t.indexOf(u','), t.indexOf(u'.'));
    const QString entera = separador < 0 ? t : t.left(separador);
    const QString decimales = separador < 0 ? QString() : t.mid(separador + 1);
    if ((entera.isEmpty() && decimales.isEmpty()) || (!entera.isEmpty() && !soloCifras(entera))
        || (!decimales.isEmpty() && !soloCifras(decimales)))
        return std::nullopt;
    // Past the check there is at most one separator. ",5" becomes "0.5" and "10," becomes "10".
    t.replace(u',', u'.');
    if (t.startsWith(u'.'))
        t.prepend(u'0');
    if (t.endsWith(u'.'))
        t.chop(1);
    if (text::val(t) > 100.0)
        return std::nullopt;
    return t;
}

QStringList PlantillasFactura(const QString &carpeta)
{
    QStringList nombres;
    for (const QString &patron : {QStringLiteral("F*.rpt"), QStringLiteral("9F*.rpt")}) {
        for (const QString &n : fs::findFiles(carpeta, patron, false))
            nombres << n.chopped(4);
    }
    return nombres;
}

ParametrosConfiguracion ParametrosConfiguracion::leer(const QString &ini)
{
    const QString anio = QString::number(ui::today().year());
    // Shortcut for the keys of the main section; the other sections are read with LeerIni
    // directly.
    const auto f = [&](const QString &clave, const QString &defecto) {
        return LeerIni(ini, kFacturacion, clave, defecto);
    };
    ParametrosConfiguracion p;
    p.ejercicio = f(QStringLiteral("Ejercicio"), anio);
    p.tipoIva = f(QStringLiteral("TipoIVA"), kTipoIVAPorDefecto);
    p.tipoIrpf = f(QStringLiteral("TipoIRPF"), QStringLiteral("0"));
    p.baseDatos = f(QStringLiteral("BaseDatos"), QString());
    p.ordenante = f(QStringLiteral("Ordenante"), QString());
    p.cifOrdenante = f(QStringLiteral("CIFOrdenante"), QString());
    for (int n = 1; n <= 4; ++n) {
        const auto claves = clavesCuenta(n);
        PartesCuenta partes;
        for (size_t i = 0; i < claves.size(); ++i)
            partes[i] = f(claves[i], QString());
        p.cuentas[n - 1] = UnirCuenta(partes);
    }
    p.empezarPorHonorarios =
        esUno(LeerIni(ini, kPrimeraImpresion, QStringLiteral("HONORARIOS"), QStringLiteral("0")));
    p.avisoFechaTope =
        esUno(LeerIni(ini, kExpedientes, QStringLiteral("AVISOFECHATOPE"), QStringLiteral("0")));
    p.diasPreaviso = NumeroInicial(LeerIni(ini, kExpedientes, QStringLiteral("DIASAVISO"), QStringLiteral("0")));
    p.plantilla = f(QStringLiteral("RptFactura"), QString());
    p.ejercicioInfo = f(QStringLiteral("EjercicioInfo"), anio);
    return p;
}

ParametrosConfiguracion::Rechazo ParametrosConfiguracion::comprobar() const
{
    if (!TipoPorcentaje(tipoIva))
        return {Campo::TipoIva, QStringLiteral("El tipo de IVA debe ser un número entre 0 y 100")};
    if (!TipoPorcentaje(tipoIrpf))
        return {Campo::TipoIrpf, QStringLiteral("El tipo de retención debe ser un número entre 0 y 100")};
    return {};
}

bool ParametrosConfiguracion::grabar(const QString &ini) const
{
    bool ok = true;
    const auto g = [&](const QString &seccion, const QString &clave, const QString &valor) {
        // The write stands before "&& ok" so that it runs even after an earlier failure; the other
        // way round, the first failure would skip every later key.
        ok = GrabarIni(ini, seccion, clave, valor) && ok;
    };
    g(kFacturacion, QStringLiteral("Ejercicio"), ejercicio);
    g(kFacturacion, QStringLiteral("TipoIVA"), TipoPorcentaje(tipoIva).value_or(tipoIva));
    g(kFacturacion, QStringLiteral("TipoIRPF"), TipoPorcentaje(tipoIrpf).value_or(tipoIrpf));
    g(kFacturacion, QStringLiteral("BaseDatos"), baseDatos);
    for (int n = 1; n <= 4; ++n) {
        const auto claves = clavesCuenta(n);
        const PartesCuenta partes = PartirCuenta(cuentas[n - 1]);
        for (size_t i = 0; i < claves.size(); ++i)
            g(kFacturacion, claves[i], partes[i]);
    }
    g(kFacturacion, QStringLiteral("Ordenante"), ordenante);
    g(kFacturacion, QStringLiteral("CIFOrdenante"), cifOrdenante);
    g(kFacturacion, QStringLiteral("RptFactura"), plantilla);
    g(kFacturacion, QStringLiteral("EjercicioInfo"), ejercicioInfo);
    // The two keys are written as opposites, while leer looks only at HONORARIOS; keep them in
    // step.
    g(kPrimeraImpresion, QStringLiteral("ALBARANES"), empezarPorHonorarios ? QStringLiteral("0") : QStringLiteral("1"));
    g(kPrimeraImpresion, QStringLiteral("HONORARIOS"), empezarPorHonorarios ? QStringLiteral("1") : QStringLiteral("0"));
    const QString dias = NumeroInicial(diasPreaviso);
    // A notice of zero days is stored as switched off: with the box ticked and "0 días" typed,
    // both keys receive "0".
    g(kExpedientes, QStringLiteral("AVISOFECHATOPE"),
      avisoFechaTope && dias != QStringLiteral("0") ? QStringLiteral("1") : QStringLiteral("0"));
    g(kExpedientes, QStringLiteral("DIASAVISO"), dias);
    return ok;
}

} // namespace billing
