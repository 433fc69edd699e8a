// The billing concepts and the fees of a client over a real SQLite file: the usage marks, the
// next code, the refused codes, the first concept of a code, and fees keyed by their counter.
#include "billing/fees/catalogoconceptos.h"
#include "billing/fees/honorarioscliente.h"

#include "tests/billing/fees/basehonorarios.h"

namespace {

using billing::BdPrincipal;
using billing::CatalogoConceptos;
using billing::HonorariosCliente;

// The two helpers insert rows directly, past the checks of CatalogoConceptos, so a test can also
// set up states that a save would refuse, such as two concepts with one code.
class Conceptos : public test::BaseHonorarios {
protected:
    // Only these two tables of the schema are created; a test that needs another must name it
    // here.
    Conceptos() : BaseHonorarios({"CONCEPTOS", "HONORARIOS"}) {}
    static void concepto(int codigo, const char *texto)
    {
        BdPrincipal.execute(QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto) VALUES (?, ?)"), {codigo, texto});
    }
    static void honorario(int cliente, int concepto)
    {
        // Every fee is monthly in form, with Devengo M and an amount of 10, so two calls with the
        // same arguments differ only in their counter.
        BdPrincipal.execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe) "
                                           "VALUES (?, ?, 'M', 10)"),
                            {cliente, concepto});
    }
};

TEST_F(Conceptos, TheListMarksTheConceptsFeesUseInTableOrder)
{
    EXPECT_TRUE(CatalogoConceptos::Lista().empty());
    // With no concepts yet the codes begin at 1.
    EXPECT_EQ(CatalogoConceptos::SiguienteCodigo(), 1);
    concepto(20, "Contabilidad");
    concepto(3, "Nóminas");
    concepto(7, "Renta");
    honorario(1, 3);
    honorario(2, 3);
    honorario(2, 20);
    const auto lista = CatalogoConceptos::Lista();
    // Concept 3 has two fees but appears once: the fees only set the mark and do not multiply the
    // rows.
    ASSERT_EQ(lista.size(), 3u);
    // The order is that of insertion, 20, 3, 7, and not that of the codes.
    EXPECT_EQ(lista[0].codigo, 20);
    EXPECT_TRUE(lista[0].usado);
    EXPECT_EQ(lista[1].texto, QStringLiteral("Nóminas"));
    EXPECT_TRUE(lista[1].usado);
    EXPECT_FALSE(lista[2].usado);
    // One above the highest code, 20. The gaps, such as 1 or 4, are not filled.
    EXPECT_EQ(CatalogoConceptos::SiguienteCodigo(), 21);
}

TEST_F(Conceptos, CodesAreWholeNumbersOfSixteenBits)
{
    struct Caso {
        const char *texto;
        // No value means that the text was refused, which differs from the code 0 that an empty
        // text gives.
        std::optional<qint16> codigo;
    };
    // 32767 and -32768 are the limits of sixteen bits and still pass, while 40000 does not. Blanks
    // around the number are ignored, but a blank inside it, a decimal point or a decimal comma
    // refuses it.
    const Caso casos[] = {{"7", 7},          {" 42 ", 42},        {"", 0},        {"-5", -5},
                          {"32767", 32767},  {"-32768", -32768},  {"40000", {}},  {"abc", {}},
                          {"12,5", {}},      {"12.5", {}},        {"1234567", {}}, {"12 3", {}}};
    for (const Caso &c : casos)
        EXPECT_EQ(CatalogoConceptos::LeerCodigo(QString::fromUtf8(c.texto)), c.codigo) << c.texto;
}

