#pragma once
// A small object model of an XML schema (XSD) file: its top-level element declarations in
// order, each declaration's type (a named or anonymous complex type, a simple type or a
// built-in data type), references to top-level elements, and each complex type's content
// model: the particles of its top-level sequence, choice or all group.
//
//   xml::Schema esquema = xml::Schema::load(ruta);      // parsed safely, checked by libxml2
//   for (const xml::ElementDecl *e : esquema.elements()) ...
//
// And the validation of a document against a schema file:
//
//   const xml::Validation v = xml::validateFile(xmlFile, xsdFile);
//   if (!v.ok) ... v.reason, v.line, v.source
#include "platform/xml/document.h"

#include <QString>

#include <memory>
#include <vector>

namespace xml {

struct ComplexType;

// An element declaration, top-level or local.
struct ElementDecl {
    QString name;
    enum class Kind { Complex, Simple, BuiltIn } kind = Kind::BuiltIn;
    const ComplexType *complexType = nullptr; // for Kind::Complex
};

// One item of a content model.
struct Particle {
    enum class Kind { Element, Sequence, Choice, All, Any, Other } kind = Kind::Other;
    // For Kind::Element: the declaration, or the top-level one a reference names.
    const ElementDecl *element = nullptr;
};

struct ComplexType {
    QString name; // "" for an anonymous type
    enum class Model { None, Sequence, Choice, All } model = Model::None;
    std::vector<Particle> particles;
};

class Schema {
public:
    // Reads and checks the schema file: a file that is missing, not XML or not a valid
    // schema throws Error with the reason. Includes and imports are never fetched.
    static Schema load(const QString &path);

    // The top-level element declarations, in the file's order.
    const std::vector<const ElementDecl *> &elements() const { return topLevel_; }
    // The schema's target namespace; "" for none.
    const QString &targetNamespace() const { return targetNamespace_; }

private:
    struct Builder;
    std::vector<std::unique_ptr<ElementDecl>> declarations_;
    std::vector<std::unique_ptr<ComplexType>> types_;
    std::vector<const ElementDecl *> topLevel_;
    QString targetNamespace_;
};

struct Validation {
    bool ok = false;
    QString reason; // the first fault
    int line = 0;   // its line in the document, 0 when none
    QString source; // the text of that line
};

// Validates the XML file `document` against the schema file `schema`, both read safely.
Validation validateFile(const QString &document, const QString &schema);

} // namespace xml
