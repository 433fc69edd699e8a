/*
 * Reads XSD files into a small object model and validates documents against them, with libxml2 as
 * the judge of whether a schema is valid. Loading compiles the schema first and then walks a
 * second parse of the same bytes, so the walk can rely on a schema that libxml2 accepted.
 * Validation uses the compiled form alone and never builds the model. Failures travel as Error
 * inside this code; loading lets them out, whereas validation turns them into a result.
 */
#include "platform/xml/schema.h"

#include "platform/text/codepage.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace xml {

namespace {

const QString kXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
// 16 << 20 is 16,777,216 bytes; a file of exactly that size is still accepted.
constexpr qint64 kMaxBytes = qint64(16) << 20;

bool isXsd(const Node &n, QStringView local)
{
    // The kind is tested first, so that names and namespaces are compared for elements only. The
    // prefix plays no part: "xs:element" and "xsd:element" both match when bound to the XSD
    // namespace.
    return n.isElement() && n.localName() == local && n.namespaceUri() == kXsd;
}

// The bytes of a regular file of a bounded size.
QByteArray readFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw Error(QStringLiteral("No existe el fichero %1").arg(path));
    // The size is checked before the file is opened, so an oversized one is never loaded into
    // memory.
    if (info.size() > kMaxBytes)
        throw Error(QStringLiteral("El fichero %1 es demasiado grande").arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se puede leer el fichero %1: %2").arg(path, f.errorString()));
    return f.readAll();
}

// The first error libxml2 reports while a schema is compiled or a document validated.
struct FirstError {
    QString message;
    int line = 0;
    bool seen = false;
    // libxml2 calls this with the object registered beside it as `self`. Warnings are passed over,
    // and once an error is held the later ones do not replace it.
    static void handler(void *self, xmlErrorPtr e)
    {
        auto *f = static_cast<FirstError *>(self);
        if (f->seen || !e || e->level < XML_ERR_ERROR)
            return;
        f->seen = true;
        f->message = QString::fromUtf8(e->message ? e->message : "").trimmed();
        f->line = e->line;
    }
};

// A schema compiled by libxml2 from the bytes of a schema file, or the reason it is none.
class Compiled {
public:
    explicit Compiled(const QByteArray &bytes)
    {
        Document::Parsed parsed = Document::parse(bytes);
        // An XML failure fills the message and line but not `seen`, so callers must test schema()
        // for null to learn whether compiling worked.
        if (!parsed.ok) {
            error_.message = parsed.reason;
            error_.line = parsed.line;
            return;
        }
        doc_ = std::move(parsed.document);
        xmlSchemaParserCtxtPtr ctxt = xmlSchemaNewDocParserCtxt(doc_.raw());
        xmlSchemaSetParserStructuredErrors(ctxt, &FirstError::handler, &error_);
        schema_ = xmlSchemaParse(ctxt);
        xmlSchemaFreeParserCtxt(ctxt);
        if (!schema_ && !error_.seen)
            error_.message = QStringLiteral("No es un esquema válido");
    }
    // The compiled schema refers to nodes of doc_, which must outlive it: this body frees the
    // schema first, and doc_ is destroyed after it as a member.
    ~Compiled()
    {
        if (schema_)
            xmlSchemaFree(schema_);
    }
    Compiled(const Compiled &) = delete;
    Compiled &operator=(const Compiled &) = delete;

    xmlSchemaPtr schema() const { return schema_; }
    const FirstError &error() const { return error_; }

private:
    Document doc_;
    xmlSchemaPtr schema_ = nullptr;
    FirstError error_;
};

} // namespace

// Turns the nodes of a parsed schema into declarations and types owned by the Schema. The maps
// hold nodes of that document and serve only during the build, so the finished Schema does not
// depend on the document.
struct Schema::Builder {
    explicit Builder(Schema &s) : schema(s) {}
    Schema &schema;
    QHash<QString, Node> complexTypes;
    QHash<QString, Node> simpleTypes;
    QHash<QString, ElementDecl *> topLevel;
    QHash<const void *, ComplexType *> built;

