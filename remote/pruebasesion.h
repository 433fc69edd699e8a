#pragma once
// The session code and its proof. The technician's window shows a code of twelve digits for
// the run; the customer types it. Every connection between two Nubriscas (the session pairs
// and the file transfer) starts with both ends proving that they hold that code, before any
// byte of the session or the transfer passes:
//
//   nubrisca::PruebaSesion prueba(nubrisca::PruebaSesion::Papel::Cliente, codigo, sobre);
//   enviar(prueba.Inicio());                       // the one that connects speaks first
//   while (prueba.Estado() == nubrisca::PruebaSesion::EnCurso)
//       enviar(prueba.Recibir(leer(prueba.Pendientes())));
//   if (prueba.Estado() == nubrisca::PruebaSesion::Probada) ... prueba.SobreRecibido() ...
//
// The exchange is a password-authenticated key exchange over ristretto255 (libsodium): the
// generator is derived from the code, each end sends a fresh public value, and each proves
// the shared key with a confirmation value, the technician first. The code itself never
// travels, nor anything from which it could be tried offline: one who lacks it learns only
// that one guess was wrong. Each end may hand the other a short secret (the "sobre", at
// most kSobreMaximo bytes), sealed with a key of this exchange alone; the customer's is only
// sent once the technician has proved the code.
//
//   customer -> technician   version byte 1, A = a·G                     33 bytes
//   technician -> customer   B = b·G, technician's confirmation, sobre  144 bytes
//   customer -> technician   customer's confirmation, sobre             112 bytes
#include <QByteArray>
#include <QString>

#include <array>

namespace nubrisca {

inline constexpr int kCifrasCodigo = 12;

// A new code of twelve random digits.
QString NuevoCodigoSesion();
// The code as the window shows it: "482 019 337 605".
QString CodigoParaMostrar(const QString &codigo);
// The code in what the customer typed: twelve digits, blanks, hyphens and points ignored;
// "" when it is not that.
QString LeerCodigoSesion(const QString &tecleado);

class PruebaSesion {
public:
    enum class Papel { Cliente, Tecnico };
    enum EstadoPrueba { EnCurso, Probada, Fallida };
    static constexpr int kSobreMaximo = 63;

    // `codigo` as LeerCodigoSesion gives it; one that is not twelve digits fails at once.
    PruebaSesion(Papel papel, const QString &codigo, const QByteArray &sobre = {});
    ~PruebaSesion();
    PruebaSesion(const PruebaSesion &) = delete;
    PruebaSesion &operator=(const PruebaSesion &) = delete;

    // The customer's first message; nothing for the technician, who waits for it.
    QByteArray Inicio();
    // How many more bytes the exchange needs before its next step (0 once it has ended).
    int Pendientes() const;
    // Takes up to Pendientes() bytes of what arrived; gives what must be sent back, if
    // anything. A first byte that is not this exchange's version fails at once.
    QByteArray Recibir(const QByteArray &bytes);
    EstadoPrueba Estado() const { return estado_; }
    // What the other end handed over, once proved.
    QByteArray SobreRecibido() const { return sobreRecibido_; }

    // The sizes of the three messages.
    static constexpr int kMensaje1 = 1 + 32;
    static constexpr int kMensaje2 = 32 + 32 + 64 + 16;
    static constexpr int kMensaje3 = 32 + 64 + 16;

private:
    QByteArray recibirMensaje1();
    QByteArray recibirMensaje2();
    void recibirMensaje3();
    bool derivarClaves(const unsigned char *otro, const unsigned char *a, const unsigned char *b);
    QByteArray sellar(const unsigned char *clave) const;
    bool abrir(const unsigned char *sellado, const unsigned char *clave);
    void fallar();

    Papel papel_;
    EstadoPrueba estado_ = EnCurso;
    bool iniciada_ = false;
    QByteArray sobre_;
    QByteArray sobreRecibido_;
    QByteArray parcial_; // the message being received
    int esperado_ = 0; // the size of the message being received
    // The secrets are wiped with the object.
    std::array<unsigned char, 32> generador_{};
    std::array<unsigned char, 32> escalar_{};
    std::array<unsigned char, 32> publico_{};
    std::array<unsigned char, 32> otroPublico_{};
    std::array<unsigned char, 32> confirmaTecnico_{};
    std::array<unsigned char, 32> confirmaCliente_{};
    std::array<unsigned char, 32> selloTecnico_{};
    std::array<unsigned char, 32> selloCliente_{};
};

} // namespace nubrisca
