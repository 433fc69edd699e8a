#pragma once
// A document built from an XML schema: one element for every element declaration reached
// from a chosen top-level element, nested as declared, in declaration order (every
// alternative of a choice, one element whatever the occurrences, nothing for groups nested
// in a content model); then texts put in by node path, copies, searches and removals by path,
// tidying, line breaks between tags, reading a file and checking one against the schema.
//
//   ClsXML xml;
//   xml.setFicheroXSD(programa + "/efactura.xsd");
//   ClsXML::Documento doc = xml.CrearEsquema("XML-CCI");
//   xml.ValorNodo(doc->node(), "XML-CCI\\CABECERA\\Modalidad", "I", 0);
//   xml.FormatoXML(doc);                   // a new document, one tag per line
//
// A node path is the names from a starting node down to a node, the starting node not
// counted, joined by "\" and compared without regard to case; an occurrence (from 0) picks
// one of the nodes sharing a path, in document order. A path that matches nothing is no
// error. Failures of the XML layer (a missing or invalid schema, a schema whose types contain
// themselves, a document that does not read back) are thrown as xml::Error; ComprobarFichero
// alone reports through a box.
#include "platform/xml/document.h"
#include "platform/xml/schema.h"

#include <QString>

#include <memory>
#include <optional>

namespace billing {

class ClsXML {
public:
    using Documento = std::shared_ptr<xml::Document>;

    // The namespace under which the schema is read; "" (a schema without target namespace)
    // unless set.
    void setMstarget(const QString &v) { mstarget_ = v; }
    QString mstarget() const { return mstarget_; }
    void setFicheroXSD(const QString &v) { ficheroXsd_ = v; }
    QString FicheroXSD() const { return ficheroXsd_; }
    // The file ComprobarFichero and CargarXML read; the caller saves the document under it.
    void setFicheroXML(const QString &v) { ficheroXml_ = v; }
    QString FicheroXML() const { return ficheroXml_; }

    // Whether FicheroXML is valid against FicheroXSD. When it is not, an information box
    // "Aviso" shows the reason and the text of the line at fault between two rules.
    bool ComprobarFichero();
    // A new skeleton document for the top-level element named `raiz` (without regard to
    // case); empty when there is none. It is the class's own document until the next call.
    Documento CrearEsquema(const QString &raiz);

    // The text of the node at the path: whatever it held is replaced by that one text, its
    // characters that XML 1.0 cannot hold (control characters such as U+0001 or the manual
    // line break U+000B, line breaks and tabs too, U+FFFE, U+FFFF, a lone surrogate) as blanks.
    void ValorNodo(xml::Node inicio, const QString &ruta, const QString &valor, int ocurrencia);
    // A deep copy of the first node at the path, as the last child of its parent, or right
    // before it when it is a child of `inicio`.
    void CloneNode(xml::Node inicio, const QString &ruta);
    // Removes, in passes until one removes nothing, every node without children whose text
    // without blanks around it is empty; `inicio` itself stays.
    xml::Node ClearXMLFile(xml::Node inicio);
    void EliminarNodo(xml::Node inicio, const QString &ruta, int ocurrencia);
    // The node at the path, or a null node.
    xml::Node NODO(xml::Node inicio, const QString &ruta, int ocurrencia);
    // Empties every text "@" (blanks around it aside).
    xml::Node BlanquearXML(xml::Node inicio);
    // Empties every text that is a number worth zero: " 0", "0.00", "00,00"; "0,50", "1",
    // "1:00" and "20061231" stay.
    xml::Node BlanquearCerosXML(xml::Node inicio);
    // The document's text with a line break between every two adjacent tags, parsed anew;
    // `documento` is set to the new document, which is returned. The class's own document
    // is not changed. A text that does not parse (an empty document among them) throws
    // xml::Error and leaves `documento` as it was.
    Documento FormatoXML(Documento &documento);
    // FicheroXML, read as bytes (its encoding from its declaration), its line breaks and the
    // blanks between tags removed, parsed; a missing file or a text that does not parse gives
    // an empty document. The file is never created.
    Documento CargarXML();

    // Whether a text is a number worth zero, as BlanquearCerosXML takes it.
    static bool EsCero(const QString &texto);

private:
    void CrearElemento(const xml::ElementDecl &declaracion, xml::Node padre,
                       std::vector<const xml::ComplexType *> &recorridos);
    void RecorrerTipoComplejo(const xml::ComplexType &tipo, xml::Node nodo,
                              std::vector<const xml::ComplexType *> &recorridos);
    xml::Node Buscar(xml::Node inicio, const QString &ruta, int ocurrencia);

    QString mstarget_;
    QString ficheroXsd_;
    QString ficheroXml_;
    Documento documento_;
    std::optional<xml::Schema> esquema_;
};

} // namespace billing
