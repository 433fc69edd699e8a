/*
 * Reads the bytes of the version list into entries. Leer decodes them as Windows-1252, splits them
 * into lines, checks the first against kCabecera and cuts the fields of each further line out by
 * its markers. A wrong header gives a list without entries; a line that lacks a marker or has an
 * unfit name is left out with a message in descartadas_, and reading goes on.
 */
#include "updater/listaversiones.h"

#include "platform/fs/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/strings.h"

namespace updater {

const QString ListaVersiones::kCabecera = QStringLiteral("ZEVKORA, UPDATE VERSION 6");

namespace {

bool nombrePlano(const QString &nombre)
{
    if (!fs::isPlainFileName(nombre))
        return false;
    for (const QChar c : nombre)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

// The size group: decimal digits after any leading blanks, up to the first other character;
// a sign is no digit, so "-000000001" is 0.
qint64 leerTamano(const QString &grupo)
{
    qsizetype i = 0;
    while (i < grupo.size() && grupo[i] == QLatin1Char(' '))
        ++i;
    qint64 n = 0;
    // The caller passes at most ten characters, so n stays at or below 9999999999 and cannot
    // overflow.
    for (; i < grupo.size() && grupo[i] >= QLatin1Char('0') && grupo[i] <= QLatin1Char('9'); ++i)
        n = n * 10 + (grupo[i].unicode() - '0');
    return n;
}

// The lines of the text: CR LF ends a line, and so does a lone CR.
QStringList lineas(const QString &texto)
{
    // A lone LF ends nothing and stays in its line. A CR at the very end adds no empty line after
    // it.
    QStringList out;
    qsizetype desde = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] != QLatin1Char('\r'))
            continue;
        out << texto.mid(desde, i - desde);
        if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n'))
            ++i;
        desde = i + 1;
    }
    if (desde < texto.size())
        out << texto.mid(desde);
    return out;
}

} // namespace

ListaVersiones ListaVersiones::Leer(const QByteArray &datos)
{
    ListaVersiones lista;
    const QStringList todas = lineas(text::decode(datos, text::CodePage::Windows1252));
    if (todas.isEmpty() || todas.first() != kCabecera)
        return lista;
    lista.cabeceraValida_ = true;
    for (qsizetype n = 1; n < todas.size(); ++n) {
        const QString &linea = todas[n];
        // Lines this short are passed over silently, without a message in descartadas_.
        if (text::trim(linea).size() <= kLargoMinimo)
            continue;
        const qsizetype asterisco = linea.indexOf(QLatin1Char('*'));
        const qsizetype menor = linea.indexOf(QLatin1Char('<'));
        const qsizetype barra = linea.indexOf(QLatin1Char('|'));
        const qsizetype comillas = linea.indexOf(QLatin1Char('"'));
        QString falta;
        for (const auto &[posicion, marca] : {std::pair{asterisco, "*"}, std::pair{menor, "<"}, std::pair{barra, "|"},
                                              std::pair{comillas, "\""}})
            if (posicion < 0)
                falta += QString::fromLatin1(marca);
        if (!falta.isEmpty()) {
            // n is 0 for the header, hence n + 1 for a count from 1. falta and linea go in through
            // one arg call, so a "%1" inside them is not taken for a place to fill.
            lista.descartadas_ << QStringLiteral("Línea %1 de versiones descartada, le falta \"%2\": %3")
                                      .arg(n + 1)
                                      .arg(falta, linea);
            continue;
        }
        EntradaVersion e;
        e.nombre = text::trim(linea.left(asterisco));
        if (!nombrePlano(e.nombre)) {
            lista.descartadas_ << QStringLiteral("Línea %1 de versiones descartada, el nombre del módulo no es válido: %2")
                                      .arg(n + 1)
                                      .arg(linea);
            continue;
        }
        // Each field is found from its own marker, not from the end of the one before. Blanks are
        // dropped from the 32 characters, so a shorter digest padded with blanks comes out bare.
        e.digest = linea.mid(asterisco + 1, 32).remove(QLatin1Char(' '));
        e.fecha = linea.mid(menor + 1, 10);
        e.bytes = leerTamano(linea.mid(barra + 1, 10));
        e.descripcion = linea.mid(comillas + 1);
        lista.entradas_.push_back(std::move(e));
    }
    return lista;
}

} // namespace updater
