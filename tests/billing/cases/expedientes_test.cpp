// The case-file record on a real SQLite file: the date rule, the numbering with its
// transaction against a second connection, a row deleted meanwhile, the list texts.
#include "billing/cases/expedientes.h"

#include "tests/billing/cases/baseexpedientes.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

using billing::BdPrincipal;
using billing::CampoFecha;
using billing::CamposExpediente;
using billing::Expediente;
using billing::Expedientes;
using billing::VentanaExpedientes;

const billing::VarianteExpedientes &cliente() { return billing::VarianteDe(VentanaExpedientes::Cliente); }

// Fills only the code and the description; the other fields keep their defaults, dates included.
CamposExpediente textos(const char *codigo, const char *descripcion)
{
    CamposExpediente c;
    c.codigo = QString::fromUtf8(codigo);
    c.descripcion = QString::fromUtf8(descripcion);
    return c;
}

// The case-file table alone is enough here, with the clock of the base fixture fixed on 10 March
// 2024. That date supplies both the default start date and the series 2024 that the numbers below
// belong to.
class RegistroExpedientes : public test::BaseExpedientes {
protected:
    RegistroExpedientes() : BaseExpedientes({"EXPEDIENTES"}) {}
};

// Each column treats a doubtful date in its own way. A start date that is empty or invalid becomes
// today, 10 March 2024, on insert but is stored empty on update. The end date accepts a four-digit
// entry on insert only, and the deadline never accepts one. A full valid date is stored as it is
// in all three.
TEST_F(RegistroExpedientes, DatesFollowTheRuleOfTheirColumn)
{
    // The shown date, the value, insert or update: what each column stores.
    const CampoFecha valida{QStringLiteral("15/03/2024"), QStringLiteral("150324")};
    const CampoFecha corta{QStringLiteral("15/03/2003"), QStringLiteral("1503")}; // a 4-digit entry shows a date
    const CampoFecha vacia{QStringLiteral(""), QStringLiteral("")};
    // Six digits, so the length is right and only the day is impossible: it separates the check of
    // the date from the check of the length.
    const CampoFecha invalida{QStringLiteral("31/02/2024"), QStringLiteral("310224")};
    using F = Expedientes::Fecha;
    const struct {
        F fecha;
        CampoFecha campo;
        bool insertar;
        QDate guardada;
    } casos[] = {
        {F::Inicio, valida, true, QDate(2024, 3, 15)},   {F::Inicio, vacia, true, QDate(2024, 3, 10)},
        {F::Inicio, invalida, true, QDate(2024, 3, 10)}, {F::Inicio, vacia, false, QDate()},
        {F::Inicio, invalida, false, QDate()},           {F::Inicio, corta, false, QDate(2003, 3, 15)},
        {F::Fin, corta, true, QDate(2003, 3, 15)},       {F::Fin, corta, false, QDate()},
        {F::Fin, valida, false, QDate(2024, 3, 15)},     {F::Fin, vacia, true, QDate()},
        {F::Tope, corta, true, QDate()},                 {F::Tope, corta, false, QDate()},
        {F::Tope, valida, true, QDate(2024, 3, 15)},     {F::Tope, invalida, false, QDate()},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Expedientes::FechaAGuardar(c.fecha, c.campo, c.insertar), c.guardada)
            << int(c.fecha) << ' ' << c.campo.valor.toStdString() << (c.insertar ? " insert" : " update");
}

TEST_F(RegistroExpedientes, ARowDeletedMeanwhileIsNotWrittenAgain)
{
    billing::VersionFila version = Expedientes::Nuevo();
    const auto e = Expedientes::Guardar(cliente(), version, 12, textos("A", "Uno")).expediente;
    ASSERT_TRUE(e);
    // The save above left `version` standing for the stored row, no longer for a new one. That is
    // why the next save with it reports Eliminada and does not insert the case file a second time.
    Expedientes::Eliminar(e->id);
    const auto g = Expedientes::Guardar(cliente(), version, 12, textos("B", "Dos"));
    EXPECT_EQ(g.estado, billing::EstadoGrabacion::Eliminada);
    EXPECT_FALSE(g.expediente);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM EXPEDIENTES")), QStringLiteral("0"));
}

