/*
 * Builds the list rows from file names and two databases. LeerDocumentos picks the invoice or the
 * payroll reader; each turns year and month into a file pattern, cuts the fields out of the
 * matching names by fixed positions, and looks up the person by the code at the start. The row's
 * fields are then joined into a search key, and rows whose key lacks the search text are dropped.
 * Pattern and positions describe the same name layout, so they must change together.
 */
#include "mailer/filadocumento.h"

#include "mailer/arranquecorvessa.h"
#include "mailer/valorescorvessa.h"
#include "platform/fs/paths.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"

#include <QDir>
#include <QFileInfo>

namespace mailer {

namespace {

QString mesPatron(int mes)
{
    return mes >= 1 && mes <= 12 ? text::formatInteger(mes, u"00") : QStringLiteral("??");
}

// Whole kilobytes of a file and " KB".
QString kilobytes(const QString &ruta)
{
    // Whole division rounds down: 2047 bytes show as "1 KB" and 1000 bytes as "0 KB".
    return QString::number(QFileInfo(ruta).size() / 1024) + QStringLiteral(" KB");
}

// Whether the search text (trimmed, in capitals) is part of the row's search key.
bool pasaFiltro(const QString &busqueda, const QString &clave)
{
    // An empty or blank search lets the row through. The key has "#" around its fields, so a
    // search for "#00123" finds that code at the start of a field and not in the middle of a
    // longer number.
    const QString buscado = text::upper(text::trim(busqueda));
    return buscado.isEmpty() || text::upper(clave).contains(buscado);
}

// The files of `carpeta` (resolved without regard to case) that match `patron`.
QStringList ficheros(const QString &carpeta, const QString &patron, QString *ruta)
{
    *ruta = fs::resolvePath(carpeta);
    // A folder that does not exist means no documents, not an error; *ruta is set either way.
    if (!QFileInfo(*ruta).isDir())
        return {};
    return fs::findFiles(*ruta, patron, false);
}

// The address of a client: its first preferred e-mail contact, else its last one.
QString direccionCliente(qint64 cliente)
{
    // The rowid order is what gives "first" and "last" a meaning, since SQL promises no order
    // without it.
    const db::RecordSet contactos = Valores.BDOrigen.query(
        QStringLiteral("SELECT Numero, Prioridad FROM CLITELEFONOS WHERE IdEmpresa = ? AND Tipo = 'E' "
                       "ORDER BY ")
            + Valores.BDOrigen.rowid(QStringLiteral("CLITELEFONOS")),
        {cliente});
    QString direccion;
    // Each contact replaces the one before until one has a priority other than 0. Priorities 0, 1,
    // 0 give the second contact; 0, 0 also give the second, as the last; no contact gives an empty
    // address.
    for (const db::Row &c : contactos) {
        direccion = text::trim(c.text("Numero"));
        if (text::val(c.text("Prioridad")) != 0)
            break;
    }
    return direccion;
}

void leerFacturas(const FiltroDocumentos &filtro, std::vector<FilaDocumento> &filas)
{
    const QString anio = QString::number(filtro.anio);
    QString carpeta;
    const QStringList nombres = ficheros(Valores.CarpetaDocumentos + anio,
                                         QStringLiteral("??????_") + anio + mesPatron(filtro.mes)
                                             + QStringLiteral("??_*.pdf"),
                                         &carpeta);
    for (const QString &nombre : nombres) {
        // In "000123_20240131_000045_P.PDF" the client is at positions 0 to 5, the date at 7 to 14
        // and the number at 16 to 21. The leading zeros go in the conversion, so the client looked
        // up is 123.
        const qint64 codigo = qint64(text::val(nombre.left(6)));
        const db::RecordSet cliente = Valores.BDOrigen.query(
            QStringLiteral("SELECT IdCliente, nombre FROM CLIENTES WHERE IdCliente = ?"), {codigo});
        if (cliente.isEmpty())
            continue;
        const qint64 id = cliente.first().integer("IdCliente");
        const QString fecha = nombre.mid(7, 8);
        // "20240131" becomes "31/01/2024".
        const QString fechaTexto = fecha.mid(6, 2) + QLatin1Char('/') + fecha.mid(4, 2) + QLatin1Char('/') + fecha.left(4);
        const QString numero = nombre.mid(16, 6);
        FilaDocumento f;
        f.ruta = QDir(carpeta).filePath(nombre);
        f.destinatario = text::formatInteger(id, u"00000") + QLatin1Char(' ')
            + text::upper(cliente.first().text("nombre"));
        f.email = direccionCliente(id);
        f.periodo = fechaTexto;
        f.documento = numero;
        f.tamano = kilobytes(f.ruta);
        f.fecha = fecha;
        f.icono = IconoDe(nombre);
        // Holds the date twice, as "31/01/2024" and as "20240131", so either way of typing it
        // finds the row. The address is part of the key, which is why it is read before the filter
        // is applied.
        const QString clave = QLatin1Char('#') + text::formatInteger(codigo, u"00000") + QLatin1Char('#')
            + text::upper(cliente.first().text("nombre")) + QLatin1Char('#') + f.email + QLatin1Char('#')
            + fechaTexto + QLatin1Char('#') + numero + QLatin1Char('#') + f.tamano + QLatin1Char('#') + fecha;
        if (pasaFiltro(filtro.busqueda, clave))
            filas.push_back(std::move(f));
    }
}

QString palabraDeClase(const QString &clase)
{
    // An empty kind counts as 0 and ends in the default. Capitals matter here, and a letter
    // without a word gives an empty text, for which the caller shows the letter itself.
    switch (clase.isEmpty() ? 0 : clase.at(0).unicode()) {
    case 'M':
        return QStringLiteral("Mensualidad");
    case 'A':
        return QStringLiteral("Atrasos");
    case 'P':
        return QStringLiteral("Pagas");
    default:
        return {};
    }
}

void leerNominas(const FiltroDocumentos &filtro, std::vector<FilaDocumento> &filas)
{
    const QString yy = QString::number(filtro.anio).right(2);
    QString carpeta;
    const QStringList nombres = ficheros(Valores.CarpetaDocumentos + filtro.tipo,
                                         QStringLiteral("???????_") + yy + mesPatron(filtro.mes)
                                             + QStringLiteral("??_*.PDF"),
                                         &carpeta);
    // Fetched once for the run through the names; when it is empty no address is looked up and the
    // rows keep an empty one.
    const QString consultaEmail = ConsultaEmailAlternativo();
    for (const QString &nombre : nombres) {
        const qint64 codigo = qint64(text::val(nombre.left(7)));
        const db::RecordSet empleado = Valores.BDOrigen.query(
            QStringLiteral("SELECT codigo, nombre FROM campos_ex_tra WHERE codigo = ?"), {codigo});
        if (empleado.isEmpty())
            continue;
        const QString ruta = QDir(carpeta).filePath(nombre);
        // Positions 0 to 6 hold the employee, 8 to 11 year and month, 13 the kind and 15 to 23 the
        // tax id.
        const QString clase = nombre.mid(13, 1);
        const QString palabra = palabraDeClase(clase);
        const QString kb = kilobytes(ruta);
        // For kind M the key reads "#0000123#NAME#2401#M#Mensualidad#12 KB##", so both the letter
        // and its word can be searched; without a word that part is left out.
        const QString clave = QLatin1Char('#') + text::formatInteger(codigo, u"0000000") + QLatin1Char('#')
            + text::upper(empleado.first().text("nombre")) + QLatin1Char('#') + nombre.mid(8, 4) + QLatin1Char('#')
            + clase + QLatin1Char('#') + (palabra.isEmpty() ? QString() : palabra + QLatin1Char('#')) + kb
            + QStringLiteral("##");
        // The address is not in this key, so filtering first spares its query for the rows
        // dropped.
        if (!pasaFiltro(filtro.busqueda, clave))
            continue;
        FilaDocumento f;
        f.ruta = ruta;
        f.destinatario = text::formatInteger(empleado.first().integer("codigo"), u"0000000") + QLatin1Char(' ')
            + text::upper(empleado.first().text("nombre"));
        f.icono = IconoDe(nombre);
        if (!consultaEmail.isEmpty()) {
            const db::RecordSet email = Valores.BDAlternativa.query(consultaEmail, {nombre.mid(15, 9)});
            // Read by position, because the query text comes from elsewhere and its column name is
            // not fixed here.
            if (!email.isEmpty())
                f.email = email.first().text(0);
        }
        f.periodo = nombre.mid(8, 4);
        f.documento = palabra.isEmpty() ? clase : palabra;
        f.tamano = kb;
        filas.push_back(std::move(f));
    }
}

} // namespace

std::vector<FilaDocumento> LeerDocumentos(const FiltroDocumentos &filtro)
{
    std::vector<FilaDocumento> filas;
    // Both readers query BDOrigen for each file, so without a folder or an open source database
    // the list is simply empty.
    if (Valores.CarpetaDocumentos.isEmpty() || !Valores.BDOrigen.isOpen())
        return filas;
    if (filtro.tipo == kTipoFacturas)
        leerFacturas(filtro, filas);
    else
        leerNominas(filtro, filas);
    return filas;
}

int IconoDe(const QString &nombre)
{
    // The name is the one record of the sent state read here, so a document renamed by
    // MandarCorreos shows as sent when the list is read again.
    return nombre.endsWith(QLatin1String(".ENVIADO.PDF"), Qt::CaseInsensitive) ? kIconoEnviado : kIconoPendiente;
}

QString TextoDetalle(const QString &busqueda)
{
    // Trimmed and put in capitals as pasaFiltro does, so the heading shows the text really
    // compared, and blanks alone count as no filter.
    const QString b = text::trim(busqueda);
    if (b.isEmpty())
        return QStringLiteral("Documentos");
    return QStringLiteral("Documentos    Filtrado por: ") + text::upper(b);
}

QString TextoCuenta(int documentos) { return QStringLiteral("Nº de documentos:  ") + QString::number(documentos); }

} // namespace mailer
