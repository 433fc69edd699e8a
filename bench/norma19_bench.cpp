// Writes a Norma 19 file of plain receipts and one of detailed receipts (three lines each)
// through the writer, and the same bytes through a bare loop of snprintf and memcpy over
// texts already in Windows-1252; both put the file in place as the writer does (a temporary
// file beside it, fdatasync, rename). The two sides in turn.
// Goal: the writer costs at most 3 times the bare loop.
//
//   bench_norma19 [receipts] [rounds]        (20 000 receipts, 7 rounds when not given)
#include "bench/plainwrite.h"
#include "bench/rounds.h"
#include "billing/remittances/ficheronorma19.h"
#include "platform/fs/paths.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Builds the receipts once for each layout, plain and then detailed, and turns them into Bare
// records before any timing. Each round sends the receipts through FicheroNorma19 and the Bare
// records through the hand-written loop, each side to a file of its own. Both return their bytes,
// and those of the last round must be identical before figures are printed. The loop carries the
// header's values as literals, so a change in header or receipts has to be repeated there.
constexpr int DefaultReceipts = 20000;
constexpr int DefaultRounds = 7;
constexpr double Goal = 3;

using billing::DatosRemesa;
using billing::FicheroNorma19;
using billing::ReciboRemesa;

using bench::seconds;

// These values reappear in throughBareLoop already formatted: the CIF and the suffix, filled to
// three digits, make "B12345678001", and the dates become "150326" and "200326".
DatosRemesa header(bool detailed)
{
    DatosRemesa d;
    d.cif = QStringLiteral("B12345678");
    d.sufijo = QStringLiteral("1");
    d.fechaConfeccion = QDate(2026, 3, 15);
    d.fechaCargo = QDate(2026, 3, 20);
    d.ordenante = QStringLiteral("ASESORIA NUÑEZ SL").leftJustified(40);
    d.entidad = QStringLiteral("2100");
    d.oficina = QStringLiteral("0001");
    d.cuentaAbono = QStringLiteral("21000001230200012345");
    d.detallado = detailed;
    return d;
}

std::vector<ReciboRemesa> receipts(int n, bool detailed)
{
    std::vector<ReciboRemesa> r(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        ReciboRemesa &x = r[size_t(i)];
        x.numeroFactura = i + 1;
        // Number, name and CIF all derive from i % 700, so clients repeat consistently after 700
        // receipts.
        x.codigoCliente = i % 700 + 1;
        x.nombre = QStringLiteral("CLIENTE NÚMERO %1 SL").arg(i % 700 + 1);
        x.cifCliente = QStringLiteral("B%1").arg(10000000 + i % 700);
        // Days run from 1 to 28 of one month; the bare loop prints the day and has "/03/26" fixed.
        x.fechaFactura = QDate(2026, 3, 1 + i % 28);
        // A step of 100 units is one cent. Receipt 0 has a base of 100,00, with 21,00 of IVA and
        // 15,00 of IRPF, which leaves 106,00 to collect.
        x.base = db::Money::fromUnits(1000000 + i * 100);
        x.tipoIva = 21;
        x.cuotaIva = db::Money::fromUnits((1000000 + i * 100) * 21 / 100);
        x.tipoIrpf = 15;
        x.cuotaIrpf = db::Money::fromUnits((1000000 + i * 100) * 15 / 100);
        x.liquido = x.base + x.cuotaIva - x.cuotaIrpf;
        x.banco = QStringLiteral("2085");
        x.agencia = QStringLiteral("0101");
        x.digitos = QStringLiteral("12");
        // Starting at 9000000000 gives ten digits without padding.
        x.cuenta = QStringLiteral("%1").arg(9000000000LL + i);
        // The 6 and the 4 are what was taken off the first line, so the three lines add up to the
        // base.
        if (detailed)
            x.lineas = {{QStringLiteral("Honorarios de asesoría fiscal y contable del mes"), x.base - 10},
                        {QStringLiteral("Gastos de correo"), 6},
                        {QStringLiteral("Tasas"), 4}};
    }
    return r;
}

double throughWriter(const std::vector<ReciboRemesa> &r, bool detailed, const QString &path,
                     QByteArray *out)
{
    const auto start = std::chrono::steady_clock::now();
    FicheroNorma19 f(header(detailed));
    const QByteArray bytes = f.Componer(r);
    // The file is written inside the timing; handing the bytes back to the caller is not.
    fs::writeFileAtomically(path, bytes);
    const double t = seconds(start);
    *out = bytes;
    return t;
}

