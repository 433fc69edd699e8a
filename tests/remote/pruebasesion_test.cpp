// The session code and the exchange that proves it, between two ends in memory.
#include "remote/pruebasesion.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace nubrisca;
using Papel = PruebaSesion::Papel;

namespace {

const QString kCodigo = QStringLiteral("482019337605");

TEST(CodigoSesion, IsTwelveRandomDigitsShownInThrees)
{
    QSet<QString> vistos;
    // Each code must read back unchanged, and all 50 must differ. Among 10^12 possible codes the
    // 1225 pairs have about one chance in 800 million of a repeat, so a failure points to the
    // generator.
    for (int i = 0; i < 50; ++i) {
        const QString c = NuevoCodigoSesion();
        ASSERT_EQ(LeerCodigoSesion(c), c) << c.toStdString();
        vistos << c;
    }
    EXPECT_EQ(vistos.size(), 50);
    EXPECT_EQ(CodigoParaMostrar(kCodigo), QStringLiteral("482 019 337 605"));
}

// Blanks, hyphens and dots are dropped, and exactly twelve digits 0 to 9 must remain. Anything
// else gives an empty text: a code is never cut, filled up or corrected, so the letter O is not
// taken for a zero.
TEST(CodigoSesion, WhatTheCustomerTypesIsReadAsDigits)
{
    const struct {
        const char *tecleado;
        const char *codigo;
    } casos[] = {
        {"482019337605", "482019337605"},
        {"482 019 337 605", "482019337605"},
        {" 482-019-337-605 ", "482019337605"},
        {"482.019.337.605", "482019337605"},
        {"482\t019 337\xc2\xa0" "605", "482019337605"}, // a tab and a non-breaking blank
        {"48201933760", ""}, // eleven
        {"4820193376050", ""}, // thirteen
        {"482 019 337 60O", ""}, // a letter O
        {"482019337605x", ""},
        {"", ""},
        {"\xd9\xa4\xd9\xa8\xd9\xa2" "019337605", ""}, // digits of another script
    };
    for (const auto &c : casos)
        EXPECT_EQ(LeerCodigoSesion(QString::fromUtf8(c.tecleado)), QString::fromUtf8(c.codigo)) << c.tecleado;
}

// The whole exchange between two ends, each message handed over in pieces of `trozo` bytes.
struct Resultado {
    PruebaSesion::EstadoPrueba cliente;
    PruebaSesion::EstadoPrueba tecnico;
    // Every message in the order sent, beginning with the customer's, so even places are the
    // customer's and odd ones the technician's.
    QList<QByteArray> mensajes;
};

// Passes messages back and forth until neither end has anything left to say. An end that fails
// answers with nothing, so the loop also ends for exchanges that never reach a proof.
Resultado intercambiar(PruebaSesion &cliente, PruebaSesion &tecnico, int trozo = 1 << 20)
{
    Resultado r;
    QByteArray aTecnico = cliente.Inicio();
    QByteArray aCliente;
    while (!aTecnico.isEmpty() || !aCliente.isEmpty()) {
        if (!aTecnico.isEmpty())
            r.mensajes << aTecnico;
        // Pendientes is asked before each piece, so an end that has finished or failed is given no
        // more. The answers to the pieces are joined into one message.
        for (qsizetype i = 0; i < aTecnico.size() && tecnico.Pendientes() > 0; i += trozo)
            aCliente += tecnico.Recibir(aTecnico.mid(i, trozo));
        // Cleared before the other direction runs, because the loop below collects the customer's
        // answer in the same variable.
        aTecnico.clear();
        if (!aCliente.isEmpty())
            r.mensajes << aCliente;
        for (qsizetype i = 0; i < aCliente.size() && cliente.Pendientes() > 0; i += trozo)
            aTecnico += cliente.Recibir(aCliente.mid(i, trozo));
        aCliente.clear();
    }
    r.cliente = cliente.Estado();
    r.tecnico = tecnico.Estado();
    return r;
}

TEST(PruebaSesion, BothEndsProveTheSameCodeAndHandOverTheirSobres)
{
    // The pieces are whole messages, single bytes, and sevens, which do not fit evenly: 33 bytes
    // make four sevens and a rest of five. The result may not depend on how the bytes arrive.
    for (const int trozo : {1 << 20, 1, 7}) {
        SCOPED_TRACE(trozo);
        PruebaSesion cliente(Papel::Cliente, kCodigo, "clave VNC");
        PruebaSesion tecnico(Papel::Tecnico, kCodigo, "104857600");
        const Resultado r = intercambiar(cliente, tecnico, trozo);
        EXPECT_EQ(r.cliente, PruebaSesion::Probada);
        EXPECT_EQ(r.tecnico, PruebaSesion::Probada);
        ASSERT_EQ(r.mensajes.size(), 3);
        // The sizes are constants, so the length of a message does not tell how long its sobre is.
        EXPECT_EQ(r.mensajes[0].size(), PruebaSesion::kMensaje1);
        EXPECT_EQ(r.mensajes[1].size(), PruebaSesion::kMensaje2);
        EXPECT_EQ(r.mensajes[2].size(), PruebaSesion::kMensaje3);
        EXPECT_EQ(cliente.SobreRecibido(), QByteArray("104857600"));
        EXPECT_EQ(tecnico.SobreRecibido(), QByteArray("clave VNC"));
        for (const QByteArray &m : r.mensajes) {
            EXPECT_FALSE(m.contains(kCodigo.toLatin1()));
            EXPECT_FALSE(m.contains("clave VNC")) << "sealed";
            EXPECT_FALSE(m.contains("104857600")) << "sealed";
        }
        EXPECT_EQ(cliente.Pendientes(), 0);
        EXPECT_EQ(tecnico.Pendientes(), 0);
    }
    // Every exchange is fresh.
    PruebaSesion c1(Papel::Cliente, kCodigo), c2(Papel::Cliente, kCodigo);
    // Role and code are the same, so only fresh random values can make the two first messages
    // differ.
    EXPECT_NE(c1.Inicio(), c2.Inicio());
}

// The technician's answer lets the customer judge the code first, so a wrong one normally shows on
// the customer's side. A technician without a code fails on the first message and does not answer.
// Two equal codes also prove nothing when they are not twelve digits.
TEST(PruebaSesion, AnotherCodeProvesNothingAndHandsOverNothing)
{
    const struct {
        const char *cliente;
        const char *tecnico;
        bool clienteLoVe; // the customer finds out (otherwise the technician, which closes)
    } casos[] = {
        {"482019337604", "482019337605", true},
        {"000000000000", "999999999999", true},
        {"", "482019337605", true}, // no code at all
        {"482019337605", "", false},
        {"48201933760x", "48201933760x", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.cliente) + " / " + c.tecnico);
        PruebaSesion cliente(Papel::Cliente, QString::fromLatin1(c.cliente), "clave VNC");
        PruebaSesion tecnico(Papel::Tecnico, QString::fromLatin1(c.tecnico), "limite");
        const Resultado r = intercambiar(cliente, tecnico);
        // Compares two truth values, so it also demands that the customer has not failed where
        // `clienteLoVe` is false; there it is left waiting, neither failed nor proven.
        EXPECT_EQ(r.cliente == PruebaSesion::Fallida, c.clienteLoVe);
        EXPECT_NE(r.cliente, PruebaSesion::Probada);
        EXPECT_NE(r.tecnico, PruebaSesion::Probada);
        EXPECT_TRUE(cliente.SobreRecibido().isEmpty());
        EXPECT_TRUE(tecnico.SobreRecibido().isEmpty());
        EXPECT_LE(r.mensajes.size(), 2) << "the customer's confirmation and sobre never go";
    }
}

