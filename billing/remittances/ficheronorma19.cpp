#include "billing/remittances/ficheronorma19.h"

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

#include <cstring>

namespace billing {

namespace {

constexpr std::int64_t kMaximoDiezCifras = 9999999999LL;

QString cifras(std::int64_t n, int ancho)
{
    return QString::number(n).rightJustified(ancho, u'0');
}

bool soloCifras(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The characters of `s` that Windows-1252 cannot hold, each once; control characters
// are not among them (they are written as blanks).
QString sinCodigo(QStringView s)
{
    QString faltan;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s.at(i).unicode();
        qsizetype largo = 1;
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
            largo = 2;
        }
        // Control characters are written as blanks.
        if (!text::isControl(c) && text::byteOfChar(c, text::CodePage::Windows1252) < 0) {
            const QString ch = s.mid(i, largo).toString();
            if (!faltan.contains(ch))
                faltan += ch;
        }
        i += largo - 1;
    }
    return faltan;
}

// One part of the client's account as its digits zero-filled to `ancho`; "" when it is
// empty, not digits or longer than its field.
struct Parte {
    QString texto;
    bool falta = false;
    bool mala = false;
};

Parte parteCuenta(const QString &guardado, int ancho)
{
    const QString t = text::trim(guardado);
    if (t.isEmpty())
        return {{}, true, false};
    if (!soloCifras(t) || t.size() > ancho)
        return {{}, false, true};
    return {t.rightJustified(ancho, u'0'), false, false};
}

// The control digits: "**" when they are blank.
Parte digitosCuenta(const QString &guardado)
{
    if (text::trim(guardado).isEmpty())
        return {QStringLiteral("**"), false, false};
    return parteCuenta(guardado, 2);
}

// A record being written in place: fields one after the other, each encoded, cut or filled
// to its width as it goes (Comprobar has made sure Windows-1252 holds every text).
struct Linea {
    char *p;

    static char byte(QChar c)
    {
        const char16_t u = c.unicode();
        if (text::isControl(u))
            return ' '; // a line break of a memo would break the record
        if (u < 0x80)
            return char(u);
        const int b = text::byteOfChar(u, text::CodePage::Windows1252);
        return b >= 0 ? char(b) : '?';
    }
    // From the left, filled with blanks or cut to `ancho`.
    Linea &texto(QStringView s, int ancho)
    {
        const int n = std::min(int(s.size()), ancho);
        for (int i = 0; i < n; ++i)
            *p++ = byte(s[i]);
        return blancos(ancho - n);
    }
    // The digits of an account part zero-filled on the left ("**" for blank control digits).
    Linea &parte(const QString &guardado, int ancho)
    {
        const QString t = text::trim(guardado);
        if (ancho == 2 && t.isEmpty())
            return ascii("**", 2);
        for (int i = int(t.size()); i < ancho; ++i)
            *p++ = '0';
        return texto(t, std::min(ancho, int(t.size())));
    }
    // The reference: the client's tax identifier without blanks around it, then zeros.
    Linea &referencia(const QString &cif)
    {
        const QString t = text::trim(cif);
        const int n = std::min(12, int(t.size()));
        texto(t, n);
        std::memset(p, '0', size_t(12 - n));
        p += 12 - n;
        return *this;
    }
    Linea &ascii(const char *s, int ancho)
    {
        std::memcpy(p, s, size_t(ancho));
        p += ancho;
        return *this;
    }
    Linea &blancos(int n)
    {
        std::memset(p, ' ', size_t(n));
        p += n;
        return *this;
    }
    // Zero-filled to `ancho`. A longer number never reaches a file (Comprobar refuses it);
    // here it keeps its last digits so that no record leaves its place.
    Linea &cifras(std::int64_t n, int ancho)
    {
        std::uint64_t u = n < 0 ? 0 : std::uint64_t(n);
        for (int i = ancho - 1; i >= 0; --i, u /= 10)
            p[i] = char('0' + u % 10);
        p += ancho;
        return *this;
    }
    // At least `minimo` digits, zero-filled: the invoice number inside a text.
    Linea &numero(std::int64_t n, int minimo)
    {
        const QString t = QString::number(std::max<std::int64_t>(n, 0)).rightJustified(minimo, u'0');
        return texto(t, int(t.size()));
    }
    void fin()
    {
        *p++ = '\r';
        *p++ = '\n';
    }
};

// "ddmmyy" and "dd/mm/yy" of a date; blanks for an invalid one.
void fecha6(QDate d, char *out, bool barras)
{
    const int partes[3] = {d.day(), d.month(), d.year() % 100};
    int k = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && barras)
            out[k++] = '/';
        out[k++] = d.isValid() ? char('0' + partes[i] / 10) : ' ';
        out[k++] = d.isValid() ? char('0' + partes[i] % 10) : ' ';
    }
}

