/*
 * Composes the accounting import file as fixed-width records, one for each journal line. One
 * routine, escribir, does both the check and the writing: Comprobar runs it over a single scratch
 * record to collect faults, Componer over the full buffer without collecting any. Sales lines
 * leave their subaccount, base and invoice number behind for the VAT lines that follow, so the
 * order of the lines changes the result. GenerarFicheroTexto checks, tells the path and then
 * writes the file.
 */
#include "billing/remittances/ficherocontaplus.h"

#include "billing/data/conversiones.h"
#include "billing/data/ficheroini.h"
#include "billing/remittances/valornumerico.h"
#include "common/settingsfile.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"

#include <cstring>

namespace billing {

namespace {

// The amount of a "Debe" or "Haber" cell: zero when blank; nullopt when it is no amount.
std::optional<db::Money> importeCelda(const QString &celda)
{
    const QString t = text::trim(celda);
    if (t.isEmpty())
        return db::Money();
    return db::Money::tryFromSpanish(t);
}

// The first four characters of the account completed with "0000".
void prefijo(const QString &cuenta, char16_t *p)
{
    // "43" gives "4300"; characters past the fourth are ignored. No terminator is written.
    for (int i = 0; i < 4; ++i)
        p[i] = i < cuenta.size() ? cuenta[i].unicode() : u'0';
}

bool es(const char16_t *p, const char *q)
{
    // Compares exactly four characters, since `p` has no terminator; `q` must hold at least four.
    for (int i = 0; i < 4; ++i)
        if (p[i] != char16_t(q[i]))
            return false;
    return true;
}

// A record being filled at fixed positions; a value that does not fit its field, or a
// character Windows-1252 lacks, is a fault of the line (and nothing is written for it).
struct Registro {
    // First byte of the record. The field positions passed to the methods count from 1, hence the
    // "- 1" in them.
    char *r;
    // Null when faults are not collected; a value that does not fit is then skipped without
    // notice.
    QStringList *faltas;

