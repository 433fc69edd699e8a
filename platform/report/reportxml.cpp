/*
 * Reads and writes the XML form of a report: the template, and for a saved report its rows too.
 * readReportXml limits the size, lets checkMarkup scan the raw bytes, and then has a Reader walk
 * the stream once, forward. Each read function starts on its element's start tag and leaves the
 * stream on the matching end tag, which is what lets next() step from sibling to sibling. What the
 * Reader has met so far (default font, parameter names, number of groups) is used to check later
 * elements, so the order of the elements matters. Writer produces the same format in the order the
 * Reader demands, and readRegularFile supplies bounded file contents with a status in place of an
 * exception.
 */
#include "platform/report/reportxml.h"

#include "platform/fs/paths.h"
#include "platform/report/error.h"
#include "platform/report/fonts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QStringConverter>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

namespace {

// In these tables the position of a name is the value of its enumerator: the Reader casts the
// index found to the enum, and the Writer indexes the table with the enum. A reordered table or
// enum would silently change the meaning of files.
const char *const kindNames[] = {"none", "text", "integer", "real", "money", "date", "datetime",
                                 "logical"};
const char *const specialNames[] = {"pageNumber", "pageCount", "pageNofM", "printDate",
                                    "printTime", "recordNumber"};
const char *const functionNames[] = {"sum", "count", "min", "max"};
const char *const opNames[] = {"eq", "ne", "lt", "le", "gt", "ge", "empty", "notEmpty"};
const char *const alignNames[] = {"left", "center", "right"};
const char *const orderNames[] = {"ascending", "descending", "original"};

// Position of `s` in a name table, or -1. The comparison is exact, case included, and the table's
// length is taken from its type.
template <size_t N>
int indexOf(const char *const (&names)[N], QStringView s)
{
    for (size_t i = 0; i < N; ++i)
        if (s == QLatin1String(names[i]))
            return int(i);
    return -1;
}

// Text that XML 1.0 carries unchanged in element content: no control characters but tab
// and line feed (a carriage return would come back as a line feed).
bool xmlSafe(const QString &s)
{
    for (QChar c : s) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF)
            return false;
    }
    // Lone surrogates cannot be written either.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate()) {
            if (i + 1 >= s.size() || !s[i + 1].isLowSurrogate())
                return false;
            // Steps over the low half of a valid pair, which the next turn would otherwise take
            // for a lone surrogate.
            ++i;
        } else if (s[i].isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// Builds the error without throwing it, so callers write `throw invalid(...)`. `what` is inserted
// last, so a "%1" within text quoted from the file is left as it is.
Error invalid(qint64 line, const QString &what)
{
    return Error(Error::InvalidTemplate,
                 QStringLiteral("La plantilla de informe no es válida (línea %1): %2").arg(line).arg(what));
}

// Whole megabytes of 1,048,576 bytes, rounded down.
QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(bytes >> 20);
}

// Refuses, before Qt's reader sees them, the bytes that would take that reader time out of
// proportion to their size: an element with more than kMaxAttributes attributes (counted as
// the "=" outside quoted values of a tag) and a document type declaration.
void checkMarkup(const QByteArray &raw)
{
    // The scan below looks for single ASCII bytes, so text in UTF-16 or UTF-32, recognised by its
    // byte order mark or by how its first "<" is encoded, is turned into UTF-8 first. Anything
    // else is scanned as it came.
    QByteArray converted;
    const auto encoding = QStringConverter::encodingForData(raw, u'<');
    if (encoding && *encoding != QStringConverter::Utf8) {
        QStringDecoder decode(*encoding);
        converted = QString(decode(raw)).toUtf8();
    }
    const QByteArray &xml = converted.isNull() ? raw : converted;
    const qsizetype n = xml.size();
    // Line number from 1, found by counting the line feeds before `pos`: after two of them the
    // result is 3. It copies the start of the text, which is acceptable because it runs just once,
    // for an error.
    auto lineAt = [&](qsizetype pos) { return qint64(xml.left(pos).count('\n')) + 1; };
    qsizetype i = 0;
    // Moves `i` behind the closing mark. Without one, `i` goes to the end of the text, which ends
    // the scan, and the unfinished construct is left for the XML reader to report.
    auto skipPast = [&](const char *end, qsizetype from) {
        const qsizetype at = xml.indexOf(end, from);
        i = at < 0 ? n : at + qsizetype(std::strlen(end));
    };
    // Goes from one "<" to the next. Comments, CDATA sections and processing instructions are
    // jumped over whole, since a "<" or "=" inside them is no markup.
    while ((i = xml.indexOf('<', i)) >= 0) {
        const QByteArrayView rest = QByteArrayView(xml).sliced(i);
        if (rest.startsWith("<!--")) {
            // The search starts behind the four opening characters, so that the dashes of "<!-->"
            // are not taken for the end of the comment as well.
            skipPast("-->", i + 4);
        } else if (rest.startsWith("<![CDATA[")) {
            skipPast("]]>", i + 9);
        } else if (rest.startsWith("<?")) {
            // Covers the XML declaration too, whose "=" signs are therefore not counted.
            skipPast("?>", i + 2);
        } else if (rest.startsWith("<!")) {
            // Comments and CDATA sections also begin with "<!", so this test has to come after
            // theirs.
            throw invalid(lineAt(i), QStringLiteral("las declaraciones de tipo de documento no se admiten"));
        } else {
            const qsizetype start = i;
            int attributes = 0;
            char quote = 0;
            // Scans one tag up to its ">". Within quotes, ">" and "=" are plain text: <a b="x>y=z"
            // c='1'> counts two attributes. An end tag passes through here as well and counts
            // none.
            for (++i; i < n; ++i) {
                const char c = xml[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    // Leaves `i` on the ">", from where the outer loop looks for the next "<".
                    break;
                } else if (c == '=' && ++attributes > kMaxAttributes) {
                    // Takes the element name for the message, up to a space, "/" or ">", and at
                    // most 40 bytes of it, so that a huge name does not end up in the error text.
                    qsizetype end = start + 1;
                    while (end < n && end - start <= 40 && !std::isspace(uchar(xml[end]))
                           && xml[end] != '/' && xml[end] != '>')
                        ++end;
                    throw invalid(lineAt(start),
                                  QStringLiteral("más de %1 atributos en <%2>")
                                      .arg(kMaxAttributes)
                                      .arg(QString::fromUtf8(xml.mid(start + 1, end - start - 1))));
                }
            }
        }
    }
}