// An amount as "#0.00" with the decimal comma, rounded to cents half away from zero.
QString importeTexto(db::Money m)
{
    const std::int64_t c = FicheroNorma19::Centimos(m);
    const std::int64_t a = c < 0 ? -c : c;
    QString t = QString::number(a / 100) + u',' + QChar(u'0' + int(a % 100 / 10))
        + QChar(u'0' + int(a % 10));
    return c < 0 ? u'-' + t : t;
}

// An amount cell: the label from the start, cut so that one blank stays before the value,
// which ends the cell.
void celdaImporte(char *celda, QStringView etiqueta, db::Money valor)
{
    const QString v = importeTexto(valor);
    const int sitio = 40 - int(v.size());
    Linea l{celda};
    l.texto(etiqueta.left(std::max(0, sitio - 1)), std::max(0, sitio)).texto(v, 40 - std::max(0, sitio));
}

// A rate as the label writes it; nothing when the column holds no value.
QString tasa(const std::optional<db::Money> &m) { return m ? text::numberText(m->toDouble()) : QString(); }

// The client's account: bank, branch, control digits and account number.
Linea &cuentaCliente(Linea &l, const ReciboRemesa &r)
{
    return l.parte(r.banco, 4).parte(r.agencia, 4).parte(r.digitos, 2).parte(r.cuenta, 10);
}

} // namespace

FicheroNorma19::FicheroNorma19(DatosRemesa datos) : datos_(std::move(datos))
{
    // Room for a suffix longer than its three digits, which Comprobar refuses before any
    // file is written: the number is written whole and only the first 12 bytes are kept.
    char prefijo[40];
    const QString s = text::trim(datos_.sufijo);
    Linea{prefijo}.texto(datos_.cif, 9).cifras(soloCifras(s) && s.size() <= 18 ? s.toLongLong() : 0, 3);
    prefijo_ = QByteArray(prefijo, 12);
}

std::int64_t FicheroNorma19::Centimos(db::Money importe)
{
    return importe.roundedToDecimals(2).units() / (db::Money::Scale / 100);
}

QStringList FicheroNorma19::Comprobar(const std::vector<ReciboRemesa> &recibos) const
{
    QStringList faltas;
    const auto textoCabecera = [&faltas](const QString &que, QStringView valor) {
        const QString faltan = sinCodigo(valor);
        if (!faltan.isEmpty())
            faltas << que + QStringLiteral(" contiene caracteres que el fichero no admite: ")
                          + faltan;
    };
    textoCabecera(QStringLiteral("El CIF del ordenante"), datos_.cif);
    textoCabecera(QStringLiteral("El nombre del ordenante"), datos_.ordenante);
    if (!datos_.detallado && datos_.conceptoRecibos != QLatin1String("?"))
        textoCabecera(QStringLiteral("El concepto de los recibos"), datos_.conceptoRecibos);
    const auto cifrasCabecera = [&faltas](const QString &que, QStringView valor, int ancho,
                                          bool exacto) {
        const QString t = text::trim(valor);
        if (!soloCifras(t) || t.size() > ancho || (exacto && t.size() != ancho))
            faltas << que + (exacto ? QStringLiteral(" debe tener %1 cifras").arg(ancho)
                                    : QStringLiteral(" admite como mucho %1 cifras").arg(ancho));
    };
    cifrasCabecera(QStringLiteral("El sufijo"), datos_.sufijo, 3, false);
    cifrasCabecera(QStringLiteral("La entidad receptora"), datos_.entidad, 4, true);
    cifrasCabecera(QStringLiteral("La oficina receptora"), datos_.oficina, 4, true);
    cifrasCabecera(QStringLiteral("La cuenta de abono"), datos_.cuentaAbono, 20, true);

    std::int64_t total = 0;
    for (const ReciboRemesa &r : recibos) {
        QStringList motivos;
        const std::int64_t centimos = Centimos(r.liquido);
        if (centimos < 0)
            motivos << QStringLiteral("el importe líquido es negativo");
        else if (centimos > kMaximoDiezCifras)
            motivos << QStringLiteral("el importe no cabe en 10 cifras");
        else
            total += centimos;
        if (text::trim(r.nombre).isEmpty())
            motivos << QStringLiteral("el cliente no tiene nombre");
        const Parte banco = parteCuenta(r.banco, 4), agencia = parteCuenta(r.agencia, 4),
                    cuenta = parteCuenta(r.cuenta, 10), digitos = digitosCuenta(r.digitos);
        const bool bien = !banco.mala && !agencia.mala && !cuenta.mala;
        const bool todoCeros = bien && (banco.texto + agencia.texto + cuenta.texto).count(u'0') == 18;
        // An account number of zeros under a real bank and branch is no account: the bank
        // returns the receipt.
        const bool cuentaCeros = bien && !cuenta.falta && !todoCeros && cuenta.texto.count(u'0') == 10;
        if (banco.falta || agencia.falta || cuenta.falta || cuentaCeros)
            motivos << QStringLiteral("falta la cuenta bancaria");
        if (banco.mala || agencia.mala || cuenta.mala || digitos.mala)
            motivos << QStringLiteral("la cuenta bancaria no son cifras de su longitud");
        if (!banco.falta && !agencia.falta && !cuenta.falta && todoCeros)
            motivos << QStringLiteral("la cuenta bancaria es todo ceros");
        QString textos = text::fitLeft(r.nombre, 40) + r.cifCliente;
        if (datos_.detallado)
            for (const LineaRecibo &l : r.lineas)
                textos += l.etiqueta;
        if (const QString faltan = sinCodigo(textos); !faltan.isEmpty())
            motivos << QStringLiteral("contiene caracteres que el fichero no admite: ") + faltan;
        if (!motivos.isEmpty()) {
            QString quien = QStringLiteral("Factura ") + QString::number(r.numeroFactura);
            if (!text::trim(r.serie).isEmpty())
                quien += QStringLiteral(" serie ") + text::trim(r.serie);
            quien += QStringLiteral(", cliente ") + cifras(r.codigoCliente, 6) + u' '
                + text::trim(r.nombre);
            faltas << quien + QStringLiteral(": ") + motivos.join(QStringLiteral("; "));
        }
    }
    if (total > kMaximoDiezCifras)
        faltas << QStringLiteral("El importe total de la remesa no cabe en 10 cifras");
    return faltas;
}