    void falta(const char *nombre, const QString &que)
    {
        if (faltas)
            *faltas << QString::fromUtf8(nombre) + que;
    }
    // ASCII digits and signs, right-aligned.
    void derecha(int posicion, int ancho, const char *s, int n, const char *nombre)
    {
        if (n > ancho) {
            falta(nombre, QStringLiteral(" no cabe en sus %1 posiciones").arg(ancho));
            return;
        }
        // The value ends at the last position of the field and the blanks already in the record
        // stay on its left: seven characters in the 16 from position 39 fill 48 to 54.
        std::memcpy(r + posicion - 1 + ancho - n, s, size_t(n));
    }
    // A text from the left, cut to the field; control characters as blanks, so that a line
    // break of a description never splits the record.
    void izquierda(int posicion, int ancho, QStringView s, const char *nombre)
    {
        // Only the part that fits is looked at, so a character past the cut is no fault.
        const int n = std::min(int(s.size()), ancho);
        char *p = r + posicion - 1;
        for (int i = 0; i < n; ++i) {
            const char16_t c = text::isControl(s[i].unicode()) ? u' ' : s[i].unicode();
            const int b = c < 0x80 ? int(c) : text::byteOfChar(c, text::CodePage::Windows1252);
            // Halves of a surrogate pair are refused explicitly, so a character outside the basic
            // plane is a fault and not two stray bytes.
            if (b < 0 || (c >= 0xD800 && c <= 0xDFFF)) {
                falta(nombre, QStringLiteral(" tiene caracteres que el fichero no admite"));
                return;
            }
            p[i] = char(b);
        }
    }
};

// Whole numbers and amounts as the record writes them, into `s`; their length.
int entero(std::int64_t n, char *s)
{
    char d[24];
    int k = 0;
    const bool negativo = n < 0;
    // Adding 1 before the change of sign keeps the lowest 64-bit value from overflowing: -5
    // becomes 4, then 5.
    std::uint64_t u = negativo ? std::uint64_t(-(n + 1)) + 1 : std::uint64_t(n);
    // Runs at least once, so zero gives "0". The digits come out last first and are turned round
    // below.
    do {
        d[k++] = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    int m = 0;
    if (negativo)
        s[m++] = '-';
    while (k > 0)
        s[m++] = d[--k];
    return m;
}
// Cents with two decimals and a point.
int centimos(std::int64_t c, char *s)
{
    int m = 0;
    // The sign is written apart because the whole part may be zero: -5 cents gives "-0.05". The
    // cents come from units divided by 100, so changing their sign cannot overflow.
    if (c < 0) {
        s[m++] = '-';
        c = -c;
    }
    m += entero(c / 100, s + m);
    s[m++] = '.';
    s[m++] = char('0' + c / 10 % 10);
    s[m++] = char('0' + c % 10);
    return m;
}
// The last four digits of the number a field's leading digits make, however many they are
// ("12345" gives 2345, "0000000000012345" too).
std::int64_t ultimasCuatroCifras(const QString &campo)
{
    std::int64_t n = 0;
    for (QChar c : campo.trimmed()) {
        if (c < u'0' || c > u'9')
            break;
        // Taking the remainder at each digit keeps a long number from overflowing. An empty field
        // gives 0, and "12A45" gives 12 because reading stops at the first character that is no
        // digit.
        n = (n * 10 + (c.unicode() - u'0')) % 10000;
    }
    return n;
}
// Units are ten-thousandths, so 100 of them make a cent; 1,0050 is 10050 units and rounds to 100
// cents, the even neighbour.
std::int64_t aCentimos(db::Money m) { return db::divideRounded(m.units(), 100, db::Rounding::HalfEven); }
int pesetas(db::Money m, char *s)
{
    // Pesetas are whole, so the decimals are a fixed ".00".
    const int n = entero(FicheroContaplus::Pesetas(m), s);
    std::memcpy(s + n, ".00", 3);
    return n + 3;
}

} // namespace

db::Money FicheroContaplus::LeerTipoIva()
{
    const QString tipo = LeerIni(ArchivoIni(), kFacturacion,
                                 QStringLiteral("TipoIVA"), QStringLiteral("18"));
    return db::Money::fromDouble(TextoANumero(tipo));
}

QString FicheroContaplus::Ruta() { return fs::programFile(QStringLiteral("ASIENTOS.TXT")); }

std::int64_t FicheroContaplus::Pesetas(db::Money euros)
{
    // units are ten-thousandths of a euro: pesetas = units × 166386 / 10^7.
    return db::divideRounded(__int128(euros.units()) * kPesetasPorEuroMilesimas, 10000000,
                             db::Rounding::HalfEven);
}

QString FicheroContaplus::ConPunto(db::Money importe)
{
    char s[32];
    return QString::fromLatin1(s, centimos(aCentimos(importe), s));
}

void FicheroContaplus::escribir(const std::vector<Apunte> &lineas, char *destino, std::ptrdiff_t avance,
                                QStringList *faltas) const
{
    // Carried from line to line, entries included, from the first sales line on.
    char16_t subcuentaVentas[8] = {};
    // Until a sales line is met, a VAT line gets a blank counterpart, invoice number 0 and a base
    // of zero.
    bool hayVentas = false;
    db::Money baseVentas;
    std::int64_t facturaVentas = 0;
    char fecha[9];
    // Filled up to eight characters so that the copy has eight bytes to read whatever the date
    // gives.
    std::memcpy(fecha, text::formatDate(fecha_, u"yyyymmdd").toLatin1().leftJustified(8, ' ').constData(), 8);
    // The rate as "00.00": at least two digits before the point; a sign before them when it
    // is negative, which leaves it too long for its field.
    char tipo[32];
    const std::int64_t ct = aCentimos(tipoIva_);
    const std::int64_t absoluto = ct < 0 ? -ct : ct;
    int nt = 0;
    if (ct < 0)
        tipo[nt++] = '-';
    // Below 10 a zero goes in front: 4 is 400 hundredths and gives "04.00", while 18 gives
    // "18.00". A rate of 100 gives six characters and does not fit the five of its field.
    if (absoluto < 1000)
        tipo[nt++] = '0';
    nt += entero(absoluto / 100, tipo + nt);
    tipo[nt++] = '.';
    tipo[nt++] = char('0' + absoluto % 100 / 10);
    tipo[nt++] = char('0' + absoluto % 10);

    char s[48];
    char *r = destino;
    for (std::size_t i = 0; i < lineas.size(); ++i, r += avance) {
        const Apunte &a = lineas[i];
        // Blanks first: the fields below write just their own characters, and the positions
        // between them must not keep bytes of the previous line or of an uninitialized buffer.
        std::memset(r, ' ', kLongitud);
        QStringList propias;
        Registro g{r, faltas ? &propias : nullptr};
        const auto debe = importeCelda(a[Apunte::Debe]);
        const auto haber = importeCelda(a[Apunte::Haber]);
        if (!debe)
            g.falta("el Debe", QStringLiteral(" no es un importe"));
        if (!haber)
            g.falta("el Haber", QStringLiteral(" no es un importe"));
        // An amount that cannot be read counts as zero from here on, so the other fields of the
        // line are still checked and all its faults are told together.
        const db::Money d = debe.value_or(db::Money()), h = haber.value_or(db::Money());

        char16_t subcuenta[8];
        prefijo(a[Apunte::Cuenta], subcuenta);
        std::int64_t numero = ultimasCuatroCifras(a[Apunte::Subcuenta]);
        // Fills the last four places from the right: account "430" with subaccount "12345" gives
        // "43002345".
        for (int k = 7; k >= 4; --k, numero /= 10)
            subcuenta[k] = char16_t(u'0' + numero % 10);
        const bool ventas = es(subcuenta, "7000");
        const bool iva = es(subcuenta, "4770");
        if (ventas) {
            std::memcpy(subcuentaVentas, subcuenta, sizeof subcuenta);
            hayVentas = true;
            // The base is the "Haber" of the sales line alone; a later sales line replaces all
            // three carried values.
            baseVentas = h;
            const QString descripcion = text::trim(text::blankControls(a[Apunte::Descripcion]));
            // Without a blank lastIndexOf gives -1, so the word starts at 0 and the whole
            // description is taken.
            facturaVentas = ValorNumerico(descripcion.mid(descripcion.lastIndexOf(u' ') + 1));
        }
        g.derecha(1, 6, s, entero(ValorNumerico(a[Apunte::Asiento]), s), "el número de asiento");
        std::memcpy(r + 6, fecha, 8);
        g.izquierda(15, 12, QStringView(subcuenta, 8), "la subcuenta");
        if (iva && hayVentas)
            g.izquierda(27, 12, QStringView(subcuentaVentas, 8), "la contrapartida");
        g.derecha(39, 16, s, pesetas(d, s), "el Debe en pesetas");
        g.izquierda(55, 25, a[Apunte::Descripcion], "el concepto");
        g.derecha(80, 16, s, pesetas(h, s), "el Haber en pesetas");
        if (iva)
            g.derecha(96, 8, s, entero(facturaVentas, s), "el número de factura");
        if (iva)
            g.derecha(104, 16, s, pesetas(baseVentas, s), "la base en pesetas");
        else
            g.derecha(104, 16, "0.00", 4, "");
        if (iva)
            g.derecha(120, 5, tipo, nt, "el tipo de IVA");
        else
            g.derecha(120, 5, "0.00", 4, "");
        g.derecha(125, 5, "0.00", 4, "");
        g.derecha(150, 6, "0", 1, "");
        g.derecha(157, 6, "0", 1, "");
        for (int p : {163, 179, 195, 222})
            g.derecha(p, 16, "0.00", 4, "");
        // Index 237 is position 238, between the field that ends at 237 and the "Debe" that starts
        // at 239.
        r[237] = '2';
        g.derecha(239, 16, s, centimos(aCentimos(d), s), "el Debe");
        g.derecha(255, 16, s, centimos(aCentimos(h), s), "el Haber");
        if (iva)
            g.derecha(271, 16, s, centimos(aCentimos(baseVentas), s), "la base");
        else
            g.derecha(271, 16, "0.00", 4, "");
        // The line end lies past the 287 characters, so each record needs 289 bytes of room.
        r[kLongitud] = '\r';
        r[kLongitud + 1] = '\n';
        if (faltas && !propias.isEmpty())
            *faltas << QStringLiteral("Asiento %1, línea %2: ").arg(a[Apunte::Asiento]).arg(i + 1)
                    + propias.join(QStringLiteral("; "));
    }
}

QStringList FicheroContaplus::Comprobar(const std::vector<Apunte> &lineas) const
{
    QStringList faltas;
    char registro[kLongitud + 2];
    // With a step of 0 every line overwrites the same record. All of them must still run in order,
    // because the values a VAT line has to fit come from an earlier sales line.
    escribir(lineas, registro, 0, &faltas);
    return faltas;
}

QByteArray FicheroContaplus::Componer(const std::vector<Apunte> &lineas) const
{
    // The buffer can start uninitialized because escribir sets each byte of every record; three
    // lines make 867 bytes, and none make an empty file.
    QByteArray bytes(qsizetype(lineas.size()) * (kLongitud + 2), Qt::Uninitialized);
    escribir(lineas, bytes.data(), kLongitud + 2, nullptr);
    return bytes;
}

bool FicheroContaplus::GenerarFicheroTexto(const std::vector<Apunte> &lineas, const QString &ruta) const
{
    const QString aviso = QStringLiteral("Aviso");
    // Checked here again although the export has already done so, so that the method also holds
    // when called by itself; Componer would leave a faulty field blank or half filled.
    if (const QStringList faltas = Comprobar(lineas); !faltas.isEmpty()) {
        ui::MsgBox(QStringLiteral("No se ha generado el fichero ") + ruta + QStringLiteral(":\r")
                       + faltas.join(u'\r'),
                   ui::vbCritical, aviso);
        return false;
    }
    // The message offers no choice: the write follows once it is closed.
    ui::MsgBox(QStringLiteral("El proceso generará el fichero ") + ruta + u'.', ui::vbInformation, aviso);
    QString error;
    if (!fs::writeFileAtomically(ruta, Componer(lineas), &error)) {
        ui::MsgBox(QStringLiteral("No se pudo escribir el fichero ") + ruta + QStringLiteral(": ") + error,
                   ui::vbCritical, aviso);
        return false;
    }
    return true;
}

} // namespace billing
