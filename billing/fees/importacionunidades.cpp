/*
 * Parses a text of unit counts and loads it into UNIDADES. The bytes from LeerFichero go to
 * Importar, which has Analizar decode, split and check all lines before the transaction opens, and
 * then replaces rows line by line. Refused lines and a database error travel in the same
 * ResultadoImportacion, which Informe and Detalle turn into texts for the user.
 */
#include "billing/fees/importacionunidades.h"

#include "billing/data/claveunidades.h"
#include "billing/data/programvalues.h"
#include "billing/fees/unidadesfacturacion.h"
#include "platform/text/codepage.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <limits>

namespace billing {

namespace {

using U = UnidadesFacturacion;

// Why a line is not imported.
std::optional<QString> motivo(const LineaUnidades &l, bool unidadesValidas)
{
    // Only the first reason that applies is reported. Units come first, so a header line with a
    // word in the fourth field is reported for its units, whatever its other fields hold.
    if (!unidadesValidas)
        return QStringLiteral("unidades no válidas");
    // text::val reads just the leading number, so "12,13" would pass as 12; the comma test refuses
    // such a pair of codes.
    if (!(text::val(l.enlace) > 0) || l.enlace.contains(u',') || l.enlace.size() > U::kLargoEnlace)
        return QStringLiteral("código de enlace no válido");
    if (l.periodo.size() != U::kLargoPeriodo || !(text::val(l.periodo) > 0))
        return QStringLiteral("periodo no válido");
    if (l.clave.size() > U::kLargoClave)
        return QStringLiteral("clave demasiado larga");
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> ImportacionUnidades::LeerFichero(const QString &ruta)
{
    if (!QFileInfo(ruta).isFile())
        return std::nullopt;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives an empty array, which differs from the nullopt of a file that cannot be
    // opened.
    return f.readAll();
}

std::optional<double> ImportacionUnidades::LeerUnidades(const QString &campo)
{
    static const QRegularExpression numero(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    const QString t = text::trim(campo);
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QString(t).replace(u',', u'.').toDouble(&ok);
    // "0" and "0,0" fit the pattern and are refused here, as is a number beyond the float range,
    // although the result is a double.
    if (!ok || !(v > 0) || v > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return v;
}

std::vector<LineaUnidades> ImportacionUnidades::Analizar(const QByteArray &contenido,
                                                         std::vector<LineaDescartada> &descartadas)
{
    // Empty content splits into one empty text, which the next step removes, so an empty file has
    // no lines. An empty line in the middle stays and is discarded for missing fields.
    QStringList lineas = text::decode(contenido, text::CodePage::Windows1252).split(u'\n');
    // The end of the last line is no line of its own.
    if (!lineas.isEmpty() && lineas.back().isEmpty())
        lineas.removeLast();
    std::vector<LineaUnidades> validas;
    for (int i = 0; i < lineas.size(); ++i) {
        QString linea = lineas[i];
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        // Counted from the position in the file, so discarded lines do not shift the numbers of
        // later ones.
        const int numero = i + 1;
        const QStringList campos = linea.split(u';');
        if (campos.size() < 4) {
            descartadas.push_back({numero, QStringLiteral("faltan campos")});
            continue;
        }
        // The key is kept in its comparable form, which is also what gets stored. The units stay 0
        // until the line has passed motivo.
        LineaUnidades l{numero, ClaveUnidades::Comparable(campos[0]), text::trim(campos[1]), text::trim(campos[2]), 0};
        const std::optional<double> unidades = LeerUnidades(campos[3]);
        if (const auto por = motivo(l, unidades.has_value())) {
            descartadas.push_back({numero, *por});
            continue;
        }
        l.unidades = *unidades;
        validas.push_back(l);
    }
    return validas;
}

ResultadoImportacion ImportacionUnidades::Importar(const QByteArray &contenido)
{
    ResultadoImportacion r;
    const std::vector<LineaUnidades> lineas = Analizar(contenido, r.descartadas);
    db::Transaction t(BdPrincipal);
    // The line being worked on, declared outside the try block so that the handler can report it;
    // 0 stands for no particular line.
    int linea = 0;
    try {
        for (const LineaUnidades &l : lineas) {
            linea = l.linea;
            // The rows of the same key, as keys compare, period and link code are replaced.
            const db::RecordSet anteriores = BdPrincipal.query(
                QStringLiteral("SELECT ID, CLAVE FROM UNIDADES WHERE PERIODOYYYYMM = ? COLLATE ES AND "
                               "EMPRESAZVK = ? COLLATE ES"),
                {l.periodo, l.enlace});
            // The key is compared here and not in the statement, so that stored keys written
            // differently but equal under ClaveUnidades::Iguales are replaced too.
            for (const db::Row &f : anteriores)
                if (ClaveUnidades::Iguales(f.text(1), l.clave))
                    BdPrincipal.execute(QStringLiteral("DELETE FROM UNIDADES WHERE ID = ?"), {f.integer(0)});
            BdPrincipal.execute(QStringLiteral("INSERT INTO UNIDADES (CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES) "
                                               "VALUES (?, ?, ?, ?)"),
                                {l.clave, l.periodo, l.enlace, l.unidades});
        }
        // A failure in the commit concerns the whole file and must not be blamed on the last line.
        linea = 0;
        t.commit();
    } catch (const db::Error &e) {
        // importadas keeps its 0, while the lines already discarded by Analizar are returned along
        // with the error.
        t.rollback();
        r.lineaError = linea;
        r.error = e.message();
        return r;
    }
    r.importadas = int(lineas.size());
    return r;
}

QString ImportacionUnidades::Informe(const ResultadoImportacion &r)
{
    // An error replaces the counts altogether. The place is named only for a line above 0, so a
    // failed commit shows the message alone.
    if (!r.error.isEmpty()) {
        const QString donde = r.lineaError > 0 ? QStringLiteral(" (línea %1 del fichero)").arg(r.lineaError) : QString();
        return QStringLiteral("No se ha importado nada: error de la base de datos") + donde + QStringLiteral(".\n")
            + r.error;
    }
    return QStringLiteral("Proceso concluido\nLíneas importadas: %1\nLíneas descartadas: %2")
        .arg(r.importadas)
        .arg(r.descartadas.size());
}

QString ImportacionUnidades::Detalle(const ResultadoImportacion &r)
{
    QStringList lineas;
    for (const LineaDescartada &d : r.descartadas)
        lineas << QStringLiteral("Línea %1: %2").arg(d.linea).arg(d.motivo);
    return lineas.join(u'\n');
}

} // namespace billing