void FicheroNorma19::Empezar()
{
    contenido_.clear();
    contadorRegistros_ = contadorRecibos_ = importeRemesa_ = 0;
}

QByteArray FicheroNorma19::Componer(const std::vector<ReciboRemesa> &recibos,
                                    const std::function<void(const ReciboRemesa &)> &masDeDiezLineas)
{
    Empezar();
    contenido_.reserve(qsizetype(recibos.size() * (datos_.detallado ? 6 : 1) + 4)
                       * (kLongitudRegistro + 2));
    GenerarRegistro(QStringLiteral("5180"));
    GenerarRegistro(QStringLiteral("5380"));
    for (const ReciboRemesa &r : recibos)
        GenerarRegistro(QStringLiteral("5680"), &r, masDeDiezLineas);
    GenerarRegistro(QStringLiteral("5880"));
    GenerarRegistro(QStringLiteral("5980"));
    return contenido_;
}

char *FicheroNorma19::nuevoRegistro(const char *codigo)
{
    const qsizetype desde = contenido_.size();
    contenido_.resize(desde + kLongitudRegistro + 2);
    Linea l{contenido_.data() + desde};
    l.ascii(codigo, 4).ascii(prefijo_.constData(), 12);
    return l.p;
}

void FicheroNorma19::GenerarRegistro(const QString &codigo, const ReciboRemesa *recibo,
                                     const std::function<void(const ReciboRemesa &)> &masDeDiezLineas)
{
    char confeccion[6], cargo[6];
    fecha6(datos_.fechaConfeccion, confeccion, false);
    fecha6(datos_.fechaCargo, cargo, false);
    if (codigo == QLatin1String("5180")) {
        Linea l{nuevoRegistro("5180")};
        l.ascii(confeccion, 6).blancos(6).texto(datos_.ordenante, 40).blancos(20)
            .texto(datos_.entidad, 4).texto(datos_.oficina, 4).blancos(66).fin();
    } else if (codigo == QLatin1String("5380")) {
        Linea l{nuevoRegistro("5380")};
        l.ascii(confeccion, 6).ascii(cargo, 6).texto(datos_.ordenante, 40)
            .texto(datos_.cuentaAbono, 20).blancos(8).ascii("01", 2).blancos(64).fin();
    } else if (codigo == QLatin1String("5680") && recibo) {
        const ReciboRemesa &r = *recibo;
        if (!datos_.detallado) {
            registroIndividual(r, datos_.conceptoRecibos == QLatin1String("?")
                                      ? nullptr
                                      : &datos_.conceptoRecibos);
        } else if (r.lineas.empty() || int(r.lineas.size()) > kMaximoLineas) {
            // Without lines there is nothing to detail, and more lines than the grid holds
            // do not fit it: one plain record, so the totals match the records written.
            if (!r.lineas.empty() && masDeDiezLineas)
                masDeDiezLineas(r);
            registroIndividual(r, nullptr);
        } else {
            GenerarRegistroDetallado(r);
        }
        ++contadorRecibos_;
        importeRemesa_ += Centimos(r.liquido);
    } else if (codigo == QLatin1String("5880")) {
        Linea l{nuevoRegistro("5880")};
        l.blancos(72).cifras(importeRemesa_, 10).blancos(6).cifras(contadorRecibos_, 10)
            .cifras(contadorRegistros_ + 2, 10).blancos(38).fin();
    } else if (codigo == QLatin1String("5980")) {
        Linea l{nuevoRegistro("5980")};
        l.blancos(52).ascii("0001", 4).blancos(16).cifras(importeRemesa_, 10).blancos(6)
            .cifras(contadorRecibos_, 10).cifras(contadorRegistros_ + 4, 10).blancos(38).fin();
    }
}

