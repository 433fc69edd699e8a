// A journal entry of many invoices with a three-line template, from the invoice rows read to
// the bytes of the accounting import file: through the template, the entry's lists and the
// file writer, against a bare loop of snprintf writing the same bytes; both put the file in
// place as the writer does (a temporary file beside it, fdatasync, rename). The two sides in
// turn. Goal: the layer costs at most 3 times the bare loop.
//
//   bench_asientos [invoices] [rounds]        (20 000 invoices, 7 rounds when not given)
#include "bench/plainwrite.h"
#include "bench/rounds.h"
#include "billing/remittances/ficherocontaplus.h"
#include "billing/remittances/generadorasiento.h"
#include "billing/remittances/modeloasiento.h"
#include "platform/fs/paths.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int DefaultInvoices = 20000;
constexpr int DefaultRounds = 7;
constexpr double Goal = 3;
// The bare loop spells the same day out as "20261221", so both have to change together; otherwise
// the byte comparison in main fails.
const QDate kFecha(2026, 12, 21);

using bench::seconds;

// Money units here are ten-thousandths, so 1000000 is 100.00 and a step of 100 is one cent.
// Clients repeat in the range 1 to 700, which leaves every client number within the four digits
// that the bare loop puts in an account.
std::vector<billing::FacturaAsiento> invoices(int n)
{
    std::vector<billing::FacturaAsiento> f(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const db::Money base = db::Money::fromUnits(1000000 + std::int64_t(i) * 100); // 100.00 + i cents
        // The integer divisions cut the tax down to whole cents. For i = 1, 1000100 * 21 is
        // 21002100, which becomes 210021, then 2100 cents, then 210000 units, or 21.00. Whole
        // cents matter because the bare loop divides units by 100 and would drop anything finer.
        const db::Money iva = db::Money::fromUnits((1000000 + std::int64_t(i) * 100) * 21 / 100 / 100 * 100);
        f[size_t(i)] = {i + 1, {}, i % 700 + 1, base, iva, 0, base + iva, 0};
    }
    return f;
}

double throughLayer(const std::vector<billing::FacturaAsiento> &f, const QString &path, QByteArray *out)
{
    const auto start = std::chrono::steady_clock::now();
    // These three lines are the ones the bare loop hard-codes as 4300 plus the client, 7000 and
    // 4770. A change in their order, text or side has to be made in both places.
    const auto plantilla = billing::PlantillaAsiento::DeTexto(
        QStringLiteral("D|430|C|N/Fra. #|LIQUIDO\r\nH|700|0|N/Fra. #|BASE\r\nH|477|0|N/Fra. #|IVA\r\n"));
    billing::ModeloAsiento modelo;
    // The callback ignores its text, so anything reported while the entry is built is dropped.
    modelo.Cargar(billing::GeneradorAsiento::Apuntes(f, plantilla, [](const QString &) {}));
    const QByteArray bytes = billing::FicheroContaplus(kFecha, 21).Componer(modelo.ApuntesMostrados());
    fs::writeFileAtomically(path, bytes);
    // The time is taken before the bytes are handed out, so that assignment is not charged to this
    // side.
    const double t = seconds(start);
    *out = bytes;
    return t;
}

// Cents as "1234.50"; pesetas of cents: × 166.386, whole, halves to even, as "1234.00".
int euros(char *s, long long c) { return std::snprintf(s, 24, "%s%lld.%02lld", c < 0 ? "-" : "", std::llabs(c) / 100, std::llabs(c) % 100); }
long long pesetas(long long cents)
{
    // One cent is 1.66386 pesetas, hence the factor 166386 and the divisor 100000. The 128-bit
    // product leaves room for any 64-bit number of cents.
    const __int128 n = __int128(cents) * 166386; // pesetas × 10^5
    long long q = (long long)(n / 100000), r = (long long)(n % 100000);
    // Division truncates towards zero, so a negative amount leaves a negative remainder. Moving it
    // into 0 to 99999 lets the rounding test below serve both signs: -1 cent gives q = -1, r =
    // -66386, then q = -2, r = 33614, and stays at -2.
    if (r < 0) { r += 100000; --q; }
    // An exact half goes up only when q is odd: 25000 cents is 41596.5 and stays 41596, while
    // 75000 cents is 124789.5 and becomes 124790.
    if (r > 50000 || (r == 50000 && (q & 1)))
        ++q;
    return q;
}
// Columns count from 1. The text ends at column pos + width - 1 and the blanks before it come from
// the buffer, so "12" in columns 1 to 6 lands at offsets 4 and 5. The text must not be longer than
// width.
void right(char *rec, int pos, int width, const char *s)
{
    const int n = int(std::strlen(s));
    std::memcpy(rec + pos - 1 + width - n, s, size_t(n));
}
void left(char *rec, int pos, const char *s, int n) { std::memcpy(rec + pos - 1, s, size_t(n)); }

