/*
 * Proves to both ends of a connection that they hold the same session code, without sending it,
 * and carries one short sealed text (the sobre) each way. The code is hashed into the generator of
 * a Diffie-Hellman exchange on ristretto255, so different codes lead to different keys. The
 * customer's side calls Inicio(); then each side gives incoming bytes to Recibir() and sends what
 * it returns, over three messages: customer, technician, customer. Pendientes() tells how many
 * bytes the current message still needs, and a failed check ends the exchange through fallar().
 */
#include "remote/pruebasesion.h"

#include <sodium.h>

namespace nubrisca {

namespace {
constexpr char kVersion = 1;
const QByteArray kDominioGenerador = QByteArrayLiteral("ZVK Nubrisca: generador del codigo de sesion, 1");
const QByteArray kDominioClave = QByteArrayLiteral("ZVK Nubrisca: clave de la prueba, 1");
constexpr char kContexto[crypto_kdf_CONTEXTBYTES] = {'N', 'u', 'b', 'r', 'i', 's', 'c', 'a'};
// The ids separate four keys drawn from one master key, a confirmation and a sealing key for each
// role, so a side's own proof sent back to it does not pass as the other's.
enum : quint64 { kIdConfirmaTecnico = 1, kIdConfirmaCliente, kIdSelloTecnico, kIdSelloCliente };
// A sealed sobre: one length byte and up to kSobreMaximo bytes, padded, so its size tells nothing.
constexpr int kSobreClaro = 1 + PruebaSesion::kSobreMaximo;
constexpr int kSobreSellado = kSobreClaro + crypto_secretbox_MACBYTES;
static_assert(PruebaSesion::kMensaje2 == 32 + 32 + kSobreSellado);
static_assert(PruebaSesion::kMensaje3 == 32 + kSobreSellado);
static_assert(crypto_core_ristretto255_BYTES == 32 && crypto_core_ristretto255_SCALARBYTES == 32);

const unsigned char *bytes(const QByteArray &b, qsizetype desde = 0)
{
    return reinterpret_cast<const unsigned char *>(b.constData()) + desde;
}

template <std::size_t N>
QByteArray texto(const std::array<unsigned char, N> &a)
{
    return QByteArray(reinterpret_cast<const char *>(a.data()), N);
}
} // namespace

QString NuevoCodigoSesion()
{
    if (sodium_init() < 0)
        return {};
    QString codigo;
    for (int i = 0; i < kCifrasCodigo; ++i)
        codigo += QChar(u'0' + static_cast<char16_t>(randombytes_uniform(10)));
    return codigo;
}

QString CodigoParaMostrar(const QString &codigo)
{
    QString r;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        // "1234567" becomes "123 456 7"; testing i > 0 keeps a space from opening the text.
        if (i > 0 && i % 3 == 0)
            r += QLatin1Char(' ');
        r += codigo.at(i);
    }
    return r;
}

QString LeerCodigoSesion(const QString &tecleado)
{
    QString codigo;
    for (const QChar c : tecleado) {
        if (c >= u'0' && c <= u'9')
            codigo += c;
        else if (!c.isSpace() && c != u'-' && c != u'.')
            return {};
    }
    return codigo.size() == kCifrasCodigo ? codigo : QString();
}

PruebaSesion::PruebaSesion(Papel papel, const QString &codigo, const QByteArray &sobre)
    : papel_(papel), sobre_(sobre)
{
    const QByteArray cifras = codigo.toLatin1();
    // Both ends must hash identical bytes, so the code has to be bare digits already, without the
    // spaces CodigoParaMostrar() adds.
    if (sodium_init() < 0 || codigo.size() != kCifrasCodigo || LeerCodigoSesion(codigo) != codigo
        || sobre.size() > kSobreMaximo) {
        fallar();
        return;
    }
    unsigned char h[crypto_core_ristretto255_HASHBYTES];
    crypto_generichash_state estado;
    crypto_generichash_init(&estado, nullptr, 0, sizeof h);
    crypto_generichash_update(&estado, bytes(kDominioGenerador), kDominioGenerador.size());
    crypto_generichash_update(&estado, bytes(cifras), cifras.size());
    crypto_generichash_final(&estado, h, sizeof h);
    // The hash becomes a group element whose logarithm is unknown, so a public value seen on the
    // network gives no way to test guesses of the code.
    crypto_core_ristretto255_from_hash(generador_.data(), h);
    crypto_core_ristretto255_scalar_random(escalar_.data());
    if (crypto_scalarmult_ristretto255(publico_.data(), escalar_.data(), generador_.data()) != 0) {
        fallar();
        return;
    }
    // The technician waits for the first message from the start; the customer expects nothing
    // until Inicio() has run.
    esperado_ = papel_ == Papel::Tecnico ? kMensaje1 : 0;
}

PruebaSesion::~PruebaSesion()
{
    for (auto *a : {&generador_, &escalar_, &confirmaTecnico_, &confirmaCliente_, &selloTecnico_, &selloCliente_})
        sodium_memzero(a->data(), a->size());
}

QByteArray PruebaSesion::Inicio()
{
    if (papel_ != Papel::Cliente || estado_ != EnCurso || iniciada_)
        return {};
    iniciada_ = true;
    esperado_ = kMensaje2;
    return kVersion + texto(publico_);
}

int PruebaSesion::Pendientes() const
{
    if (estado_ != EnCurso || esperado_ == 0)
        return 0;
    return esperado_ - static_cast<int>(parcial_.size());
}

