/*
 * Lists the obligations of clients through one joined SELECT and stores them in CLIOBLIGACIONES.
 * Guardar checks its input first, then writes through GrabarSiSinCambios and translates the
 * outcome into a Resultado, for which Motivo has the user's text. As with the other saves, the
 * version must be taken before the row is shown.
 */
#include "billing/cases/obligacionescliente.h"

#include "billing/data/programvalues.h"
#include "platform/text/strings.h"

namespace billing {

namespace {

// deFila reads these columns by position, so their order here and the fields of ObligacionCliente
// must change together. The text ends in a blank because the callers append their WHERE directly.
const QString kSelect = QStringLiteral(
    "SELECT C.IdCliObligacion, C.IdCliente, CL.Nombre, C.IdObligacion, O.Descripcion, C.Devengo, D.Texto, C.Nota "
    "FROM ((CLIOBLIGACIONES AS C INNER JOIN CLIENTES AS CL ON CL.IdCliente = C.IdCliente) "
    "INNER JOIN OBLIGACIONES AS O ON O.IdObligacion = C.IdObligacion) "
    "INNER JOIN DEVENGOS AS D ON D.Clave = C.Devengo ");

ObligacionCliente deFila(const db::Row &f)
{
    return {f.integer(0), qint32(f.integer(1)), f.text(2), f.integer(3), f.text(4), f.text(5), f.text(6), f.text(7)};
}

} // namespace

// A note of 80 characters is stored as 59 plus the blank, 60 in all. Saving it again trims that
// blank first, so the result stays the same.
QString ObligacionesCliente::NotaGuardada(const QString &nota) { return text::trim(nota).left(59) + u' '; }

std::vector<ObligacionCliente> ObligacionesCliente::DeCliente(qint32 idCliente)
{
    std::vector<ObligacionCliente> r;
    // Should DEVENGOS hold a code twice, the join gives the obligation once for each; IdDevengo
    // then keeps the order of those rows fixed.
    for (const db::Row &f : BdPrincipal.query(kSelect + QStringLiteral("WHERE C.IdCliente = ? ORDER BY C.IdCliObligacion, D.IdDevengo"),
                                              {idCliente}))
        r.push_back(deFila(f));
    return r;
}

// Uses the same joins as the list, so nullopt can also mean that the row exists but its client,
// obligation or accrual code does not.
std::optional<ObligacionCliente> ObligacionesCliente::Leer(qint64 idCliObligacion)
{
    const db::RecordSet filas =
        BdPrincipal.query(kSelect + QStringLiteral("WHERE C.IdCliObligacion = ?"), {idCliObligacion});
    if (filas.isEmpty())
        return std::nullopt;
    return deFila(filas.first());
}

VersionFila ObligacionesCliente::Version(qint64 idCliObligacion)
{
    return VersionFila::Leer(BdPrincipal, QStringLiteral("CLIOBLIGACIONES"), QStringLiteral("IdCliObligacion"),
                             idCliObligacion);
}

VersionFila ObligacionesCliente::Nueva()
{
    return VersionFila::Nueva(QStringLiteral("CLIOBLIGACIONES"), QStringLiteral("IdCliObligacion"));
}

ObligacionesCliente::Guardado ObligacionesCliente::Guardar(VersionFila &version, const DatosObligacionCliente &d)
{
    // No choice and a chosen code of 0 are treated alike, so the dereferences further down are
    // reached only with a value present.
    const bool sinObligacion = !d.idObligacion || *d.idObligacion == 0;
    const QString devengo = text::trim(d.devengo);
    // Both gaps are looked at together, so the user hears of the two at once instead of one after
    // the other.
    if (sinObligacion || devengo.isEmpty())
        return {sinObligacion && devengo.isEmpty() ? Resultado::FaltanAmbos
                    : sinObligacion                ? Resultado::FaltaObligacion
                                                   : Resultado::FaltaDevengo};
    // 0 was turned away above, so 1 to 32767 get through. The check comes before the write because
    // the field is 64 bits wide and the column 16.
    if (*d.idObligacion < 0 || *d.idObligacion > 32767)
        return {Resultado::CodigoFueraDeRango};
    const QString nota = NotaGuardada(d.nota);
    // The callback runs only while the row is as the version read it; the parameters in both
    // statements are bound in the order of their marks.
    switch (GrabarSiSinCambios(BdPrincipal, version, [&]() -> db::Value {
        if (version.EsNueva()) {
            BdPrincipal.execute(QStringLiteral("INSERT INTO CLIOBLIGACIONES (IdObligacion, IdCliente, Devengo, Nota) "
                                               "VALUES (?, ?, ?, ?)"),
                                {*d.idObligacion, d.idCliente, devengo, nota});
            // The new key goes back through the version, and the Guardada result below takes it
            // from there.
            return BdPrincipal.lastInsertId();
        }
        BdPrincipal.execute(QStringLiteral("UPDATE CLIOBLIGACIONES SET IdObligacion = ?, IdCliente = ?, Devengo = ?, "
                                           "Nota = ? WHERE IdCliObligacion = ?"),
                            {*d.idObligacion, d.idCliente, devengo, nota, version.Clave()});
        return version.Clave();
    })) {
    case EstadoGrabacion::Grabada: return {Resultado::Guardada, version.Clave().toInteger()};
    case EstadoGrabacion::Cambiada: return {Resultado::Cambiada};
    // Leaves the switch for the NoExiste at the end, which also gives the function a return on
    // every path.
    case EstadoGrabacion::Eliminada: break;
    }
    return {Resultado::NoExiste};
}

QString ObligacionesCliente::Motivo(Resultado resultado, const DatosObligacionCliente &d)
{
    switch (resultado) {
    case Resultado::FaltaObligacion: return QStringLiteral("Seleccione la obligación antes de grabar.");
    case Resultado::FaltaDevengo: return QStringLiteral("Seleccione el vencimiento antes de grabar.");
    case Resultado::FaltanAmbos: return QStringLiteral("Seleccione la obligación y el vencimiento antes de grabar.");
    case Resultado::CodigoFueraDeRango:
        return QStringLiteral("El código de obligación %1 es mayor que 32767: no puede asignarse a un cliente.")
            .arg(d.idObligacion.value_or(0));
    case Resultado::NoExiste: return QStringLiteral("El registro seleccionado no existe");
    case Resultado::Cambiada: return TextoRegistroCambiado();
    // A successful save has nothing to explain: it ends in the empty text below.
    case Resultado::Guardada: break;
    }
    return {};
}

void ObligacionesCliente::Eliminar(qint64 idCliObligacion)
{
    BdPrincipal.execute(QStringLiteral("DELETE FROM CLIOBLIGACIONES WHERE IdCliObligacion = ?"), {idCliObligacion});
}

} // namespace billing