double throughBareLoop(const std::vector<billing::FacturaAsiento> &f, const QString &path, QByteArray *out)
{
    const auto start = std::chrono::steady_clock::now();
    // A record is 287 columns plus CR and LF, 289 bytes, so 20000 invoices need 17340000 bytes.
    // Starting from blanks means that fields left out below, and the padding around short texts,
    // need no writing.
    std::string buf(f.size() * 3 * 289, ' ');
    char *p = buf.data();
    char tmp[48];
    long long lastBase = 0;
    long long lastInvoice = 0;
    char lastSub[9] = "";
    for (size_t i = 0; i < f.size(); ++i) {
        const long long liq = f[i].liquido.units() / 100, base = f[i].base.units() / 100, iva = f[i].iva.units() / 100;
        for (int line = 0; line < 3; ++line) {
            char *rec = p;
            const bool debit = line == 0;
            const long long amount = line == 0 ? liq : line == 1 ? base : iva;
            std::snprintf(tmp, sizeof tmp, "%zu", i + 1);
            right(rec, 1, 6, tmp);
            left(rec, 7, "20261221", 8);
            char sub[16];
            // The account is always eight digits: four for the group and four for the client, so
            // client 12 gives 43000012. The remainder by 10000 keeps a larger client number from
            // widening it.
            std::snprintf(sub, sizeof sub, "%s%04d", line == 0 ? "4300" : line == 1 ? "7000" : "4770",
                          line == 0 ? f[i].cliente % 10000 : 0);
            left(rec, 15, sub, 8);
            if (line == 1) {
                std::memcpy(lastSub, sub, 9);
                lastBase = base;
                lastInvoice = f[i].numero;
            }
            if (line == 2)
                left(rec, 27, lastSub, 8);
            std::snprintf(tmp, sizeof tmp, "%lld.00", debit ? pesetas(amount) : 0);
            right(rec, 39, 16, tmp);
            const int n = std::snprintf(tmp, sizeof tmp, "N/Fra. %d", f[i].numero);
            left(rec, 55, tmp, n);
            std::snprintf(tmp, sizeof tmp, "%lld.00", debit ? 0 : pesetas(amount));
            right(rec, 80, 16, tmp);
            if (line == 2) {
                std::snprintf(tmp, sizeof tmp, "%lld", lastInvoice);
                right(rec, 96, 8, tmp);
                std::snprintf(tmp, sizeof tmp, "%lld.00", pesetas(lastBase));
                right(rec, 104, 16, tmp);
                right(rec, 120, 5, "21.00");
            } else {
                right(rec, 104, 16, "0.00");
                right(rec, 120, 5, "0.00");
            }
            right(rec, 125, 5, "0.00");
            right(rec, 150, 6, "0");
            right(rec, 157, 6, "0");
            for (int pos : {163, 179, 195, 222})
                right(rec, pos, 16, "0.00");
            // This is a plain zero-based index, so the character sits in column 238, just before
            // the euro amounts that start at column 239.
            rec[237] = '2';
            euros(tmp, debit ? amount : 0);
            right(rec, 239, 16, tmp);
            euros(tmp, debit ? 0 : amount);
            right(rec, 255, 16, tmp);
            if (line == 2)
                euros(tmp, lastBase);
            else
                std::strcpy(tmp, "0.00");
            right(rec, 271, 16, tmp);
            rec[287] = '\r';
            rec[288] = '\n';
            p += 289;
        }
    }
    if (!bench::writeReplacing(path, buf.data(), buf.size()))
        std::exit(1);
    const double t = seconds(start);
    *out = QByteArray(buf.data(), qsizetype(buf.size()));
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    const int n = bench::sizeArgument(argc, argv, 1, "invoices", DefaultInvoices);
    const int rounds = bench::sizeArgument(argc, argv, 2, "rounds", DefaultRounds);
    if (n < 0 || rounds < 0)
        return 2;
    QTemporaryDir dir;
    const std::vector<billing::FacturaAsiento> f = invoices(n);
    bench::Rounds layer, bare;
    QByteArray a, b;
    for (int round = 0; round < rounds; ++round)
        bench::alternate(
            round, [&] { layer.add(throughLayer(f, dir.filePath(QStringLiteral("a.txt")), &a)); },
            [&] { bare.add(throughBareLoop(f, dir.filePath(QStringLiteral("b.txt")), &b)); });
    // The buffers hold the output of the last round of each side. Times are comparable only if
    // both sides produced the same file, so a difference ends the program before any figure is
    // printed.
    if (a != b) {
        std::fprintf(stderr, "the two sides wrote different bytes\n");
        return 1;
    }
    char title[96];
    std::snprintf(title, sizeof title, "journal entry file, %d lines, %lld bytes", 3 * n, static_cast<long long>(a.size()));
    bench::printTitle(title, n, "invoices", rounds);
    bench::printSide("bare loop, temporary file, rename", bare);
    bench::printSide("template, entry lists, file writer", layer);
    bench::printRatio("layer/bare", layer, bare, Goal);
    return 0;
}