    ElementDecl *newDeclaration()
    {
        // The vector holds pointers to separately allocated objects, so the addresses given out
        // stay valid when it grows and when the Schema is moved.
        schema.declarations_.push_back(std::make_unique<ElementDecl>());
        return schema.declarations_.back().get();
    }

    // The local part of a qualified name and the namespace its prefix stands for there.
    static std::pair<QString, QString> qname(const Node &at, const QString &value)
    {
        // With "xs:string" the colon is at 2, which gives "string" and the namespace of "xs". With
        // "Persona" the index is -1, so mid(0) keeps the whole name and the default namespace is
        // looked up.
        const qsizetype colon = value.indexOf(u':');
        const QString prefix = colon < 0 ? QString() : value.left(colon);
        return {value.mid(colon + 1), at.namespaceOfPrefix(prefix)};
    }

    const ComplexType *complexType(const Node &node)
    {
        if (ComplexType *t = built.value(node.raw()))
            return t;
        schema.types_.push_back(std::make_unique<ComplexType>());
        ComplexType *t = schema.types_.back().get();
        // The type is registered before its content is read. A type "Nodo" with a child element of
        // type "Nodo" then finds itself in the map and the recursion ends; otherwise it would
        // never stop.
        built.insert(node.raw(), t);
        t->name = node.attribute(QStringLiteral("name")).value_or(QString());
        for (const Node &model : node.children()) {
            ComplexType::Model kind = ComplexType::Model::None;
            if (isXsd(model, u"sequence"))
                kind = ComplexType::Model::Sequence;
            else if (isXsd(model, u"choice"))
                kind = ComplexType::Model::Choice;
            else if (isXsd(model, u"all"))
                kind = ComplexType::Model::All;
            else
                continue;
            t->model = kind;
            for (const Node &p : model.children()) {
                // Foreign elements and annotations are no particles. A kind not listed below, such
                // as xs:group, still takes its place in the list as Other.
                if (!p.isElement() || p.namespaceUri() != kXsd || isXsd(p, u"annotation"))
                    continue;
                Particle particle;
                if (isXsd(p, u"element")) {
                    particle.kind = Particle::Kind::Element;
                    particle.element = declaration(p, false);
                } else if (isXsd(p, u"sequence")) {
                    // A nested group is recorded by its kind alone; its own particles are not
                    // read.
                    particle.kind = Particle::Kind::Sequence;
                } else if (isXsd(p, u"choice")) {
                    particle.kind = Particle::Kind::Choice;
                } else if (isXsd(p, u"all")) {
                    particle.kind = Particle::Kind::All;
                } else if (isXsd(p, u"any")) {
                    particle.kind = Particle::Kind::Any;
                }
                t->particles.push_back(particle);
            }
            // The first group found is the content model. A type without a direct group, for
            // instance one with xs:complexContent, keeps Model::None and no particles.
            break;
        }
        return t;
    }

    // The declaration of an xs:element; a reference gives the top-level one it names.
    const ElementDecl *declaration(const Node &node, bool isTopLevel)
    {
        // The declaration returned may not be filled in yet when the reference points further down
        // the file; it is complete once build has ended.
        if (const auto ref = node.attribute(QStringLiteral("ref"))) {
            const QString local = qname(node, *ref).first;
            if (ElementDecl *e = topLevel.value(local))
                return e;
            throw Error(QStringLiteral("El elemento %1 no está declarado en el esquema").arg(local));
        }
        const QString name = node.attribute(QStringLiteral("name")).value_or(QString());
        // A top-level declaration was already created by the first pass of build and is only
        // filled in here; a local one is created now.
        ElementDecl *e = isTopLevel ? topLevel.value(name) : newDeclaration();
        e->name = name;
        if (const auto type = node.attribute(QStringLiteral("type"))) {
            const auto [local, ns] = qname(node, *type);
            // The namespace is tested before the maps, so a type of the schema that shares its
            // local name with a built-in one is not confused with it. The maps themselves are
            // searched by local name alone.
            if (ns == kXsd) {
                e->kind = ElementDecl::Kind::BuiltIn;
            } else if (complexTypes.contains(local)) {
                e->kind = ElementDecl::Kind::Complex;
                e->complexType = complexType(complexTypes.value(local));
            } else if (simpleTypes.contains(local)) {
                e->kind = ElementDecl::Kind::Simple;
            } else {
                throw Error(QStringLiteral("El tipo %1 no está declarado en el esquema").arg(local));
            }
            return e;
        }
        for (const Node &c : node.children()) {
            if (isXsd(c, u"complexType")) {
                e->kind = ElementDecl::Kind::Complex;
                e->complexType = complexType(c);
                return e;
            }
            if (isXsd(c, u"simpleType")) {
                e->kind = ElementDecl::Kind::Simple;
                return e;
            }
        }
        // Neither a type attribute nor an inline type: the element counts as BuiltIn.
        e->kind = ElementDecl::Kind::BuiltIn;
        return e;
    }