// Record "5680": reference, holder, the account, the amount and a concept.
void FicheroNorma19::registroIndividual(const ReciboRemesa &r, const QString *concepto)
{
    Linea l{nuevoRegistro("5680")};
    l.referencia(r.cifCliente).texto(r.nombre, 40);
    cuentaCliente(l, r).cifras(Centimos(r.liquido), 10).blancos(16);
    if (concepto) {
        l.texto(*concepto, 40);
    } else {
        const char *inicio = l.p; // at most 29 characters: the number never reaches the end
        l.ascii("SEGUN FACTURA NUM. ", 19).numero(r.numeroFactura, 5);
        l.blancos(40 - int(l.p - inicio));
    }
    l.blancos(8).fin();
    ++contadorRegistros_;
}

// The 8 × 2 grid of 40-character cells read row by row: cell 0 is the concept of "5680",
// cells 1 to 15 fill "5681" to "5685", three each.
void FicheroNorma19::GenerarRegistroDetallado(const ReciboRemesa &r)
{
    char celda[16][40];
    std::memset(celda, ' ', sizeof celda);
    const auto en = [&celda](int fila, int columna) { return celda[(fila - 1) * 2 + columna]; };

    // Row 1 left: the ordering party, and over it a blank and its tax identifier in
    // capitals ending at position 39.
    Linea{en(1, 0)}.texto(text::trim(datos_.ordenante), 40);
    const QString cif = u' ' + text::upper(text::trim(datos_.cif));
    const int largo = std::min(39, int(cif.size()));
    Linea{en(1, 0) + 39 - largo}.texto(QStringView(cif).right(largo), largo);

    // Row 2 left: the invoice's number, date and client, cut to the cell.
    char fecha[8], fila2[80];
    fecha6(r.fechaFactura, fecha, true);
    Linea{fila2}.ascii("FAC: ", 5).numero(r.numeroFactura, 5).ascii(" FEC: ", 6).ascii(fecha, 8)
        .ascii(" CIF: ", 6).texto(r.cifCliente, 40);
    std::memcpy(en(2, 0), fila2, 40);
    for (size_t i = 0; i < r.lineas.size(); ++i) {
        const int n = int(i); // rows 3 to 8 left, then rows 1 to 4 right
        celdaImporte(n < 6 ? en(3 + n, 0) : en(1 + n - 6, 1), r.lineas[i].etiqueta, r.lineas[i].importe);
    }
    celdaImporte(en(5, 1), u"BASE IMPONIBLE ", r.base);
    celdaImporte(en(6, 1), tasa(r.tipoIva) + QStringLiteral("% IVA "), r.cuotaIva);
    celdaImporte(en(7, 1), tasa(r.tipoIrpf) + QStringLiteral("% IRPF "), r.cuotaIrpf);
    celdaImporte(en(8, 1), u"LIQUIDO ", r.liquido);

    char ref[12];
    Linea{ref}.referencia(r.cifCliente);
    Linea l{nuevoRegistro("5680")};
    l.ascii(ref, 12).texto(r.nombre, 40);
    cuentaCliente(l, r)
        .cifras(Centimos(r.liquido), 10).blancos(16).ascii(celda[0], 40).blancos(8).fin();
    static const char *const kOpcionales[] = {"5681", "5682", "5683", "5684", "5685"};
    for (int k = 0; k < 5; ++k) {
        Linea o{nuevoRegistro(kOpcionales[k])};
        o.ascii(ref, 12);
        for (int c = 1 + k * 3; c < 4 + k * 3; ++c)
            o.ascii(celda[c], 40);
        o.blancos(14).fin();
    }
    contadorRegistros_ += 6;
}

} // namespace billing