// The bare loop's inputs: every text already in Windows-1252, amounts in cents.
struct Bare {
    // One byte per character lets the loop treat byte widths as column widths.
    std::string name, cif;
    int invoice, day;
    long long net, base, vat, irpf;
    long long lines[3];
    std::string account;
};

// Writes exactly width bytes, cutting longer text and filling with blanks, and moves p past them.
// An empty string therefore gives a blank field.
void put(char *&p, const char *s, size_t width)
{
    const size_t n = std::min(std::strlen(s), width);
    std::memcpy(p, s, n);
    std::memset(p + n, ' ', width - n);
    p += width;
}

// An amount cell: the label cut to leave one blank, "#0.00" right-aligned in 40.
void cell(char *&p, const char *label, long long cents)
{
    // With "BASE IMPONIBLE " and 10000 cents, the amount is the 6 characters of "100,00" and room
    // is 34: 15 of label, 19 blanks, then the amount.
    char v[24];
    const int n = std::snprintf(v, sizeof v, "%lld,%02lld", cents / 100, cents % 100);
    const size_t room = size_t(40 - n);
    const size_t l = std::min(std::strlen(label), room - 1);
    std::memcpy(p, label, l);
    std::memset(p + l, ' ', room - l);
    std::memcpy(p + room, v, size_t(n));
    p += 40;
}

double throughBareLoop(const std::vector<Bare> &r, bool detailed, const QString &path, QByteArray *out)
{
    const auto start = std::chrono::steady_clock::now();
    std::string buf;
    // Every record is 162 characters and CR LF. A receipt takes one record or six, and the 4 are
    // the two opening and two closing ones: 20000 detailed receipts need 120004 * 164 = 19680656
    // bytes. A changed field width must keep this sum, since nothing checks p against the end.
    buf.resize((r.size() * (detailed ? 6 : 1) + 4) * 164);
    char *p = buf.data();
    const char *head = "B12345678001";
    // The literal is split because a hexadecimal escape takes every hex digit that follows, and
    // the E would become part of it.
    const char *name = "ASESORIA NU\xD1" "EZ SL";
    // The 16 characters that open each record: a four-digit code and the issuer.
    auto rec = [&](const char *code) {
        std::memcpy(p, code, 4);
        std::memcpy(p + 4, head, 12);
        p += 16;
    };
    auto end = [&] { *p++ = '\r'; *p++ = '\n'; };
    rec("5180"); put(p, "150326", 6); put(p, "", 6); put(p, name, 40); put(p, "", 20);
    put(p, "21000001", 8); put(p, "", 66); end();
    rec("5380"); put(p, "150326200326", 12); put(p, name, 40); put(p, "21000001230200012345", 20);
    put(p, "", 8); put(p, "01", 2); put(p, "", 64); end();
    long long total = 0, records = 0;
    char tmp[64];
    for (const Bare &b : r) {
        char ref[16];
        // The zeros fill the CIF out and put keeps 12 characters: "B10000005" becomes
        // "B10000005000".
        std::snprintf(ref, sizeof ref, "%s000000000000", b.cif.c_str());
        rec("5680"); put(p, ref, 12); put(p, b.name.c_str(), 40); put(p, "2085010112", 10);
        put(p, b.account.c_str(), 10);
        std::snprintf(tmp, sizeof tmp, "%010lld", b.net); put(p, tmp, 10); put(p, "", 16);
        if (!detailed) {
            std::snprintf(tmp, sizeof tmp, "SEGUN FACTURA NUM. %05d", b.invoice);
            put(p, tmp, 40); put(p, "", 8); end();
            ++records;
        } else {
            // Sixteen cells of 40: the first goes into the 5680 record and the other fifteen into
            // the five records after it, three in each. Cells not filled below stay blank.
            char c[16][41];
            for (auto &x : c) { std::memset(x, ' ', 40); x[40] = 0; }
            char *q = c[0];
            put(q, name, 40);
            // Overwrites positions 29 to 38 of the first cell, so the name has at most 29
            // characters left.
            std::memcpy(c[0] + 29, " B12345678", 10);
            // Comes to 39 characters with a five-digit invoice and a nine-character CIF, one short
            // of the cell.
            std::snprintf(tmp, sizeof tmp, "FAC: %05d FEC: %02d/03/26 CIF: %s", b.invoice, b.day, b.cif.c_str());
            q = c[2]; put(q, tmp, 40);
            const char *labels[3] = {"Honorarios de asesor\xED" "a fiscal y contable del mes", "Gastos de correo", "Tasas"};
            // The lines go into cells 4, 6 and 8; the totals follow in 9, 11, 13 and 15.
            for (int i = 0; i < 3; ++i) { q = c[4 + 2 * i]; cell(q, labels[i], b.lines[i]); }
            q = c[9]; cell(q, "BASE IMPONIBLE ", b.base);
            q = c[11]; cell(q, "21% IVA ", b.vat);
            q = c[13]; cell(q, "15% IRPF ", b.irpf);
            q = c[15]; cell(q, "LIQUIDO ", b.net);
            std::memcpy(p, c[0], 40); p += 40; put(p, "", 8); end();
            // Codes 5681 to 5685. Record k takes the three cells from 1 + (k - 1) * 3, so 5682
            // carries cells 4, 5 and 6.
            for (int k = 1; k <= 5; ++k) {
                char code[5] = {'5', '6', '8', char('0' + k), 0};
                rec(code); put(p, ref, 12);
                for (int j = 0; j < 3; ++j) { std::memcpy(p, c[1 + (k - 1) * 3 + j], 40); p += 40; }
                put(p, "", 14); end();
            }
            records += 6;
        }
        total += b.net;
    }
    rec("5880"); put(p, "", 72);
    // The count adds the 5380 record and this one; the closing 5980 also adds the 5180 and itself.
    // One plain receipt gives 3 here and 5 there.
    std::snprintf(tmp, sizeof tmp, "%010lld      %010zu%010lld", total, r.size(), records + 2);
    put(p, tmp, 36); put(p, "", 38); end();
    rec("5980"); put(p, "", 52); put(p, "0001", 4); put(p, "", 16);
    std::snprintf(tmp, sizeof tmp, "%010lld      %010zu%010lld", total, r.size(), records + 4);
    put(p, tmp, 36); put(p, "", 38); end();
    buf.resize(size_t(p - buf.data()));
    if (!bench::writeReplacing(path, buf.data(), buf.size()))
        std::exit(1);
    const double t = seconds(start);
    *out = QByteArray(buf.data(), qsizetype(buf.size()));
    return t;
}