QByteArray PruebaSesion::Recibir(const QByteArray &trozo)
{
    if (Pendientes() == 0)
        return {};
    // Bytes beyond the current message are dropped, not kept, so a caller should take no more than
    // Pendientes() from the connection. With 40 pending, a block of 50 loses its last 10.
    parcial_ += trozo.left(Pendientes());
    if (esperado_ == kMensaje1 && !parcial_.isEmpty() && parcial_.at(0) != kVersion) {
        fallar(); // not this exchange: no need to wait for the rest
        return {};
    }
    if (parcial_.size() < esperado_)
        return {};
    if (esperado_ == kMensaje1)
        return recibirMensaje1();
    if (esperado_ == kMensaje2)
        return recibirMensaje2();
    recibirMensaje3();
    return {};
}

QByteArray PruebaSesion::recibirMensaje1()
{
    std::copy_n(bytes(parcial_, 1), 32, otroPublico_.begin());
    parcial_.clear();
    if (!derivarClaves(otroPublico_.data(), otroPublico_.data(), publico_.data())) {
        fallar();
        return {};
    }
    esperado_ = kMensaje3;
    // The technician confirms first but stays EnCurso: its own side is proved when message 3
    // brings the customer's confirmation.
    return texto(publico_) + texto(confirmaTecnico_) + sellar(selloTecnico_.data());
}

QByteArray PruebaSesion::recibirMensaje2()
{
    std::copy_n(bytes(parcial_), 32, otroPublico_.begin());
    // Bytes 0 to 31 are the technician's point, 32 to 63 its confirmation, and the sealed sobre
    // starts at 64. The keys are derived first because the two later checks use them, and the
    // customer's sobre is not sent unless all three pass.
    if (!derivarClaves(otroPublico_.data(), publico_.data(), otroPublico_.data())
        || sodium_memcmp(bytes(parcial_, 32), confirmaTecnico_.data(), 32) != 0
        || !abrir(bytes(parcial_, 64), selloTecnico_.data())) {
        fallar();
        return {};
    }
    const QByteArray respuesta = texto(confirmaCliente_) + sellar(selloCliente_.data());
    parcial_.clear();
    estado_ = Probada;
    esperado_ = 0;
    return respuesta;
}

void PruebaSesion::recibirMensaje3()
{
    if (sodium_memcmp(bytes(parcial_), confirmaCliente_.data(), 32) != 0
        || !abrir(bytes(parcial_, 32), selloCliente_.data())) {
        fallar();
        return;
    }
    parcial_.clear();
    estado_ = Probada;
    esperado_ = 0;
}

// `a` is the customer's public value and `b` the technician's, on both sides; swapped on one side,
// the hash and so the keys would differ.
bool PruebaSesion::derivarClaves(const unsigned char *otro, const unsigned char *a, const unsigned char *b)
{
    // A value that is no point, or that gives the neutral element, ends the exchange.
    unsigned char k[32];
    if (crypto_core_ristretto255_is_valid_point(otro) != 1
        || crypto_scalarmult_ristretto255(k, escalar_.data(), otro) != 0)
        return false;
    unsigned char maestra[crypto_kdf_KEYBYTES];
    crypto_generichash_state estado;
    crypto_generichash_init(&estado, nullptr, 0, sizeof maestra);
    crypto_generichash_update(&estado, bytes(kDominioClave), kDominioClave.size());
    crypto_generichash_update(&estado, k, sizeof k);
    crypto_generichash_update(&estado, a, 32);
    crypto_generichash_update(&estado, b, 32);
    crypto_generichash_final(&estado, maestra, sizeof maestra);
    crypto_kdf_derive_from_key(confirmaTecnico_.data(), 32, kIdConfirmaTecnico, kContexto, maestra);
    crypto_kdf_derive_from_key(confirmaCliente_.data(), 32, kIdConfirmaCliente, kContexto, maestra);
    crypto_kdf_derive_from_key(selloTecnico_.data(), 32, kIdSelloTecnico, kContexto, maestra);
    crypto_kdf_derive_from_key(selloCliente_.data(), 32, kIdSelloCliente, kContexto, maestra);
    sodium_memzero(k, sizeof k);
    sodium_memzero(maestra, sizeof maestra);
    return true;
}

QByteArray PruebaSesion::sellar(const unsigned char *clave) const
{
    // Each sealing key serves one message only, so a fixed nonce is never used twice.
    unsigned char claro[kSobreClaro] = {};
    // A sobre of 5 bytes gives the length 5, its bytes at 1 to 5 and zeros after them, so the
    // sealed size stays the same.
    claro[0] = static_cast<unsigned char>(sobre_.size());
    std::copy_n(bytes(sobre_), sobre_.size(), claro + 1);
    const unsigned char nonce[crypto_secretbox_NONCEBYTES] = {};
    QByteArray sellado(kSobreSellado, Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(sellado.data()), claro, sizeof claro, nonce, clave);
    sodium_memzero(claro, sizeof claro);
    return sellado;
}

bool PruebaSesion::abrir(const unsigned char *sellado, const unsigned char *clave)
{
    unsigned char claro[kSobreClaro];
    const unsigned char nonce[crypto_secretbox_NONCEBYTES] = {};
    // The length byte is checked before the copy below, since a larger one would read past the end
    // of `claro`.
    if (crypto_secretbox_open_easy(claro, sellado, kSobreSellado, nonce, clave) != 0 || claro[0] > kSobreMaximo)
        return false;
    sobreRecibido_ = QByteArray(reinterpret_cast<const char *>(claro + 1), claro[0]);
    sodium_memzero(claro, sizeof claro);
    return true;
}

void PruebaSesion::fallar()
{
    estado_ = Fallida;
    // With nothing expected, Pendientes() returns 0 and Recibir() ignores later bytes.
    esperado_ = 0;
    parcial_.clear();
    sobreRecibido_.clear();
}

} // namespace nubrisca