TEST_F(Conceptos, ASaveRefusesACodeInUseOnNewAndOnAChangeAndWritesNothing)
{
    concepto(1, "Uno");
    concepto(2, "Dos");
    // The code stored by a save over the concept of `actual` (below 1: a new concept); -1 when refused.
    const auto grabar = [](qint32 actual, const char *codigo, const char *texto, const char *corto = "") {
        // The version is read right before the save, so in these calls no other seat can come
        // between the two.
        billing::VersionFila version = actual < 1 ? CatalogoConceptos::Nuevo() : CatalogoConceptos::Version(actual);
        const auto g = CatalogoConceptos::Grabar(QString::fromUtf8(codigo), QString::fromUtf8(texto),
                                                 QString::fromUtf8(corto), version);
        // All refusals come out as -1, whatever their cause; none of the codes expected below is
        // negative.
        return g.resultado == CatalogoConceptos::Resultado::Grabado ? int(g.codigo) : -1;
    };
    // The first two calls are the two ways to a duplicate: a new concept that takes code 2, and
    // concept 1 changed to code 2.
    EXPECT_EQ(grabar(0, "2", "Otro"), -1);
    EXPECT_EQ(grabar(1, "2", "Uno cambiado"), -1);
    EXPECT_EQ(grabar(0, "abc", "Otro"), -1);
    EXPECT_EQ(grabar(0, "40000", "Otro"), -1);
    EXPECT_EQ(grabar(9, "9", "Nadie"), -1) << "a concept gone meanwhile is not made again";
    // The order is that of the rows' insertion, through the row number of the engine in use, so
    // the text compares the same on each run.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdConcepto || '|' || Texto FROM CONCEPTOS ORDER BY ") + fila(u"CONCEPTOS")),
              QStringLiteral("1|Uno\n2|Dos"));

    EXPECT_EQ(grabar(1, "1", "  Uno bis "), 1) << "its own code is no duplicate";
    // A change may move a concept to a free code: its row stays the second, now with code 5.
    EXPECT_EQ(grabar(2, "5", "Cinco", "C"), 5);
    EXPECT_EQ(grabar(0, " 6 ", ""), 6);
    // Texts are stored without the blanks around them, and an empty one as a single blank, as
    // after Uno bis. The last line loses its final blank because sqlite() trims the whole output.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdConcepto || '|' || Texto || '|' || TextoCorto FROM CONCEPTOS "
                                    "ORDER BY ") + fila(u"CONCEPTOS")),
              QStringLiteral("1|Uno bis| \n5|Cinco|C\n6| |"));

    // A concept another seat changed since it was read is not written over.
    billing::VersionFila version = CatalogoConceptos::Version(5);
    // The tool writes through a connection of its own and so plays the other seat. It must run
    // after the version was read.
    sqlite(QStringLiteral("UPDATE CONCEPTOS SET TextoCorto = 'CI' WHERE IdConcepto = 5"));
    EXPECT_EQ(CatalogoConceptos::Grabar(QStringLiteral("5"), QStringLiteral("Mío"), {}, version).resultado,
              CatalogoConceptos::Resultado::Cambiado);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Texto || '|' || TextoCorto FROM CONCEPTOS WHERE IdConcepto = 5")),
              QStringLiteral("Cinco|CI"));
}

TEST_F(Conceptos, TheConceptOfACodeIsItsFirstRow)
{
    // The direct insert allows a code twice. The blank at the end is there to show that Texto
    // trims what it returns.
    concepto(4, "Primero ");
    concepto(4, "Segundo");
    EXPECT_EQ(CatalogoConceptos::Texto(4), QStringLiteral("Primero"));
    // A code without a concept gives an empty text and no error.
    EXPECT_EQ(CatalogoConceptos::Texto(5), QString());
    honorario(1, 4);
    // Only the first row of the code goes, the same one that Texto answers with, so the second
    // takes its place.
    CatalogoConceptos::Eliminar(4);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Texto FROM CONCEPTOS")), QStringLiteral("Segundo"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdConcepto FROM HONORARIOS")), QStringLiteral("4")) << "fees keep the code";
}