// Parser for one document, used for a single read(). The functions for optional attributes return
// the given default when the attribute is absent, and malformed values end the reading with an
// Error that carries the current line.
class Reader {
public:
    Reader(const QByteArray &xml, const QString &folder) : xml_(xml), folder_(folder) {}

    ReportFile read()
    {
        ReportFile file;
        if (!next() || xml_.name() != QLatin1String("report"))
            fail(QStringLiteral("el elemento raíz debe ser <report>"));
        readRoot(file);
        // readRoot has consumed </report>. Comments and blanks may still follow, but another
        // element may not.
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isStartElement())
                fail(QStringLiteral("contenido tras </report>"));
        }
        // atEnd() is also true after an error, so the loop above may have stopped early; only this
        // test tells the two apart.
        if (xml_.hasError())
            fail(xml_.errorString());
        // Runs last because it compares parts of the template with each other. Its errors
        // therefore carry the line where the document ends.
        check(file.tpl);
        return file;
    }

private:
    // Marked noreturn so that callers can end a switch case or a function that returns a value
    // with it.
    [[noreturn]] void fail(const QString &what) const { throw invalid(xml_.lineNumber(), what); }

    // Next start element among the children of the current one; false at its end.
    bool next()
    {
        // The child returned must be read up to its end tag before the next call. Otherwise the
        // child's own end tag would be taken for the end of the parent, and the remaining siblings
        // would be read at the wrong level.
        while (!xml_.atEnd()) {
            xml_.readNext();
            switch (xml_.tokenType()) {
            case QXmlStreamReader::StartElement:
                // The rest of the Reader compares local names, so an element from a foreign
                // namespace would pass for one of the format's own if it were let through.
                if (!xml_.namespaceUri().isEmpty())
                    fail(QStringLiteral("elemento de otro espacio de nombres: ")
                         + xml_.qualifiedName().toString());
                return true;
            case QXmlStreamReader::EndElement: return false;
            case QXmlStreamReader::Characters:
                // Indentation between elements is skipped; other text at this level means
                // misplaced content and is refused instead of being dropped.
                if (!xml_.isWhitespace())
                    fail(QStringLiteral("texto fuera de lugar dentro de <%1>")
                             .arg(xml_.name().toString()));
                break;
            case QXmlStreamReader::DTD:
                fail(QStringLiteral("las declaraciones de tipo de documento no se admiten"));
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("referencia a una entidad no declarada"));
            case QXmlStreamReader::Invalid: fail(xml_.errorString());
            // Comments, processing instructions and the start of the document carry nothing for
            // the report.
            default: break;
            }
        }
        if (xml_.hasError())
            fail(xml_.errorString());
        return false;
    }

    QString element() const { return xml_.name().toString(); }

    // Checks that the current element carries only `allowed` attributes.
    void attributes(std::initializer_list<const char *> allowed)
    {
        for (const QXmlStreamAttribute &a : xml_.attributes()) {
            bool ok = false;
            for (const char *name : allowed)
                ok = ok || a.qualifiedName() == QLatin1String(name);
            if (!ok)
                fail(QStringLiteral("atributo desconocido %1 en <%2>")
                         .arg(a.qualifiedName().toString(), element()));
        }
    }
    // Tells an absent attribute from an empty one, which the value alone cannot do.
    bool has(const char *name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }
    QString text(const char *name, const QString &def = {}) const
    {
        return has(name) ? xml_.attributes().value(QLatin1String(name)).toString() : def;
    }
    // Demands that the attribute exists, not that it has content; callers that need a non-empty
    // value test for that themselves.
    QString required(const char *name)
    {
        if (!has(name))
            fail(QStringLiteral("falta el atributo %1 en <%2>").arg(QLatin1String(name), element()));
        return text(name);
    }
    // Reads a decimal number with a point, whatever the system's language. The value must lie
    // between `minimum` and 10000, both included: with a minimum of 0.1, "0.05" is refused. The
    // default is returned without that check.
    double number(const char *name, double def, bool needed = false, double minimum = 0)
    {
        if (!has(name)) {
            if (needed)
                required(name);
            return def;
        }
        bool ok = false;
        const double v = text(name).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < minimum || v > 10000)
            fail(QStringLiteral("valor no válido en %1: \"%2\"").arg(QLatin1String(name), text(name)));
        return v;
    }
    // Has no default: a missing attribute is an error, and both bounds are allowed values.
    int integer(const char *name, int minimum, int maximum)
    {
        bool ok = false;
        const int v = required(name).trimmed().toInt(&ok);
        if (!ok || v < minimum || v > maximum)
            fail(QStringLiteral("valor no válido en %1: \"%2\"").arg(QLatin1String(name), text(name)));
        return v;
    }
    bool boolean(const char *name, bool def)
    {
        if (!has(name))
            return def;
        const QString v = text(name).trimmed();
        if (v == QLatin1String("true") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("false") || v == QLatin1String("0"))
            return false;
        fail(QStringLiteral("valor no válido en %1: \"%2\"").arg(QLatin1String(name), v));
    }
    // Index of the attribute's value in a name table, for a cast to the matching enum. `def` is
    // returned when the attribute is absent, so callers for which it is obligatory also call
    // required().
    template <size_t N>
    int choice(const char *name, const char *const (&names)[N], int def)
    {
        if (!has(name))
            return def;
        const int i = indexOf(names, text(name));
        if (i < 0)
            fail(QStringLiteral("valor no válido en %1: \"%2\"").arg(QLatin1String(name), text(name)));
        return i;
    }
    QColor color(const char *name, const QColor &def)
    {
        if (!has(name))
            return def;
        const QString v = text(name);
        // The form is checked first because QColor would also accept colour names and other
        // notations, while the format admits just #rrggbb.
        static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        if (!form.match(v).hasMatch())
            fail(QStringLiteral("color no válido: \"%1\" (se espera #rrggbb)").arg(v));
        return QColor(v);
    }
    // Element text of a leaf element, decoded when it says encoding="base64".
    QString leafText(bool allowEncoding)
    {
        // The attribute has to be looked at before the text is read: readElementText moves the
        // stream to the end tag, where the attributes are gone.
        const bool b64 = allowEncoding && text("encoding") == QLatin1String("base64");
        if (allowEncoding && has("encoding") && !b64)
            fail(QStringLiteral("codificación desconocida: ") + text("encoding"));
        // Refuses child elements and leaves the stream on the end tag, so a leaf needs no further
        // call to next().
        const QString s = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError())
            fail(xml_.errorString());
        if (!b64)
            return s;
        // Blanks around the content are tolerated. A character outside the base64 alphabet makes
        // the decoding fail instead of being skipped, and characters beyond Latin-1 fail too,
        // because they become "?".
        auto decoded = QByteArray::fromBase64Encoding(s.trimmed().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(QStringLiteral("contenido base64 no válido"));
        return QString::fromUtf8(*decoded);
    }
    // Also needed for elements that are always empty, since it is this call that moves the stream
    // to their end tag.
    void noChildren()
    {
        if (next())
            fail(QStringLiteral("elemento inesperado <%1>").arg(element()));
    }

    void readRoot(ReportFile &file)
    {
        Template &t = file.tpl;
        attributes({"version", "name", "font", "fontSize"});
        if (required("version") != QLatin1String("1"))
            fail(QStringLiteral("versión de formato desconocida: ") + text("version"));
        t.name = text("name");
        // Set before any band is read, because each text element starts from this font and
        // overrides what it states itself.
        defaultFont_.family = text("font", defaultFont_.family);
        if (!knownFontFamily(defaultFont_.family))
            fail(QStringLiteral("fuente desconocida: ") + defaultFont_.family);
        defaultFont_.size = number("fontSize", defaultFont_.size, false, 1);

        // Children in the order of the schema; only <group> repeats.
        static const char *const order[] = {"page", "labels", "parameters", "query",
                                            "reportHeader", "pageHeader", "group", "detail",
                                            "reportFooter", "pageFooter", "data"};
        // Position in `order` of the last child read. A second <group> is accepted because its
        // position, 6, is allowed to repeat; a <group> after <detail> is refused, since 6 is less
        // than 7.
        int last = -1;
        while (next()) {
            const QString n = element();
            const int stage = indexOf(order, n);
            if (stage < 0)
                fail(QStringLiteral("elemento desconocido <%1>").arg(n));
            // Applies to the first child: position 0 is <page>, so a report cannot begin with
            // anything else.
            if (last < 0 && stage != 0)
                fail(QStringLiteral("<page> debe ser el primer elemento"));
            if (stage < last || (stage == last && n != QLatin1String("group")))
                fail(QStringLiteral("<%1> fuera de orden o repetido").arg(n));
            last = stage;
            if (n == QLatin1String("page")) {
                readPage(t.page);
            } else if (n == QLatin1String("labels")) {
                readLabels(t);
            } else if (n == QLatin1String("parameters")) {
                readParameters(t);
            } else if (n == QLatin1String("query")) {
                attributes({"database"});
                t.database = text("database");
                t.query = leafText(false);
            } else if (n == QLatin1String("reportHeader")) {
                readBand(t.reportHeader);
            } else if (n == QLatin1String("pageHeader")) {
                readBand(t.pageHeader);
            } else if (n == QLatin1String("group")) {
                // The values of "over" in a summary name no level beyond group2.
                if (t.groups.size() == 2)
                    fail(QStringLiteral("como mucho dos niveles de grupo"));
                t.groups.emplace_back();
                readGroup(t.groups.back());
            } else if (n == QLatin1String("detail")) {
                readBand(t.detail);
            } else if (n == QLatin1String("reportFooter")) {
                readBand(t.reportFooter);
            } else if (n == QLatin1String("pageFooter")) {
                readBand(t.pageFooter);
            } else {
                // The last name left in `order` is "data". Its presence, even without rows, is
                // what makes the file a saved report.
                file.saved.emplace();
                readData(*file.saved);
            }
        }
        // Reached for a <report> without children, which the tests inside the loop never see.
        if (last < 0)
            fail(QStringLiteral("falta <page>"));
    }

    // Works in three steps: the named size, the swap for landscape, then explicit width and
    // height, which are not swapped. A4 landscape gives 297 x 210; with width="100" added it
    // becomes 100 x 210.
    void readPage(PageSetup &p)
    {
        attributes({"size", "orientation", "width", "height", "marginLeft", "marginTop",
                    "marginRight", "marginBottom"});
        const QString size = text("size", QStringLiteral("A4"));
        struct Named {
            const char *name;
            double w, h;
        };
        static const Named sizes[] = {{"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210},
                                      {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}};
        bool known = false;
        for (const Named &s : sizes)
            if (size == QLatin1String(s.name)) {
                p.width = s.w;
                p.height = s.h;
                known = true;
            }
        if (!known)
            fail(QStringLiteral("tamaño de página desconocido: ") + size);
        const QString orientation = text("orientation", QStringLiteral("portrait"));
        if (orientation == QLatin1String("landscape"))
            std::swap(p.width, p.height);
        else if (orientation != QLatin1String("portrait"))
            fail(QStringLiteral("orientación desconocida: ") + orientation);
        // The Writer states just these two numbers, with no size or orientation. Such a file
        // starts as A4 portrait here and gets its real measures from them.
        p.width = number("width", p.width, false, 10);
        p.height = number("height", p.height, false, 10);
        p.marginLeft = number("marginLeft", p.marginLeft);
        p.marginTop = number("marginTop", p.marginTop);
        p.marginRight = number("marginRight", p.marginRight);
        p.marginBottom = number("marginBottom", p.marginBottom);
        noChildren();
    }

    void readLabels(Template &t)
    {
        attributes({"across", "down", "width", "height", "columnGap", "rowGap"});
        Labels l;
        // Bounds the grid alone. Whether the labels fit on the page is tested in check(), once the
        // margins and the page bands are known.
        l.across = integer("across", 1, 20);
        l.down = integer("down", 1, 50);
        l.width = number("width", 0, true, 1);
        l.height = number("height", 0, true, 1);
        l.columnGap = number("columnGap", 0);
        l.rowGap = number("rowGap", 0);
        t.labels = l;
        noChildren();
    }

    void readParameters(Template &t)
    {
        attributes({});
        while (next()) {
            if (element() != QLatin1String("parameter"))
                fail(QStringLiteral("elemento desconocido <%1>").arg(element()));
            attributes({"name", "encoding"});
            Parameter p;
            p.name = required("name");
            if (p.name.isEmpty())
                fail(QStringLiteral("parámetro sin nombre"));
            // Names are compared exactly and without trimming, so " A" and "A" are two parameters.
            // References to them elsewhere are not trimmed either, while field names are.
            for (const Parameter &q : t.parameters)
                if (q.name == p.name)
                    fail(QStringLiteral("parámetro repetido: ") + p.name);
            p.value = leafText(true);
            t.parameters.push_back(p);
            // Makes the name known to the <param> elements and conditions that follow;
            // <parameters> precedes the bands, so every declared name is there by then.
            parameters_.insert(p.name);
        }
    }

    void readGroup(Group &g)
    {
        attributes({"field", "order", "keepTogether"});
        g.field = required("field").trimmed();
        if (g.field.isEmpty())
            fail(QStringLiteral("grupo sin campo"));
        g.order = Group::Order(choice("order", orderNames, Group::Ascending));
        // Defaults to false for a group, unlike the option of the same name on a band, which
        // defaults to true.
        g.keepTogether = boolean("keepTogether", false);
        // Counted before the group's own bands are read, so that they can hold summaries over it.
        // The bands of the outer group can name group1, and those of the inner one group2 as well.
        ++groupsSeen_;
        // Allows a header, a footer, both or neither, each at most once and the header first:
        // after a footer the stage is 2, and a further header or footer is refused.
        int stage = 0;
        while (next()) {
            if (element() == QLatin1String("header") && stage == 0) {
                readBand(g.header);
                stage = 1;
            } else if (element() == QLatin1String("footer") && stage <= 1) {
                readBand(g.footer);
                stage = 2;
            } else {
                fail(QStringLiteral("elemento inesperado <%1> en <group>").arg(element()));
            }
        }
    }

    void readBand(Band &b)
    {
        attributes({"height", "keepTogether", "newPageBefore", "newPageAfter", "suppressed"});
        // Tells a band that the template defines, even an empty one, from one that is missing; the
        // Writer leaves out bands without this mark.
        b.present = true;
        b.height = number("height", 0, true);
        b.keepTogether = boolean("keepTogether", true);
        b.newPageBefore = boolean("newPageBefore", false);
        b.newPageAfter = boolean("newPageAfter", false);
        b.suppressed = boolean("suppressed", false);
        // Conditions and elements may be mixed. Each kind keeps its order from the file in its own
        // list.
        while (next()) {
            if (element() == QLatin1String("suppressIf")) {
                b.suppressIf.push_back(readCondition());
                continue;
            }
            b.elements.push_back(readElement());
        }
    }

    Condition readCondition()
    {
        attributes({"field", "parameter", "op", "value"});
        Condition c;
        // Equal means that both are given or neither is; exactly one of them must be there.
        if (has("field") == has("parameter"))
            fail(QStringLiteral("<suppressIf> necesita field o parameter, no ambos"));
        c.onParameter = has("parameter");
        // Parameter names are compared as declared, without trimming; field names lose the blanks
        // around them.
        c.name = c.onParameter ? text("parameter") : text("field").trimmed();
        if (c.onParameter && !parameters_.contains(c.name))
            fail(QStringLiteral("parámetro no declarado: ") + c.name);
        c.op = Condition::Op(choice("op", opNames, -1));
        if (!has("op"))
            required("op");
        // Stays empty when absent, as it is for the operators empty and notEmpty, which the Writer
        // stores without a value.
        c.value = text("value");
        noChildren();
        return c;
    }

    // Position, font and alignment shared by the elements that print text. The attribute names
    // must have been checked before, which allow() in readElement does.
    void textAttributes(Element &e)
    {
        e.x = number("x", 0, true);
        e.y = number("y", 0, true);
        e.width = number("width", 0, true, 0.1);
        e.height = number("height", 0, true, 0.1);
        // Starts from the report's font, so an element states just what differs; bold, italic and
        // underline have no report-wide setting here.
        e.font = defaultFont_;
        e.font.family = text("font", e.font.family);
        if (!knownFontFamily(e.font.family))
            fail(QStringLiteral("fuente desconocida: ") + e.font.family);
        e.font.size = number("size", e.font.size, false, 1);
        e.font.bold = boolean("bold", false);
        e.font.italic = boolean("italic", false);
        e.font.underline = boolean("underline", false);
        e.color = color("color", Qt::black);
        e.align = Align(choice("align", alignNames, int(Align::Left)));
        e.grow = boolean("grow", false);
    }

    // Reads one element of a band in two parts: first the attributes, which depend on the kind,
    // then the children. The attributes must come first, because next() moves the stream away from
    // the start tag.
    Element readElement()
    {
        Element e;
        const QString n = element();
        const auto textCommon = {"x", "y", "width", "height", "font", "size", "bold", "italic",
                                 "underline", "color", "align", "grow"};
        // Checks the attributes against the common ones plus those of this kind, then reads the
        // common ones. Lines, boxes and pictures do not use it and list their own.
        auto allow = [&](std::initializer_list<const char *> extra) {
            std::vector<const char *> all(textCommon.begin(), textCommon.end());
            all.insert(all.end(), extra.begin(), extra.end());
            for (const QXmlStreamAttribute &a : xml_.attributes()) {
                bool ok = false;
                for (const char *name : all)
                    ok = ok || a.qualifiedName() == QLatin1String(name);
                if (!ok)
                    fail(QStringLiteral("atributo desconocido %1 en <%2>")
                             .arg(a.qualifiedName().toString(), n));
            }
            textAttributes(e);
        };
        if (n == QLatin1String("text")) {
            e.type = Element::Text;
            allow({"value"});
            e.text = text("value");
        } else if (n == QLatin1String("field")) {
            e.type = Element::Field;
            allow({"name", "format"});
            e.name = required("name").trimmed();
            e.format = text("format");
        } else if (n == QLatin1String("param")) {
            e.type = Element::Parameter;
            allow({"name"});
            e.name = required("name");
            if (!parameters_.contains(e.name))
                fail(QStringLiteral("parámetro no declarado: ") + e.name);
        } else if (n == QLatin1String("special")) {
            e.type = Element::Special;
            allow({"kind", "format"});
            // Called for its check alone: without it, a missing kind would silently become the
            // default 0, the page number. The same is done for the function of a summary and the
            // kind of a column.
            required("kind");
            e.special = Element::SpecialKind(choice("kind", specialNames, 0));
            e.format = text("format");
        } else if (n == QLatin1String("summary")) {
            e.type = Element::Summary;
            allow({"function", "field", "over", "format"});
            required("function");
            e.function = Element::Function(choice("function", functionNames, 0));
            e.name = text("field").trimmed();
            // A count can do without a field; the other functions need one to work on.
            if (e.name.isEmpty() && e.function != Element::Count)
                fail(QStringLiteral("<summary> sin campo"));
            const QString over = text("over", QStringLiteral("report"));
            if (over == QLatin1String("report"))
                e.over = 0;
            else if (over == QLatin1String("group1") || over == QLatin1String("group2"))
                e.over = over.back().digitValue();
            else
                fail(QStringLiteral("valor no válido en over: \"%1\"").arg(over));
            // Depends on where the element stands: the report header and page header come before
            // any group, so just "report" is accepted there, while the detail and the footers
            // after it can use every group defined.
            if (e.over > groupsSeen_)
                fail(QStringLiteral("<summary> de un grupo que no existe aquí: ") + over);
            e.format = text("format");
        } else if (n == QLatin1String("line")) {
            e.type = Element::Line;
            attributes({"x1", "y1", "x2", "y2", "lineWidth", "color"});
            // A line has two end points in place of a size: the first is kept in x and y, the
            // second in x2 and y2.
            e.x = number("x1", 0, true);
            e.y = number("y1", 0, true);
            e.x2 = number("x2", 0, true);
            e.y2 = number("y2", 0, true);
            e.lineWidth = number("lineWidth", e.lineWidth, false, 0.01);
            e.color = color("color", Qt::black);
        } else if (n == QLatin1String("box")) {
            e.type = Element::Box;
            attributes({"x", "y", "width", "height", "lineWidth", "color", "fill"});
            e.x = number("x", 0, true);
            e.y = number("y", 0, true);
            e.width = number("width", 0, true);
            e.height = number("height", 0, true);
            // A box may have a line width of 0, while a line needs at least 0.01.
            e.lineWidth = number("lineWidth", e.lineWidth);
            e.color = color("color", Qt::black);
            // Set only when given, so an absent fill stays distinct from a white one.
            if (has("fill"))
                e.fill = color("fill", Qt::white);
        } else if (n == QLatin1String("picture")) {
            e.type = Element::Picture;
            attributes({"x", "y", "width", "height", "file", "keepAspect"});
            e.x = number("x", 0, true);
            e.y = number("y", 0, true);
            e.width = number("width", 0, true, 0.1);
            e.height = number("height", 0, true, 0.1);
            e.keepAspect = boolean("keepAspect", true);
            // The bytes are taken in at once, so the template no longer depends on the picture
            // file; the Writer stores them inside the report.
            if (has("file"))
                e.image = readPictureFile(text("file"));
        } else {
            fail(QStringLiteral("elemento desconocido <%1>").arg(n));
        }
        while (next()) {
            if (element() == QLatin1String("suppressIf")) {
                e.suppressIf.push_back(readCondition());
            } else if (e.type == Element::Picture && element() == QLatin1String("image")
                       && e.image.isEmpty()) {
                attributes({});
                auto data = QByteArray::fromBase64Encoding(leafText(false).trimmed().toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
                // The picture is decoded just to see that it can be read. What is kept is the
                // encoded data, which is smaller and goes back to a file unchanged.
                if (!data || QImage::fromData(*data).isNull())
                    fail(QStringLiteral("imagen no válida"));
                e.image = *data;
            } else {
                fail(QStringLiteral("elemento inesperado <%1> en <%2>").arg(element(), n));
            }
        }
        if (e.type == Element::Picture && e.image.isEmpty())
            fail(QStringLiteral("<picture> sin imagen"));
        return e;
    }

    QByteArray readPictureFile(const QString &name)
    {
        // A relative name is looked up from the template's folder; an absolute one stays as it is,
        // since QDir::filePath leaves it alone.
        const QString path = fs::resolvePath(QDir(folder_).filePath(fs::fromWindowsPath(name)));
        const FileBytes file = readRegularFile(path, kMaxPictureFileBytes);
        // The cases need no break, because fail() does not return.
        switch (file.status) {
        case FileBytes::Read: break;
        case FileBytes::NotRegular: fail(QStringLiteral("la imagen \"%1\" no es un fichero normal").arg(name));
        case FileBytes::TooLarge:
            fail(QStringLiteral("la imagen \"%1\" ocupa más de %2").arg(name, megabytes(kMaxPictureFileBytes)));
        case FileBytes::Missing:
        case FileBytes::Unreadable: fail(QStringLiteral("no se puede leer la imagen \"%1\"").arg(name));
        }
        if (QImage::fromData(file.bytes).isNull())
            fail(QStringLiteral("la imagen \"%1\" no es válida").arg(name));
        return file.bytes;
    }

    void readData(SavedData &saved)
    {
        attributes({"printed"});
        saved.printed = QDateTime::fromString(required("printed"), Qt::ISODate);
        if (!saved.printed.isValid())
            fail(QStringLiteral("fecha de impresión no válida"));
        DataSet &d = saved.data;
        while (next()) {
            // Columns are refused once a row has been read, so the width and kinds against which
            // rows are checked cannot change halfway.
            if (element() == QLatin1String("column") && d.rows.empty()) {
                attributes({"name", "table", "kind"});
                Column c;
                c.name = required("name");
                c.table = text("table");
                required("kind");
                c.kind = ValueKind(choice("kind", kindNames, 0));
                d.columns.push_back(c);
                noChildren();
            } else if (element() == QLatin1String("row")) {
                attributes({});
                std::vector<Value> row;
                while (next()) {
                    // Tested before the cell is read, which also keeps the column lookup below
                    // within range: with two columns, a third <v> is refused here.
                    if (element() != QLatin1String("v") || row.size() >= d.columns.size())
                        fail(QStringLiteral("fila de datos no válida"));
                    attributes({"null", "kind", "encoding"});
                    const bool null = boolean("null", false);
                    // A cell may state a kind of its own; otherwise its column's kind applies. The
                    // Writer makes use of this for values that differ from their column.
                    const ValueKind kind = has("kind")
                        ? ValueKind(choice("kind", kindNames, 0))
                        : d.columns[row.size()].kind;
                    const QString s = leafText(true);
                    // For a null cell the text is read, to move the stream on, and then ignored.
                    row.push_back(null ? Value() : decode(kind, s));
                }
                // With the test for extra cells above, this makes every row exactly as wide as the
                // list of columns.
                if (row.size() != d.columns.size())
                    fail(QStringLiteral("fila de datos incompleta"));
                d.rows.push_back(std::move(row));
            } else {
                fail(QStringLiteral("elemento inesperado <%1> en <data>").arg(element()));
            }
        }
    }

    // Turns the text of a cell into a value of the given kind. Text that does not fit the kind is
    // an error, not a null: a null cell is marked as such and does not come here.
    Value decode(ValueKind kind, const QString &s)
    {
        bool ok = true;
        Value v;
        switch (kind) {
        // A cell of kind "none" that has content is kept as text.
        case ValueKind::Null:
        case ValueKind::Text: v = Value::text(s); break;
        case ValueKind::Integer: v = Value::integer(s.toLongLong(&ok)); break;
        case ValueKind::Real: v = Value::real(s.toDouble(&ok)); break;
        case ValueKind::Money: {
            const auto m = db::Money::fromText(s);
            ok = m.has_value();
            if (m)
                v = Value::money(*m);
            break;
        }
        case ValueKind::Date: v = Value::date(QDate::fromString(s, Qt::ISODate)); ok = !v.isNull(); break;
        case ValueKind::DateTime:
            // Saved in this fixed form, with a blank in place of the "T" of ISO dates and without
            // fractions of a second.
            v = Value::dateTime(QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            ok = !v.isNull();
            break;
        // Everything but "0" counts as true, so this kind cannot fail.
        case ValueKind::Logical: v = Value::logical(s != QLatin1String("0")); break;
        }
        if (!ok)
            fail(QStringLiteral("valor no válido en los datos: \"%1\"").arg(s));
        return v;
    }

    // Checks that need the whole template.
    void check(const Template &t)
    {
        const PageSetup &p = t.page;
        // What is left of the page inside its margins: A4 with margins of 10 on all sides leaves
        // 190 x 277.
        const double bodyW = p.width - p.marginLeft - p.marginRight;
        const double bodyH = p.height - p.marginTop - p.marginBottom;
        if (bodyW <= 0 || bodyH <= 0)
            fail(QStringLiteral("los márgenes no dejan sitio en la página"));
        // Height taken on each page by the page header and footer. Equality is refused below too,
        // as it would leave no room for a single line.
        const double frame = (t.pageHeader.present ? t.pageHeader.height : 0)
            + (t.pageFooter.present ? t.pageFooter.height : 0);
        if (frame >= bodyH)
            fail(QStringLiteral("la cabecera y el pie de página no dejan sitio para el informe"));
        if (t.labels) {
            const Labels &l = *t.labels;
            if (!t.groups.empty() || t.reportHeader.present || t.reportFooter.present)
                fail(QStringLiteral("una plantilla de etiquetas no lleva grupos ni cabecera o pie de informe"));
            if (!t.detail.present)
                fail(QStringLiteral("una plantilla de etiquetas necesita <detail>"));
            // There is one gap less than there are labels: 3 across of width 60 with gaps of 5
            // need 180 + 10 = 190, which just fits the 190 of an A4 page with margins of 10.
            const double w = l.across * l.width + (l.across - 1) * l.columnGap;
            const double h = l.down * l.height + (l.down - 1) * l.rowGap;
            // The hundredth of a millimetre absorbs rounding in the sums, so labels that fill the
            // page exactly are not refused.
            if (w > bodyW + 0.01 || h > bodyH - frame + 0.01)
                fail(QStringLiteral("las etiquetas no caben en la página"));
        }
    }

    QXmlStreamReader xml_;
    QString folder_;
    FontSpec defaultFont_;
    // Names declared in <parameters>, against which <param> elements and conditions are checked.
    QSet<QString> parameters_;
    // Groups begun so far, the highest level a summary may name at this point.
    int groupsSeen_ = 0;
};

// ---------------------------------------------------------------------------------------

QString num(double v)
{
    // Up to ten significant digits without trailing zeros, and a point in any language: 215.9
    // gives "215.9", and 0.1 + 0.2 gives "0.3".
    return QString::number(v, 'g', 10);
}

// Writes one report into a byte array owned by the caller, which must outlive the Writer. Values
// equal to the Reader's defaults are mostly left out, so a default changed on one side must be
// changed on the other.
class Writer {
public:
    explicit Writer(QByteArray *out) : buffer_(out)
    {
        buffer_.open(QIODevice::WriteOnly);
        xml_.setDevice(&buffer_);
        // Adds line breaks and indentation between elements, which Reader::next() skips as blanks.
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(1);
    }

    // The order of the parts is the one readRoot enforces; a part moved here would give a file
    // that cannot be opened again. The report's default font is not written, because each text
    // element states its own family and size.
    void write(const Template &t, const SavedData *saved)
    {
        xml_.writeStartDocument();
        xml_.writeStartElement(QStringLiteral("report"));
        xml_.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        if (!t.name.isEmpty())
            xml_.writeAttribute(QStringLiteral("name"), t.name);

        // Attributes written after writeEmptyElement still belong to that element, until the next
        // element begins.
        xml_.writeEmptyElement(QStringLiteral("page"));
        attr("width", t.page.width);
        attr("height", t.page.height);
        attr("marginLeft", t.page.marginLeft);
        attr("marginTop", t.page.marginTop);
        attr("marginRight", t.page.marginRight);
        attr("marginBottom", t.page.marginBottom);

        if (t.labels) {
            xml_.writeEmptyElement(QStringLiteral("labels"));
            xml_.writeAttribute(QStringLiteral("across"), QString::number(t.labels->across));
            xml_.writeAttribute(QStringLiteral("down"), QString::number(t.labels->down));
            attr("width", t.labels->width);
            attr("height", t.labels->height);
            attr("columnGap", t.labels->columnGap);
            attr("rowGap", t.labels->rowGap);
        }
        if (!t.parameters.empty()) {
            xml_.writeStartElement(QStringLiteral("parameters"));
            for (const Parameter &p : t.parameters) {
                xml_.writeStartElement(QStringLiteral("parameter"));
                xml_.writeAttribute(QStringLiteral("name"), p.name);
                leaf(p.value);
                xml_.writeEndElement();
            }
            xml_.writeEndElement();
        }
        // A database without a query is written too, so that the name is not lost.
        if (!t.query.isEmpty() || !t.database.isEmpty()) {
            xml_.writeStartElement(QStringLiteral("query"));
            if (!t.database.isEmpty())
                xml_.writeAttribute(QStringLiteral("database"), t.database);
            xml_.writeCharacters(t.query);
            xml_.writeEndElement();
        }
        band("reportHeader", t.reportHeader);
        band("pageHeader", t.pageHeader);
        for (size_t i = 0; i < t.groups.size(); ++i) {
            const Group &g = t.groups[i];
            xml_.writeStartElement(QStringLiteral("group"));
            xml_.writeAttribute(QStringLiteral("field"), g.field);
            xml_.writeAttribute(QStringLiteral("order"), QLatin1String(orderNames[g.order]));
            boolAttr("keepTogether", g.keepTogether);
            band("header", g.header);
            band("footer", g.footer);
            xml_.writeEndElement();
        }
        // Follows the groups, as readRoot expects, although the group footers print after the
        // detail.
        band("detail", t.detail);
        band("reportFooter", t.reportFooter);
        band("pageFooter", t.pageFooter);
        if (saved)
            data(*saved);
        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    void attr(const char *name, double v) { xml_.writeAttribute(QLatin1String(name), num(v)); }
    void boolAttr(const char *name, bool v)
    {
        xml_.writeAttribute(QLatin1String(name), v ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // Writes text as it is, or in base64 when XML would alter or refuse it: "a", a carriage return
    // and "b" become "YQ1i". It must come before any other content of the element, since the
    // encoding is an attribute of the start tag. Reader::leafText(true) undoes it.
    void leaf(const QString &s)
    {
        if (xmlSafe(s)) {
            xml_.writeCharacters(s);
        } else {
            xml_.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
            xml_.writeCharacters(QString::fromLatin1(s.toUtf8().toBase64()));
        }
    }

    void band(const char *name, const Band &b)
    {
        if (!b.present)
            return;
        xml_.writeStartElement(QLatin1String(name));
        attr("height", b.height);
        // Written whatever its value, because the default when reading is true; the options below
        // default to false and appear only when set.
        boolAttr("keepTogether", b.keepTogether);
        if (b.newPageBefore)
            boolAttr("newPageBefore", true);
        if (b.newPageAfter)
            boolAttr("newPageAfter", true);
        if (b.suppressed)
            boolAttr("suppressed", true);
        conditions(b.suppressIf);
        for (const Element &e : b.elements)
            element(e);
        xml_.writeEndElement();
    }

    void conditions(const std::vector<Condition> &list)
    {
        for (const Condition &c : list) {
            xml_.writeEmptyElement(QStringLiteral("suppressIf"));
            xml_.writeAttribute(c.onParameter ? QStringLiteral("parameter") : QStringLiteral("field"),
                                c.name);
            xml_.writeAttribute(QStringLiteral("op"), QLatin1String(opNames[c.op]));
            // These two operators compare with nothing, so there is no value to store.
            if (c.op != Condition::Empty && c.op != Condition::NotEmpty)
                xml_.writeAttribute(QStringLiteral("value"), c.value);
        }
    }

    void element(const Element &e)
    {
        // Indexed by Element::type, so the order must match that enum, and the names those that
        // readElement compares.
        static const char *const names[] = {"text", "field", "param", "special", "summary",
                                            "line", "box", "picture"};
        xml_.writeStartElement(QLatin1String(names[e.type]));
        switch (e.type) {
        case Element::Text: xml_.writeAttribute(QStringLiteral("value"), e.text); break;
        case Element::Field:
        case Element::Parameter: xml_.writeAttribute(QStringLiteral("name"), e.name); break;
        case Element::Special:
            xml_.writeAttribute(QStringLiteral("kind"), QLatin1String(specialNames[e.special]));
            break;
        case Element::Summary:
            xml_.writeAttribute(QStringLiteral("function"), QLatin1String(functionNames[e.function]));
            if (!e.name.isEmpty())
                xml_.writeAttribute(QStringLiteral("field"), e.name);
            // Level 0 becomes "report" and level 2 "group2", the forms the Reader accepts.
            xml_.writeAttribute(QStringLiteral("over"),
                                e.over ? QStringLiteral("group%1").arg(e.over) : QStringLiteral("report"));
            break;
        case Element::Line:
            attr("x1", e.x);
            attr("y1", e.y);
            attr("x2", e.x2);
            attr("y2", e.y2);
            attr("lineWidth", e.lineWidth);
            // name() gives #rrggbb, the one notation Reader::color() accepts.
            xml_.writeAttribute(QStringLiteral("color"), e.color.name());
            break;
        case Element::Box:
        case Element::Picture:
            attr("x", e.x);
            attr("y", e.y);
            attr("width", e.width);
            attr("height", e.height);
            if (e.type == Element::Box) {
                attr("lineWidth", e.lineWidth);
                xml_.writeAttribute(QStringLiteral("color"), e.color.name());
                if (e.fill)
                    xml_.writeAttribute(QStringLiteral("fill"), e.fill->name());
            } else {
                boolAttr("keepAspect", e.keepAspect);
            }
            break;
        }
        if (e.showsText()) {
            // The Reader allows a format on fields, specials and summaries. Written on a text or a
            // parameter, it would make the file unreadable as an unknown attribute.
            if (!e.format.isEmpty() && e.type != Element::Parameter && e.type != Element::Text)
                xml_.writeAttribute(QStringLiteral("format"), e.format);
            attr("x", e.x);
            attr("y", e.y);
            attr("width", e.width);
            attr("height", e.height);
            // Always written, as the root element carries no default font from which it could be
            // taken.
            xml_.writeAttribute(QStringLiteral("font"), e.font.family);
            attr("size", e.font.size);
            if (e.font.bold)
                boolAttr("bold", true);
            if (e.font.italic)
                boolAttr("italic", true);
            if (e.font.underline)
                boolAttr("underline", true);
            if (e.color != QColor(Qt::black))
                xml_.writeAttribute(QStringLiteral("color"), e.color.name());
            if (e.align != Align::Left)
                xml_.writeAttribute(QStringLiteral("align"), QLatin1String(alignNames[int(e.align)]));
            if (e.grow)
                boolAttr("grow", true);
        }
        // The first child closes the start tag, so all attributes have to be written by now.
        conditions(e.suppressIf);
        if (e.type == Element::Picture) {
            xml_.writeStartElement(QStringLiteral("image"));
            // The picture goes in as the encoded bytes read at first, also when it came from a
            // file, so the report stands on its own.
            xml_.writeCharacters(QString::fromLatin1(e.image.toBase64()));
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
    }

    void data(const SavedData &saved)
    {
        xml_.writeStartElement(QStringLiteral("data"));
        // Whole seconds without fractions; Report::run cuts the print time to seconds for the same
        // reason.
        xml_.writeAttribute(QStringLiteral("printed"), saved.printed.toString(Qt::ISODate));
        // All columns come before the first row, since the Reader needs them to check and decode
        // the cells.
        for (const Column &c : saved.data.columns) {
            xml_.writeEmptyElement(QStringLiteral("column"));
            xml_.writeAttribute(QStringLiteral("name"), c.name);
            if (!c.table.isEmpty())
                xml_.writeAttribute(QStringLiteral("table"), c.table);
            xml_.writeAttribute(QStringLiteral("kind"), QLatin1String(kindNames[int(c.kind)]));
        }
        for (const auto &row : saved.data.rows) {
            xml_.writeStartElement(QStringLiteral("row"));
            for (size_t i = 0; i < row.size(); ++i) {
                const Value &v = row[i];
                xml_.writeStartElement(QStringLiteral("v"));
                // A null is marked and has no content. Its kind is not written even when it
                // differs from the column's, because the Reader ignores it.
                if (v.isNull())
                    boolAttr("null", true);
                else if (v.kind() != saved.data.columns[i].kind)
                    xml_.writeAttribute(QStringLiteral("kind"), QLatin1String(kindNames[int(v.kind())]));
                if (!v.isNull())
                    leaf(v.raw());
                xml_.writeEndElement();
            }
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
    }

    // Declared before xml_, so that it is destroyed after it: xml_ holds a pointer to this buffer.
    QBuffer buffer_;
    QXmlStreamWriter xml_;
};

} // namespace

// Reads a whole file of at most `limit` bytes. Failures come back as a status, so that templates
// and pictures can each word their own message, and the bytes are then empty.
FileBytes readRegularFile(const QString &path, qint64 limit)
{
    FileBytes out;
    // Takes the reason from errno, so it must directly follow the call that failed, and discards
    // whatever had been read.
    auto failed = [&](FileBytes::Status status) {
        out.status = status;
        if (status == FileBytes::Unreadable)
            out.error = qt_error_string(errno);
        out.bytes.clear();
        return out;
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // Checked before opening, because opening a device or a pipe can have effects of its own. stat
    // follows links, so a link to a regular file is accepted. ENOTDIR, a file in the place of a
    // folder, counts as missing too.
    if (::stat(name.constData(), &st) != 0)
        return failed(errno == ENOENT || errno == ENOTDIR ? FileBytes::Missing : FileBytes::Unreadable);
    if (!S_ISREG(st.st_mode))
        return failed(FileBytes::NotRegular);
    if (st.st_size > limit)
        return failed(FileBytes::TooLarge);
    // Opened without blocking and checked again, in case a FIFO has taken the file's place.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno == ENOENT || errno == ENOTDIR ? FileBytes::Missing : FileBytes::Unreadable);
    // Closes the descriptor on each of the returns below, and also when enlarging the buffer
    // throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Asks about the file actually opened, which need not be the one that stat saw under the same
    // path a moment before.
    if (::fstat(fd, &st) != 0)
        return failed(FileBytes::Unreadable);
    if (!S_ISREG(st.st_mode))
        return failed(FileBytes::NotRegular);
    if (st.st_size > limit)
        return failed(FileBytes::TooLarge);
    // One byte more than the size, to see a file that has grown since.
    out.bytes.resize(qsizetype(st.st_size) + 1);
    qint64 total = 0;
    for (;;) {
        // For an unchanged file of 1000 bytes the buffer holds 1001: the reads deliver 1000, the
        // next one returns 0, and it never fills. If the file has grown, the buffer doubles, but
        // to no more than limit + 1, enough to notice that the limit is passed.
        if (total == out.bytes.size()) {
            if (total > limit)
                return failed(FileBytes::TooLarge);
            out.bytes.resize(qsizetype(std::min(limit + 1, total * 2)));
        }
        const ssize_t got = ::read(fd, out.bytes.data() + total, size_t(out.bytes.size() - total));
        // A signal interrupted the read before any data arrived; it is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(FileBytes::Unreadable);
        if (got == 0)
            break;
        total += got;
    }
    if (total > limit)
        return failed(FileBytes::TooLarge);
    // Removes the spare byte, and the rest of the buffer if the file turned out shorter than
    // expected.
    out.bytes.truncate(qsizetype(total));
    out.status = FileBytes::Read;
    return out;
}

ReportFile readReportXml(const QByteArray &xml, const QString &folder)
{
    // Repeated here because the bytes can reach Report::fromXml without having gone through
    // readRegularFile and its limit.
    if (xml.size() > kMaxReportFileBytes)
        throw Error(Error::InvalidTemplate, QStringLiteral("La plantilla de informe no es válida: ocupa más de %1")
                                                .arg(megabytes(kMaxReportFileBytes)));
    try {
        // Has to run before the Reader is used, since its purpose is to keep certain input away
        // from the XML stream reader.
        checkMarkup(xml);
        Reader reader(xml, folder);
        return reader.read();
    } catch (const Error &) {
        // Errors that already have a kind and a line pass unchanged; other standard exceptions
        // become InvalidTemplate below, so callers have one type to handle.
        throw;
    } catch (const std::bad_alloc &) {
        throw Error(Error::InvalidTemplate,
                    QStringLiteral("La plantilla de informe no se puede leer: no hay memoria suficiente"));
    } catch (const std::exception &e) {
        throw Error(Error::InvalidTemplate, QStringLiteral("La plantilla de informe no se puede leer: %1")
                                                .arg(QString::fromLocal8Bit(e.what())));
    }
}

// Returns the report as XML. With a null `saved` it is a plain template; otherwise the rows and
// the print time are included.
QByteArray writeReportXml(const Template &tpl, const SavedData *saved)
{
    QByteArray out;
    {
        // The block ends the Writer, and with it the buffer that writes into `out`, before `out`
        // is returned.
        Writer w(&out);
        w.write(tpl, saved);
    }
    return out;
}

} // namespace report