TEST_F(RegistroExpedientes, AChangeOfAnotherSeatIsNotWrittenOverButItsOwnMarksAreNoChange)
{
    billing::VersionFila version = Expedientes::Nuevo();
    const auto e = Expedientes::Guardar(cliente(), version, 12, textos("A", "Uno")).expediente;
    ASSERT_TRUE(e);
    // The finished mark the task ticks store, and the billed mark, are no edit of the record.
    sqlite(QStringLiteral("UPDATE EXPEDIENTES SET SwAcabado = -1, SwFacturado = -1"));
    // The same `version` is used for all three saves. This one succeeds and brings it up to date
    // with "Dos", so the next refusal is caused by the foreign description alone.
    EXPECT_EQ(Expedientes::Guardar(cliente(), version, 12, textos("A", "Dos")).estado, billing::EstadoGrabacion::Grabada);
    sqlite(QStringLiteral("UPDATE EXPEDIENTES SET Descripcion = 'De otro'"));
    EXPECT_EQ(Expedientes::Guardar(cliente(), version, 12, textos("A", "Tres")).estado,
              billing::EstadoGrabacion::Cambiada);
    // The -1 set from outside is still there after the successful save of "Dos", so saving the
    // record does not write its old finished mark back.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion, SwAcabado FROM EXPEDIENTES")), QStringLiteral("De otro|-1"));
}

TEST_F(RegistroExpedientes, ASeriesAtTheColumnsLimitTakesNoFurtherNumber)
{
    // 32767 is the largest value of a 16-bit number, so the next one, 32768, does not fit. The row
    // belongs to client 1 and the save is for client 12: numbers run per series, not per client.
    BdPrincipal.execute(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Numero, Serie) VALUES (1, 32767, '2024')"));
    billing::VersionFila version = Expedientes::Nuevo();
    EXPECT_THROW(Expedientes::Guardar(cliente(), version, 12, CamposExpediente()), db::Error);
    // Still the one prepared row, so the failed save left no case file without a number behind.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM EXPEDIENTES")), QStringLiteral("1"));
}

TEST_F(RegistroExpedientes, TwoConnectionsSavingAtOnceNeverShareANumber)
{
    // Leaves the two connections of the threads as the only ones this test has open on the file.
    BdPrincipal.close();
    constexpr int kPorConexion = 40;
    const auto guardar = [this](int cliente) {
        // Each thread opens a connection of its own and hands it to Guardar, because the contest
        // to be tested is between connections. Taking the next number and inserting the row must
        // happen as one step, or both threads could read the same highest number.
        db::Database bd = db::Database::open(ruta);
        for (int i = 0; i < kPorConexion; ++i) {
            billing::VersionFila version = Expedientes::Nuevo();
            Expedientes::Guardar(billing::VarianteDe(VentanaExpedientes::Cliente), version, cliente, CamposExpediente(), bd);
        }
    };
    std::thread a(guardar, 1), b(guardar, 2);
    a.join();
    b.join();
    // The tool prints one row per line, so the split gives one entry per case file, 80 in all.
    const QStringList numeros = sqlite(QStringLiteral("SELECT Numero FROM EXPEDIENTES WHERE Serie = '2024' ORDER BY Numero"))
                                    .split(u'\n');
    ASSERT_EQ(numeros.size(), 2 * kPorConexion);
    // Being exactly 1 to 80 in order excludes both a number given twice and a gap.
    for (int i = 0; i < numeros.size(); ++i)
        EXPECT_EQ(numeros[i], QString::number(i + 1));
}

TEST_F(RegistroExpedientes, ListTexts)
{
    // Builds a record in memory and returns its three list texts: number with series, description,
    // and finished or not. No row is stored for it.
    const auto fila = [](std::optional<qint16> n, std::optional<QString> s, const char *d, bool acabado) {
        Expediente e;
        e.numero = n;
        e.serie = s;
        e.descripcion = QString::fromUtf8(d);
        e.swAcabado = acabado;
        return QStringList{Expedientes::TextoLista(e), Expedientes::DescripcionLista(e), Expedientes::Finalizado(e)};
    };
    EXPECT_EQ(fila(12, QStringLiteral("2024"), "IVA", true), (QStringList{"12/2024", "IVA", "SI"}));
    // Without a number the first text says so whatever the series is, and a description of blanks
    // counts as none.
    EXPECT_EQ(fila(std::nullopt, std::nullopt, "   ", false), (QStringList{"Sin numerar", "Sin determinar", "NO"}));
    // A number whose series is missing is shown with 0 in its place, 12/0.
    EXPECT_EQ(fila(12, std::nullopt, "", false), (QStringList{"12/0", "Sin determinar", "NO"}));
}

} // namespace