    void build(const Node &root)
    {
        if (!isXsd(root, u"schema"))
            throw Error(QStringLiteral("El fichero no es un esquema XML"));
        schema.targetNamespace_ = root.attribute(QStringLiteral("targetNamespace")).value_or(QString());
        const std::vector<Node> items = root.children();
        // The first pass only collects names, so that the second can resolve types and references
        // in whatever order the file declares them.
        for (const Node &n : items) {
            if (const auto name = n.attribute(QStringLiteral("name"))) {
                if (isXsd(n, u"complexType"))
                    complexTypes.insert(*name, n);
                else if (isXsd(n, u"simpleType"))
                    simpleTypes.insert(*name, n);
                else if (isXsd(n, u"element") && !topLevel.contains(*name))
                    topLevel.insert(*name, newDeclaration());
            }
        }
        for (const Node &n : items)
            if (isXsd(n, u"element"))
                schema.topLevel_.push_back(declaration(n, true));
    }
};

Schema Schema::load(const QString &path)
{
    refuseExternalEntities();
    const QByteArray bytes = readFile(path);
    const Compiled compiled(bytes);
    if (!compiled.schema())
        throw Error(QStringLiteral("El esquema %1 no es válido: %2").arg(path, compiled.error().message),
                    compiled.error().line);
    // The builder gets a tree of its own, apart from the one libxml2 compiled. It has to live
    // until build returns, because the builder's maps point into it.
    Document::Parsed parsed = Document::parse(bytes);
    Schema schema;
    Builder(schema).build(parsed.document.root());
    return schema;
}

Validation validateFile(const QString &document, const QString &schema)
{
    refuseExternalEntities();
    Validation v;
    // Declared outside the try block because the faulty line is cut from these bytes after it.
    QByteArray xmlBytes;
    try {
        const Compiled compiled(readFile(schema));
        if (!compiled.schema()) {
            // The line stays 0 here: it refers to the document, and this fault lies in the schema.
            v.reason = QStringLiteral("El esquema no es válido: ") + compiled.error().message;
            return v;
        }
        xmlBytes = readFile(document);
        Document::Parsed parsed = Document::parse(xmlBytes);
        FirstError error;
        if (!parsed.ok) {
            error.message = parsed.reason;
            error.line = parsed.line;
        } else {
            xmlSchemaValidCtxtPtr ctxt = xmlSchemaNewValidCtxt(compiled.schema());
            xmlSchemaSetValidStructuredErrors(ctxt, &FirstError::handler, &error);
            const int rc = xmlSchemaValidateDoc(ctxt, parsed.document.raw());
            xmlSchemaFreeValidCtxt(ctxt);
            // Zero means valid; a positive code and the -1 of an internal error both count as
            // failure, with a general message when no error was reported.
            if (rc == 0) {
                v.ok = true;
                return v;
            }
            if (!error.seen)
                error.message = QStringLiteral("El documento no cumple el esquema");
        }
        v.reason = error.message;
        v.line = error.line;
    } catch (const Error &e) {
        v.reason = e.message();
        return v;
    }
    if (v.line > 0) {
        const QList<QByteArray> lines = xmlBytes.split('\n');
        if (v.line <= lines.size())
            v.source = text::decodeUtf8OrWindows1252(lines[v.line - 1]).trimmed();
    }
    return v;
}

} // namespace xml