TEST_F(Conceptos, FeesAreKeyedByTheirCounter)
{
    concepto(3, "Nóminas");
    honorario(1, 3);
    honorario(1, 3);
    honorario(2, 3);
    const auto lista = HonorariosCliente::Leer(1);
    ASSERT_EQ(lista.size(), 2u);
    // The two fees are equal in client, concept, period and amount; the counter alone tells them
    // apart.
    EXPECT_NE(lista[0].honorario.id, lista[1].honorario.id);
    EXPECT_EQ(lista[1].textoConcepto, QStringLiteral("Nóminas"));

    // Both versions are read while both fees exist. The second is kept for the fee deleted further
    // on.
    billing::VersionFila version = HonorariosCliente::Version(lista[1].honorario.id);
    billing::VersionFila ida = HonorariosCliente::Version(lista[0].honorario.id);
    billing::Honorario h = lista[1].honorario;
    // In ten-thousandths: 125000 units are 12.5, as the table shows below.
    h.importe = db::Money::fromUnits(125000);
    h.devengo = QStringLiteral("T");
    EXPECT_EQ(HonorariosCliente::Grabar(h, version), billing::EstadoGrabacion::Grabada);
    EXPECT_EQ(version.Clave().toInteger(), h.id);
    // Deleting by the counter takes just this one of the two fees that began as equals.
    HonorariosCliente::Eliminar(lista[0].honorario.id);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdCliente || '|' || Devengo || '|' || Importe FROM HONORARIOS "
                                    "ORDER BY ") + fila(u"HONORARIOS")),
              QStringLiteral("1|T|12.5\n2|M|10"));
    // h carries the number of the fee that still exists, but ida belongs to the deleted one, and
    // the version decides: nothing is written to either.
    EXPECT_EQ(HonorariosCliente::Grabar(h, ida), billing::EstadoGrabacion::Eliminada) << "a fee gone is not written";
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM HONORARIOS")), QStringLiteral("2"));
}

TEST(LeerDetalleHonorario, RefusesWhatTheColumnsCannotHold)
{
    struct Caso {
        const char *concepto, *importe;
        bool unitario;
        const char *clave, *devengo;
        bool valido;
    };
    // Ten characters of key fit and eleven do not, but the key counts only for a fee per unit. The
    // amount may be empty, and 1000000000000000 is refused because a currency value ends near 922
    // billion thousands. The concept must fit sixteen bits, and the period may not be empty.
    const Caso casos[] = {
        {"7", "12,5", false, "", "M", true},
        {"7abc", "", false, "MUY LARGA DE VERDAD", "M", true}, // the key is dropped when not per unit
        {"7", "12,5", true, "ABCDEFGHIJ", "M", true},
        {"7", "12,5", true, "ABCDEFGHIJK", "M", false},
        {"40000", "1", false, "", "M", false},
        {"-32768", "1", false, "", "M", true},
        {"7", "abc", false, "", "M", false},
        {"7", "1000000000000000", false, "", "M", false},
        {"7", "1", false, "", "", false},
    };
    for (const Caso &c : casos) {
        billing::EntradaHonorario e;
        e.idCliente = 3;
        e.concepto = QString::fromUtf8(c.concepto);
        e.importe = QString::fromUtf8(c.importe);
        e.unitario = c.unitario;
        e.clave = QString::fromUtf8(c.clave);
        e.devengo = QString::fromUtf8(c.devengo);
        const billing::DetalleLeido d = billing::LeerDetalleHonorario(e);
        // A fee and an error text exclude each other: exactly one of them must come back in each
        // case.
        EXPECT_EQ(d.honorario.has_value(), c.valido) << c.concepto << " " << c.importe << " " << c.clave;
        EXPECT_EQ(d.error.isEmpty(), c.valido) << c.concepto << " " << c.importe;
        // For a fee not per unit the key must come back empty, even where one was typed in.
        if (d.honorario && !c.unitario)
            EXPECT_EQ(d.honorario->clave, QString());
    }
}

} // namespace
