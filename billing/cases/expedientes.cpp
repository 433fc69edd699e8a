/*
 * Converts EXPEDIENTES rows to Expediente values and writes the fields of the detail back. A save
 * first settles its dates through FechaAGuardar, then opens a transaction and lets
 * GrabarSiSinCambios run the insert or update, whose callback returns the row's key. The version
 * decides between the two, so it has to be taken before the values shown to the user are read. The
 * stored row is read back through DeFila before the commit. DeFila and SiguienteNumero also serve
 * the templates, so a change to either reaches them too.
 */
#include "billing/cases/expedientes.h"

#include "billing/data/programlog.h"
#include "billing/data/programvalues.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"

namespace billing {

namespace {

// When a date field is stored (the rule table of the header).
enum class SeisCaracteres { Nunca, AlActualizar, Siempre };
// `seis` tells in which saves the raw value must have at least six characters; `hoyAlInsertar`
// gives today to an insert that has no date to store.
struct ReglaFecha {
    SeisCaracteres seis;
    bool hoyAlInsertar;
};
// Indexed by int(Fecha), so the rows must stay in the order of that enum, and a new enumerator
// needs its row at the same position.
constexpr ReglaFecha kReglas[] = {
    /* Inicio */ {SeisCaracteres::Nunca, true},
    /* Fin */ {SeisCaracteres::AlActualizar, false},
    /* Tope */ {SeisCaracteres::Siempre, false},
};

// A missing number and a stored 0 give the same "0"; TextoLista builds on that.
QString parte(const std::optional<qint16> &numero)
{
    return numero ? QString::number(*numero) : QStringLiteral("0");
}

// An invalid date becomes an empty value, which stores Null in the column.
db::Value fecha(const QDate &d) { return d.isValid() ? db::Value(d) : db::Value(); }

} // namespace

QString Expedientes::Nombre(const Expediente &e)
{
    // An empty series counts as missing, so number 12 gives "12/0" for "" as well as for Null.
    const QString serie = e.serie && !e.serie->isEmpty() ? *e.serie : QStringLiteral("0");
    return parte(e.numero) + u'/' + serie;
}

QString Expedientes::TextoLista(const Expediente &e)
{
    // The finished name is compared, so a stored number 0 with series "0" is unnumbered as well,
    // while a missing number in series 2024 still shows as "0/2024".
    const QString nombre = Nombre(e);
    return nombre == QLatin1String("0/0") ? QStringLiteral("Sin numerar") : nombre;
}

QString Expedientes::DescripcionLista(const Expediente &e)
{
    // Trimming serves the test only; a description with text in it is returned with its outer
    // blanks.
    return text::trim(e.descripcion).isEmpty() ? QStringLiteral("Sin determinar") : e.descripcion;
}

QString Expedientes::Finalizado(const Expediente &e)
{
    return e.swAcabado ? QStringLiteral("SI") : QStringLiteral("NO");
}

Expediente Expedientes::DeFila(const db::Row &f)
{
    Expediente e;
    e.id = f.integer("Id");
    e.idCliente = qint32(f.integer("IdCliente"));
    e.codigo = f.text("Codigo");
    e.descripcion = f.text("Descripcion");
    e.fechaInicio = f.date("FechaInicio");
    e.fechaFinPrevista = f.date("FechaFinPrevista");
    e.fechaFin = f.date("FechaFin");
    e.fechaTope = f.date("FechaTope");
    e.swAcabado = f.logical("SwAcabado");
    e.swFacturado = f.logical("SwFacturado");
    // Null has to be told apart here, because a plain read into the field would turn a missing
    // number into a present one.
    if (!f.isNull("Numero"))
        e.numero = qint16(f.integer("Numero"));
    if (!f.isNull("Serie"))
        e.serie = f.text("Serie");
    return e;
}

std::vector<Expediente> Expedientes::DeCliente(qint32 idCliente)
{
    std::vector<Expediente> r;
    for (const db::Row &f : BdPrincipal.query(QStringLiteral("SELECT * FROM EXPEDIENTES WHERE IdCliente = ? ORDER BY Id"),
                                              {idCliente}))
        r.push_back(DeFila(f));
    return r;
}

int Expedientes::Contar(qint32 idCliente)
{
    return int(BdPrincipal.scalar(QStringLiteral("SELECT COUNT(*) FROM EXPEDIENTES WHERE IdCliente = ?"), {idCliente})
                   .toInteger());
}

std::optional<Expediente> Expedientes::Leer(qint64 id)
{
    const db::RecordSet filas = BdPrincipal.query(QStringLiteral("SELECT * FROM EXPEDIENTES WHERE Id = ?"), {id});
    if (filas.isEmpty())
        return std::nullopt;
    return DeFila(filas.first());
}

// Example: the field shows a proper date but its value has 4 characters. Fin stores the date on an
// insert, where six characters are not asked for, and Null on an update. Tope stores Null in both,
// and Inicio stores the date in both.
QDate Expedientes::FechaAGuardar(Fecha cual, const CampoFecha &campo, bool insertar)
{
    const ReglaFecha &regla = kReglas[int(cual)];
    const std::optional<QDate> mostrada = text::toDate(text::trim(campo.mostrada));
    // The test is a minimum: longer values pass as well, and outer blanks do not count.
    const bool seis = text::trim(campo.valor).size() >= 6;
    const bool exigeSeis = regla.seis == SeisCaracteres::Siempre
        || (regla.seis == SeisCaracteres::AlActualizar && !insertar);
    if (mostrada && mostrada->isValid() && (seis || !exigeSeis))
        return *mostrada;
    return insertar && regla.hoyAlInsertar ? ui::today() : QDate();
}

qint16 Expedientes::SiguienteNumero(db::Database &bd, const QString &serie)
{
    const qint64 maximo =
        bd.scalar(QStringLiteral("SELECT MAX(Numero) FROM EXPEDIENTES WHERE Serie = ?"), {serie}).toInteger();
    // Checked before the narrowing to 16 bits: a maximum of 32766 still gives 32767, the last
    // number qint16 holds, while 32767 would not fit once 1 is added.
    if (maximo >= 32767)
        throw db::Error(db::Error::Overflow,
                        QStringLiteral("La serie %1 no admite más números de expediente").arg(serie));
    return qint16(maximo + 1);
}

namespace {
// Numero and Serie are left out because an update does not write them. FechaTope is in the list
// for every variant, including one whose save leaves that column alone.
const QStringList kColumnasGuardadas{QStringLiteral("IdCliente"),   QStringLiteral("Codigo"),
                                     QStringLiteral("Descripcion"), QStringLiteral("FechaInicio"),
                                     QStringLiteral("FechaFin"),    QStringLiteral("FechaTope")};
} // namespace

// Takes the database so that a version can be read from the same one that Guardar will write to.
VersionFila Expedientes::Version(qint64 id, db::Database &bd)
{
    return VersionFila::Leer(bd, QStringLiteral("EXPEDIENTES"), QStringLiteral("Id"), id, kColumnasGuardadas);
}

VersionFila Expedientes::Version(qint64 id) { return Version(id, BdPrincipal); }

VersionFila Expedientes::Nuevo()
{
    return VersionFila::Nueva(QStringLiteral("EXPEDIENTES"), QStringLiteral("Id"), kColumnasGuardadas);
}

Expedientes::Guardado Expedientes::Guardar(const VarianteExpedientes &variante, VersionFila &version, qint32 idCliente,
                                           const CamposExpediente &campos)
{
    return Guardar(variante, version, idCliente, campos, BdPrincipal);
}

Expedientes::Guardado Expedientes::Guardar(const VarianteExpedientes &variante, VersionFila &version, qint32 idCliente,
                                           const CamposExpediente &campos, db::Database &bd)
{
    // Written before the transaction opens, so a save that ends as Cambiada or Eliminada has
    // logged this line too.
    EscribirLog(QString::fromUtf8(variante.primeraLineaLog));
    // Taken once, before the write, because after a successful save the version holds the stored
    // row and no longer describes a new one.
    const bool insertar = version.EsNueva();
    const QString codigo = text::trim(campos.codigo);
    const QString descripcion = text::trim(campos.descripcion);
    const QDate inicio = FechaAGuardar(Fecha::Inicio, campos.inicio, insertar);
    const QDate fin = FechaAGuardar(Fecha::Fin, campos.fin, insertar);
    const QDate tope = FechaAGuardar(Fecha::Tope, campos.tope, insertar);

    // Opened ahead of the version check and the numbering, and held until the row is read back.
    // The early return below and any exception leave without the commit, so nothing of the save
    // remains.
    db::Transaction t(bd);
    // The callback returns the key of the row written; version.Clave() gives that key after the
    // save, also for an insert.
    const EstadoGrabacion estado = GrabarSiSinCambios(bd, version, [&]() -> db::Value {
        if (!insertar) {
            QString sql = QStringLiteral("UPDATE EXPEDIENTES SET IdCliente = ?, Codigo = ?, Descripcion = ?, "
                                         "FechaInicio = ?, FechaFin = ?");
            db::Params p{idCliente, codigo, descripcion, fecha(inicio), fecha(fin)};
            // The text and the parameters grow together: the marks are bound by position, so
            // FechaTope must be added before the key of the WHERE. Without it in the variant, the
            // stored deadline stays as it is.
            if (variante.fechaTope) {
                sql += QStringLiteral(", FechaTope = ?");
                p.push_back(fecha(tope));
            }
            sql += QStringLiteral(" WHERE Id = ?");
            p.push_back(version.Clave());
            bd.execute(sql, p);
            return version.Clave();
        }
        EscribirLog(QStringLiteral("SELECT * FROM Expedientes"));
        QStringList columnas{QStringLiteral("IdCliente"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                             QStringLiteral("FechaInicio"), QStringLiteral("FechaFin")};
        db::Params p{idCliente, codigo, descripcion, fecha(inicio), fecha(fin)};
        // The number is asked for inside the open transaction, so no other save can take it
        // between the MAX and the INSERT.
        if (variante.numerar) {
            const QString serie = QString::number(ui::today().year());
            columnas << QStringLiteral("Numero") << QStringLiteral("Serie");
            p.push_back(SiguienteNumero(bd, serie));
            p.push_back(serie);
        }
        if (variante.fechaTope) {
            columnas << QStringLiteral("FechaTope");
            p.push_back(fecha(tope));
        }
        // One mark for each column: five at least, eight when the variant has both numbering and
        // the deadline. Each column added above therefore needs its value in p, in the same order.
        const QString marcas = QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        bd.execute(QStringLiteral("INSERT INTO EXPEDIENTES (%1) VALUES (%2)")
                       .arg(columnas.join(QStringLiteral(", ")), marcas),
                   p);
        // Read right after the INSERT, before another insert on this connection can replace it.
        // The log line follows inside the transaction, so a failure to write it undoes the insert.
        const qint64 id = bd.lastInsertId();
        EscribirLog(QStringLiteral("Fecha inicio: ") + text::formatDate(inicio, text::kShortDate));
        return id;
    });
    if (estado != EstadoGrabacion::Grabada)
        return {estado, std::nullopt};
    // Read before the commit, so the caller gets the row as this save left it, including the
    // number and series given on insert.
    const db::RecordSet filas = bd.query(QStringLiteral("SELECT * FROM EXPEDIENTES WHERE Id = ?"), {version.Clave()});
    t.commit();
    return {estado, DeFila(filas.first())};
}

void Expedientes::Eliminar(qint64 id)
{
    BdPrincipal.execute(QStringLiteral("DELETE FROM EXPEDIENTES WHERE Id = ?"), {id});
}

} // namespace billing