// Runs outside the timings, so the loop is not charged for converting text or amounts.
std::vector<Bare> bareInputs(const std::vector<ReciboRemesa> &r)
{
    std::vector<Bare> b;
    for (const ReciboRemesa &x : r) {
        Bare y;
        y.name = x.nombre.toLatin1().toStdString(); // the names are Latin-1 here, as 1252
        y.cif = x.cifCliente.toStdString();
        y.invoice = x.numeroFactura;
        y.day = x.fechaFactura.day();
        // Both sides take their cents from the writer's own Centimos, so rounding cannot make the
        // files differ.
        y.net = FicheroNorma19::Centimos(x.liquido);
        y.base = FicheroNorma19::Centimos(x.base);
        y.vat = FicheroNorma19::Centimos(x.cuotaIva);
        y.irpf = FicheroNorma19::Centimos(x.cuotaIrpf);
        // Plain receipts have no lines and get zeros, which the plain layout does not read.
        for (size_t i = 0; i < 3; ++i)
            y.lines[i] = i < x.lineas.size() ? FicheroNorma19::Centimos(x.lineas[i].importe) : 0;
        y.account = x.cuenta.toStdString();
        b.push_back(y);
    }
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    const int n = bench::sizeArgument(argc, argv, 1, "receipts", DefaultReceipts);
    const int rounds = bench::sizeArgument(argc, argv, 2, "rounds", DefaultRounds);
    if (n < 0 || rounds < 0)
        return 2;
    QTemporaryDir dir;
    for (bool detailed : {false, true}) {
        const std::vector<ReciboRemesa> r = receipts(n, detailed);
        const std::vector<Bare> b = bareInputs(r);
        bench::Rounds writer, bare;
        // Overwritten in each round; the comparison below sees the last one.
        QByteArray w, l;
        for (int round = 0; round < rounds; ++round)
            bench::alternate(
                round, [&] { writer.add(throughWriter(r, detailed, dir.filePath(QStringLiteral("w.n19")), &w)); },
                [&] { bare.add(throughBareLoop(b, detailed, dir.filePath(QStringLiteral("b.n19")), &l)); });
        if (w != l) {
            std::fprintf(stderr, "the two sides wrote different bytes\n");
            return 1;
        }
        char title[96];
        std::snprintf(title, sizeof title, "Norma 19 file of %s receipts, %lld bytes", detailed ? "detailed" : "plain",
                      static_cast<long long>(w.size()));
        bench::printTitle(title, n, "receipts", rounds);
        bench::printSide("bare loop, temporary file, rename", bare);
        bench::printSide("FicheroNorma19", writer);
        bench::printRatio(detailed ? "writer/bare, detailed" : "writer/bare, plain", writer, bare, Goal);
    }
    return 0;
}