TEST(PruebaSesion, AnyChangedByteOnTheWayFailsTheProof)
{
    // Each byte of each message changed in turn, by a third party between the two ends.
    for (int mensaje = 0; mensaje < 3; ++mensaje) {
        const int largo = mensaje == 0 ? PruebaSesion::kMensaje1
            : mensaje == 1             ? PruebaSesion::kMensaje2
                                       : PruebaSesion::kMensaje3;
        for (int byte = 0; byte < largo; ++byte) {
            PruebaSesion cliente(Papel::Cliente, kCodigo, "s");
            PruebaSesion tecnico(Papel::Tecnico, kCodigo, "t");
            QByteArray m1 = cliente.Inicio();
            // Flipping the lowest bit always gives a different byte, so no round leaves the
            // message as it was.
            if (mensaje == 0)
                m1[byte] = static_cast<char>(m1[byte] ^ 0x01);
            QByteArray m2 = tecnico.Recibir(m1);
            // A reply may be empty when the end before it has failed, and then there is no byte to
            // change.
            if (mensaje == 1 && !m2.isEmpty())
                m2[byte] = static_cast<char>(m2[byte] ^ 0x01);
            QByteArray m3 = cliente.Recibir(m2);
            if (mensaje == 2 && !m3.isEmpty())
                m3[byte] = static_cast<char>(m3[byte] ^ 0x01);
            tecnico.Recibir(m3);
            // Asks only that not both ends are satisfied. After a change in the third message the
            // customer has already proven its side, and the technician alone can notice.
            EXPECT_FALSE(cliente.Estado() == PruebaSesion::Probada && tecnico.Estado() == PruebaSesion::Probada)
                << "message " << mensaje + 1 << ", byte " << byte;
        }
    }
}

