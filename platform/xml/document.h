#pragma once
// XML documents over libxml2, parsed safely: never with network access, never expanding
// entities or loading a DTD, and with a loader of external entities that refuses every one,
// so that parsing a file fetches nothing and reads no other file.
//
//   xml::Document doc = xml::Document::parse(bytes).document;   // the encoding from the declaration
//   xml::Node raiz = doc.createElement(QStringLiteral("XML-CCI"));
//   doc.node().appendChild(raiz);
//   raiz.setText(QStringLiteral("A & B"));                      // one text node, "&" kept
//   doc.save(path, "ISO-8859-1");                               // declaration, character references
#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace xml {

// A failure of the XML layer, with a Spanish description and the line it concerns (0: none).
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message, int line = 0)
        : std::runtime_error(message.toStdString()), message_(message), line_(line)
    {
    }
    const QString &message() const { return message_; }
    int line() const { return line_; }

private:
    QString message_;
    int line_;
};

// The parse and load options every parse uses: no network, entities left as they stand.
int safeParseOptions();
// Installs the external-entity loader that refuses everything; every entry point of this
// layer calls it, so it holds before anything is parsed.
void refuseExternalEntities();

// A node of a document, not owning it: valid while its document lives and the node is in it.
class Node {
public:
    Node() = default;
    explicit Node(_xmlNode *node) : node_(node) {}

    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    friend bool operator==(const Node &a, const Node &b) { return a.node_ == b.node_; }

    // The element's tag; "#text", "#comment", "#cdata-section", "#document" and the like for
    // nodes of other kinds.
    QString name() const;
    bool isElement() const;
    // The element's local name and its namespace ("" for none).
    QString localName() const;
    QString namespaceUri() const;
    // The value of an attribute without namespace, or nothing.
    std::optional<QString> attribute(const QString &name) const;
    // The namespace bound to `prefix` ("" the default one) where the node stands.
    QString namespaceOfPrefix(const QString &prefix) const;

    std::vector<Node> children() const;
    bool hasChildren() const;
    Node firstChild() const;
    Node parent() const;

    // The text of the node and of all its descendants, joined.
    QString text() const;
    // Replaces all the node's content with one text node holding `value` as it stands ("&"
    // is text, no entity); an empty value leaves the node empty.
    void setText(const QString &value);

    void appendChild(Node child);
    void insertBefore(Node child, Node before);
    // Removes the child with its subtree and frees it.
    void removeChild(Node child);
    // A deep copy, with every descendant and its text, in the same document and not placed
    // anywhere yet: append or insert it.
    Node cloneDeep() const;

    // The node's XML text, UTF-8, without a declaration.
    QByteArray serialize() const;

    _xmlNode *raw() const { return node_; }

private:
    _xmlNode *node_ = nullptr;
};

class Document {
public:
    // An empty document: no declaration, no root.
    Document();
    ~Document();
    Document(Document &&other) noexcept;
    Document &operator=(Document &&other) noexcept;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    struct Parsed;
    // Parses `bytes`, the encoding taken from the declaration (UTF-8 without one). A text
    // that does not parse gives an empty document and the reason.
    static Parsed parse(const QByteArray &bytes);

    // The document itself as a node (its children: the root element and any others).
    Node node() const;
    Node root() const;
    Node createElement(const QString &name);

    // The XML text of the root element (or nothing), UTF-8, without a declaration.
    QByteArray serialize() const;
    // Writes the file with the declaration of version 1.0 and `encoding`; characters the
    // encoding lacks become character references. Throws Error when it cannot be written.
    void save(const QString &path, const char *encoding) const;

    _xmlDoc *raw() const { return doc_; }

private:
    explicit Document(_xmlDoc *doc) : doc_(doc) {}
    _xmlDoc *doc_;
};

struct Document::Parsed {
    Document document;
    bool ok = false;
    QString reason; // why it did not parse
    int line = 0;
};

} // namespace xml
