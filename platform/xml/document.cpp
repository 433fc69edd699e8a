/*
 * Wraps libxml2 trees in two types: a Document owns a tree and frees it, while a Node is a bare
 * pointer into one and frees nothing when it goes. Text crosses the border as UTF-8 in both
 * directions. Creating an empty document and parsing one both install the refusing entity loader
 * first, and that step also silences the printing of libxml2. The reason of a failed parse is
 * therefore read from the parser context.
 */
#include "platform/xml/document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <QFile>

namespace xml {

namespace {

// The pointer is good only while the byte array lives; a temporary array lasts until the end of
// the full expression that makes the call.
const xmlChar *utf8(const QByteArray &b) { return reinterpret_cast<const xmlChar *>(b.constData()); }

QString fromXml(const xmlChar *s) { return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString(); }

// A string libxml2 allocated, freed when it goes.
QString taken(xmlChar *s)
{
    const QString r = fromXml(s);
    xmlFree(s);
    return r;
}

xmlParserInputPtr refuse(const char *, const char *, xmlParserCtxtPtr) { return nullptr; }

// Errors are reported to the callers through the parser context, never printed.
void silent(void *, const char *, ...) {}
void silentStructured(void *, xmlErrorPtr) {}

} // namespace

int safeParseOptions() { return XML_PARSE_NONET; }

void refuseExternalEntities()
{
    // libxml2 keeps these per thread; the programs parse on one thread.
    static thread_local bool done = false;
    if (done)
        return;
    done = true;
    xmlInitParser();
    xmlSetExternalEntityLoader(refuse);
    xmlSetGenericErrorFunc(nullptr, silent);
    xmlSetStructuredErrorFunc(nullptr, silentStructured);
}

QString Node::name() const
{
    switch (node_->type) {
    case XML_ELEMENT_NODE:
        if (node_->ns && node_->ns->prefix)
            return fromXml(node_->ns->prefix) + u':' + fromXml(node_->name);
        return fromXml(node_->name);
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE: return QStringLiteral("#document");
    default: return fromXml(node_->name);
    }
}

bool Node::isElement() const { return node_->type == XML_ELEMENT_NODE; }

QString Node::localName() const { return fromXml(node_->name); }

QString Node::namespaceUri() const { return node_->ns ? fromXml(node_->ns->href) : QString(); }

std::optional<QString> Node::attribute(const QString &name) const
{
    if (!isElement())
        return std::nullopt;
    xmlChar *v = xmlGetNoNsProp(node_, utf8(name.toUtf8()));
    if (!v)
        return std::nullopt;
    return taken(v);
}

QString Node::namespaceOfPrefix(const QString &prefix) const
{
    const QByteArray p = prefix.toUtf8();
    // libxml2 takes a null prefix, not an empty string, as the default namespace. The search
    // climbs from the node through its ancestors.
    xmlNsPtr ns = xmlSearchNs(node_->doc, node_, prefix.isEmpty() ? nullptr : utf8(p));
    return ns ? fromXml(ns->href) : QString();
}

std::vector<Node> Node::children() const
{
    std::vector<Node> r;
    for (xmlNodePtr c = node_->children; c; c = c->next)
        r.emplace_back(c);
    return r;
}

bool Node::hasChildren() const { return node_->children != nullptr; }

Node Node::firstChild() const { return Node(node_->children); }

Node Node::parent() const { return Node(node_->parent); }

QString Node::text() const
{
    // The document node answers with the text of its root, so comments beside the root add
    // nothing; without a root the text is empty.
    if (node_->type == XML_DOCUMENT_NODE) {
        xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(node_));
        return root ? taken(xmlNodeGetContent(root)) : QString();
    }
    return taken(xmlNodeGetContent(node_));
}

void Node::setText(const QString &value)
{
    while (node_->children) {
        xmlNodePtr c = node_->children;
        // xmlFreeNode does not mend the links of the parent and siblings, so each child is
        // unlinked first. Node values that pointed into the old content are invalid afterwards.
        xmlUnlinkNode(c);
        xmlFreeNode(c);
    }
    if (!value.isEmpty())
        xmlAddChild(node_, xmlNewText(utf8(value.toUtf8())));
}

// The tree takes the child over. libxml2 merges adjacent text nodes and frees the added one, so a
// text node's handle must not be used after this call.
void Node::appendChild(Node child) { xmlAddChild(node_, child.node_); }

void Node::insertBefore(Node child, Node before) { xmlAddPrevSibling(before.node_, child.node_); }

void Node::removeChild(Node child)
{
    xmlUnlinkNode(child.node_);
    xmlFreeNode(child.node_);
}

// The copy belongs to no tree until it is placed, and freeing the document does not free it before
// then.
Node Node::cloneDeep() const { return Node(xmlDocCopyNode(node_, node_->doc, 1)); }

QByteArray Node::serialize() const
{
    xmlBufferPtr buffer = xmlBufferCreate();
    // Level 0 and format 0 add no indentation, so the text content stays as it is. A prefix
    // declared on an ancestor is not declared again here.
    xmlNodeDump(buffer, node_->doc, node_, 0, 0);
    const QByteArray r(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return r;
}

Document::Document()
{
    refuseExternalEntities();
    doc_ = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
}

Document::~Document()
{
    if (doc_)
        xmlFreeDoc(doc_);
}

// The tree keeps its address when it changes owner, so existing Node values stay valid. The source
// is left with null, which its destructor skips.
Document::Document(Document &&other) noexcept : doc_(other.doc_) { other.doc_ = nullptr; }

Document &Document::operator=(Document &&other) noexcept
{
    // Without this test a self-move would free the tree and leave the document null.
    if (this != &other) {
        if (doc_)
            xmlFreeDoc(doc_);
        doc_ = other.doc_;
        other.doc_ = nullptr;
    }
    return *this;
}

Document::Parsed Document::parse(const QByteArray &bytes)
{
    refuseExternalEntities();
    Parsed r;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        r.reason = QStringLiteral("No hay memoria para leer el documento");
        return r;
    }
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                      safeParseOptions());
    if (doc && ctxt->wellFormed) {
        r.document = Document(doc);
        r.ok = true;
    } else {
        if (doc)
            xmlFreeDoc(doc);
        // The message belongs to the context, so it is copied before the context is freed; libxml2
        // ends it with a line break, hence the trimming.
        const xmlError *e = &ctxt->lastError;
        r.reason = e->message ? fromXml(reinterpret_cast<const xmlChar *>(e->message)).trimmed()
                              : QStringLiteral("El documento está vacío");
        r.line = e->line;
    }
    xmlFreeParserCtxt(ctxt);
    return r;
}

Node Document::node() const { return Node(reinterpret_cast<xmlNodePtr>(doc_)); }

Node Document::root() const { return Node(xmlDocGetRootElement(doc_)); }

Node Document::createElement(const QString &name)
{
    // Like a clone, the new element has to be appended or inserted before the tree owns it.
    return Node(xmlNewDocNode(doc_, nullptr, utf8(name.toUtf8()), nullptr));
}

QByteArray Document::serialize() const
{
    QByteArray r;
    // Comments and processing instructions beside the root are written too, in order and with
    // nothing between them; the DTD is left out.
    for (const Node &n : node().children())
        if (n.raw()->type != XML_DTD_NODE)
            r += n.serialize();
    return r;
}

void Document::save(const QString &path, const char *encoding) const
{
    if (xmlSaveFileEnc(QFile::encodeName(path).constData(), doc_, encoding) < 0)
        throw Error(QStringLiteral("No se pudo escribir el fichero %1").arg(path));
}

} // namespace xml