// The technician gives up on "[CONECTAR]" although it is shorter than a first message. The
// customer cannot judge until a whole second message is there, so after those ten bytes it still
// waits for kMensaje2 - 10.
TEST(PruebaSesion, WhatIsNoProofFailsAtOnceOrAtItsEnd)
{
    const struct {
        const char *caso;
        Papel papel;
        QByteArray llega;
        int pendientes; // after it has arrived; 0 once failed
    } casos[] = {
        {"the technician gets the control message", Papel::Tecnico, "[CONECTAR]", 0},
        {"the technician gets a start marker", Papel::Tecnico, "[a.txt]", 0},
        {"the technician gets the version and no point", Papel::Tecnico, QByteArray(1, '\x01') + QByteArray(32, '\xff'), 0},
        {"the technician gets the neutral point", Papel::Tecnico, QByteArray(1, '\x01') + QByteArray(32, '\0'), 0},
        {"the customer gets a guess", Papel::Cliente, QByteArray(PruebaSesion::kMensaje2, '\0'), 0},
        {"the customer gets the control message", Papel::Cliente, "[CONECTAR]", PruebaSesion::kMensaje2 - 10},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        PruebaSesion p(c.papel, kCodigo, "secreto");
        // Called for both roles; for the customer it opens the exchange, and its message is not
        // needed here.
        p.Inicio();
        EXPECT_TRUE(p.Recibir(c.llega).isEmpty()) << "nothing goes back";
        EXPECT_EQ(p.Pendientes(), c.pendientes);
        EXPECT_EQ(p.Estado(), c.pendientes == 0 ? PruebaSesion::Fallida : PruebaSesion::EnCurso);
        EXPECT_TRUE(p.SobreRecibido().isEmpty());
    }
    // A sobre longer than the exchange carries is refused rather than cut.
    PruebaSesion largo(Papel::Cliente, kCodigo, QByteArray(PruebaSesion::kSobreMaximo + 1, 'x'));
    // One byte over the limit fails on construction, before anything is sent, and Inicio then has
    // no message to give.
    EXPECT_EQ(largo.Estado(), PruebaSesion::Fallida);
    EXPECT_TRUE(largo.Inicio().isEmpty());
}

} // namespace
