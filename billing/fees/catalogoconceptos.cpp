/*
 * Keeps the billing concepts of CONCEPTOS: lists them with a used mark, reads, saves and deletes
 * them. A code may occur in several rows, so reading, updating and deleting share one subquery
 * that picks the code's first row. A save parses the typed code, rejects one already taken and
 * then writes through the version check; its database work runs in one transaction that is
 * committed only on success.
 */
#include "billing/fees/catalogoconceptos.h"

#include "billing/data/conversiones.h"
#include "billing/data/programvalues.h"
#include "platform/text/strings.h"

#include <QRegularExpression>

namespace billing {

namespace {

// The row number of CONCEPTOS, and the row of the first concept of a code.
QString fila() { return BdPrincipal.rowid(QStringLiteral("CONCEPTOS")); }
// Leaves one placeholder open, so each statement that uses it must bind the code at that place;
// for a code nobody has it yields NULL, which matches no row.
QString primeraFila()
{
    return QStringLiteral("(SELECT %1 FROM CONCEPTOS WHERE IdConcepto = ? ORDER BY %1 LIMIT 1)").arg(fila());
}

bool existe(qint32 codigo)
{
    return !BdPrincipal.scalar(QStringLiteral("SELECT 1 FROM CONCEPTOS WHERE IdConcepto = ? LIMIT 1"), {codigo})
                .isNull();
}

} // namespace

std::vector<ConceptoEnLista> CatalogoConceptos::Lista()
{
    // Fees are grouped by code before the join, so a concept with 20 fees still gives one row; n
    // is NULL when there are none.
    const db::RecordSet rs = BdPrincipal.query(QStringLiteral(
        "SELECT c.IdConcepto, c.Texto, u.n FROM CONCEPTOS c "
        "LEFT JOIN (SELECT IdConcepto, COUNT(*) AS n FROM HONORARIOS GROUP BY IdConcepto) u "
        "ON u.IdConcepto = c.IdConcepto ORDER BY c.") + fila());
    std::vector<ConceptoEnLista> lista;
    lista.reserve(size_t(rs.size()));
    for (const db::Row &f : rs)
        lista.push_back({qint32(f.integer(0)), f.text(1), !f.isNull(2)});
    return lista;
}

qint32 CatalogoConceptos::SiguienteCodigo()
{
    const db::Value v = BdPrincipal.scalar(QStringLiteral("SELECT MAX(IdConcepto) FROM CONCEPTOS"));
    return qint32(v.isNull() ? 0 : v.toInteger()) + 1;
}

std::optional<Concepto> CatalogoConceptos::Leer(qint32 codigo)
{
    const db::RecordSet rs = BdPrincipal.query(
        QStringLiteral("SELECT IdConcepto, Texto, TextoCorto FROM CONCEPTOS WHERE ") + fila() + QStringLiteral(" = ")
            + primeraFila(),
        {codigo});
    if (rs.isEmpty())
        return std::nullopt;
    const db::Row &f = rs.first();
    return Concepto{qint32(f.integer(0)), f.text(1), f.text(2)};
}

QString CatalogoConceptos::Texto(qint32 codigo)
{
    const auto c = Leer(codigo);
    return c ? text::trim(c->texto) : QString();
}

std::optional<qint16> CatalogoConceptos::LeerCodigo(const QString &texto)
{
    // Six characters are enough for the longest value in range, "-32768".
    const QString t = text::trim(texto).left(6);
    if (t.isEmpty())
        return qint16(0);
    static const QRegularExpression entero(QStringLiteral("^[-+]?[0-9]+$"));
    if (!entero.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    // toInt reads 40000 without trouble, so this range test is what keeps it from wrapping in the
    // cast to qint16.
    if (!ok || n < -32768 || n > 32767)
        return std::nullopt;
    return qint16(n);
}

VersionFila CatalogoConceptos::Version(qint32 codigo)
{
    return VersionFila::Leer(BdPrincipal, QStringLiteral("CONCEPTOS"), QStringLiteral("IdConcepto"), codigo);
}

VersionFila CatalogoConceptos::Nuevo() { return VersionFila::Nueva(QStringLiteral("CONCEPTOS"), QStringLiteral("IdConcepto")); }

CatalogoConceptos::Grabacion CatalogoConceptos::Grabar(const QString &codigo, const QString &texto,
                                                       const QString &textoCorto, VersionFila &version)
{
    const auto nuevo = LeerCodigo(codigo);
    if (!nuevo)
        return {Resultado::Rechazado};
    const bool alta = version.EsNueva();
    const qint64 actual = alta ? 0 : version.Clave().toInteger();
    db::Transaction t(BdPrincipal);
    // Keeping the code skips the check, as the concept would find itself; changing 5 to 7 is
    // refused if any row already has 7.
    if ((alta || *nuevo != actual) && existe(*nuevo))
        return {Resultado::Rechazado};
    const EstadoGrabacion estado = GrabarSiSinCambios(BdPrincipal, version, [&] {
        if (alta)
            BdPrincipal.execute(QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto, TextoCorto) VALUES (?, ?, ?)"),
                                {*nuevo, BlancoSiVacio(texto), BlancoSiVacio(textoCorto)});
        else
            BdPrincipal.execute(QStringLiteral("UPDATE CONCEPTOS SET IdConcepto = ?, Texto = ?, TextoCorto = ? "
                                               "WHERE ")
                                    + fila() + QStringLiteral(" = ") + primeraFila(),
                                {*nuevo, BlancoSiVacio(texto), BlancoSiVacio(textoCorto), actual});
        // The new code is handed back as the key, so after a change from 5 to 7 the version
        // follows 7.
        return db::Value(*nuevo);
    });
    if (estado == EstadoGrabacion::Cambiada)
        return {Resultado::Cambiado};
    if (estado == EstadoGrabacion::Eliminada)
        return {Resultado::Rechazado};
    t.commit();
    return {Resultado::Grabado, *nuevo};
}

void CatalogoConceptos::Eliminar(qint32 codigo)
{
    BdPrincipal.execute(QStringLiteral("DELETE FROM CONCEPTOS WHERE ") + fila() + QStringLiteral(" = ") + primeraFila(),
                        {codigo});
}

} // namespace billing
