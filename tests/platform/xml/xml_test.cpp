// The XML layer: documents built and parsed, texts that stay texts, the schema model, the
// validation with its reason and line, and parsing that never fetches or reads anything else.
#include "platform/xml/document.h"
#include "platform/xml/schema.h"
#include "tests/support/localserver.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// The names joined in the order the schema lists them, so one comparison covers number, names and
// order.
QString nombres(const xml::Schema &s)
{
    QStringList r;
    for (const xml::ElementDecl *e : s.elements())
        r << e->name;
    return r.join(u',');
}

class Xml : public ::testing::Test {
protected:
    // A folder for each test, as gtest builds a new fixture every time; files of the same name in
    // two tests do not meet.
    test::TempProgramDir dir;
    QString escribir(const QString &nombre, const QByteArray &texto) { return dir.write(nombre, texto); }
};

TEST_F(Xml, ATextIsStoredAsItStandsAndEscapedWhenWritten)
{
    xml::Document d;
    xml::Node raiz = d.createElement(QStringLiteral("a"));
    d.node().appendChild(raiz);
    xml::Node b = d.createElement(QStringLiteral("b"));
    raiz.appendChild(b);
    // The argument is plain text, not markup: "&amp;" is five characters to be kept. On writing,
    // its "&" is escaped once more and becomes "&amp;amp;", so that reading the result gives the
    // same five characters back.
    b.setText(QStringLiteral("A &amp; B < C"));
    EXPECT_EQ(b.text(), QStringLiteral("A &amp; B < C"));
    EXPECT_EQ(d.serialize(), QByteArray("<a><b>A &amp;amp; B &lt; C</b></a>"));
    // A new text replaces children too; an empty one leaves the element empty.
    raiz.setText(QStringLiteral("x"));
    EXPECT_EQ(d.serialize(), QByteArray("<a>x</a>"));
    // An empty text must not leave an empty text node behind: the element is written in its short
    // form, <a/>.
    raiz.setText(QString());
    EXPECT_EQ(d.serialize(), QByteArray("<a/>"));
    EXPECT_EQ(d.node().name(), QStringLiteral("#document"));
}

TEST_F(Xml, ParsingTakesTheEncodingFromTheDeclarationAndSavingWritesLatin1WithReferences)
{
    // The byte F1 is "ñ" in Latin-1 but not valid UTF-8 before an "o", so the parse succeeds only
    // if the declared encoding is followed.
    const auto p = xml::Document::parse(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>a\xF1o</a>"));
    ASSERT_TRUE(p.ok) << p.reason.toStdString();
    EXPECT_EQ(p.document.root().text(), QStringLiteral("año"));
    // Setting the text through root() changes the document that is saved next, so a Node refers to
    // the tree and is no copy of it.
    p.document.root().setText(QStringLiteral("año 100 € ü"));
    const QString f = dir.file(QStringLiteral("s.xml"));
    p.document.save(f, "ISO-8859-1");
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // "ñ" and "ü" exist in Latin-1 and are written as the single bytes F1 and FC. "€" does not,
    // and becomes a reference to its code point, 8364. Saving also adds the declaration and a last
    // line break, which serialize() leaves out.
    EXPECT_EQ(file.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>a\xF1o 100 &#8364; \xFC</a>\n"));
    // A document that is not well formed gives no exception: ok is false, reason and line are
    // filled in, and the root is null.
    const auto malo = xml::Document::parse("<a><b></a>");
    EXPECT_FALSE(malo.ok);
    EXPECT_FALSE(malo.reason.isEmpty());
    EXPECT_EQ(malo.line, 1);
    EXPECT_TRUE(malo.document.root().isNull());
}

TEST_F(Xml, TheSchemaModelFollowsTypesReferencesAndContentModels)
{
    // One schema holds each case the model has to tell apart: a named type, an inline one, a
    // reference, a choice, an "all", a nested sequence and a wildcard.
    const QString xsd = escribir(QStringLiteral("m.xsd"), R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="Raiz" type="T"/>
  <xs:element name="Hoja" type="xs:string"/>
  <xs:element name="Otra"><xs:simpleType><xs:restriction base="xs:string"/></xs:simpleType></xs:element>
  <xs:complexType name="T">
    <xs:sequence>
      <xs:element ref="Hoja"/>
      <xs:element name="Local"><xs:complexType><xs:choice><xs:element name="X" type="S"/><xs:element name="Y"><xs:complexType><xs:all><xs:element name="Z" type="xs:string"/></xs:all></xs:complexType></xs:element></xs:choice></xs:complexType></xs:element>
      <xs:sequence><xs:element name="Anidado" type="xs:string"/></xs:sequence>
      <xs:any namespace="##other" minOccurs="0"/>
    </xs:sequence>
  </xs:complexType>
  <xs:simpleType name="S"><xs:restriction base="xs:int"/></xs:simpleType>
</xs:schema>)");
    const xml::Schema s = xml::Schema::load(xsd);
    // Only the three top-level elements are listed; Local, X, Y, Z and Anidado are reached through
    // the particles of their types.
    EXPECT_EQ(nombres(s), QStringLiteral("Raiz,Hoja,Otra"));
    EXPECT_EQ(s.targetNamespace(), QString());
    const xml::ElementDecl *raiz = s.elements()[0];
    ASSERT_EQ(raiz->kind, xml::ElementDecl::Kind::Complex);
    const xml::ComplexType *t = raiz->complexType;
    EXPECT_EQ(t->name, QStringLiteral("T"));
    EXPECT_EQ(t->model, xml::ComplexType::Model::Sequence);
    // The four are Hoja, Local, the inner sequence and the wildcard. The inner sequence counts as
    // one particle and is not merged into the outer one, which would lose its grouping.
    ASSERT_EQ(t->particles.size(), 4u);
    // Compares pointers, so a second declaration with the same content would not pass.
    EXPECT_EQ(t->particles[0].element, s.elements()[1]) << "a reference is the top-level declaration";
    const xml::ComplexType *local = t->particles[1].element->complexType;
    EXPECT_EQ(local->model, xml::ComplexType::Model::Choice);
    // X has the named type S, a restriction of xs:int. A type derived in the schema is Simple even
    // though its base is built in.
    EXPECT_EQ(local->particles[0].element->kind, xml::ElementDecl::Kind::Simple);
    EXPECT_EQ(local->particles[1].element->complexType->model, xml::ComplexType::Model::All);
    EXPECT_EQ(t->particles[2].kind, xml::Particle::Kind::Sequence);
    EXPECT_EQ(t->particles[3].kind, xml::Particle::Kind::Any);
    EXPECT_EQ(s.elements()[2]->kind, xml::ElementDecl::Kind::Simple);
    // Hoja uses xs:string directly, so it is BuiltIn, while Otra above restricts the same type and
    // is Simple.
    EXPECT_EQ(s.elements()[1]->kind, xml::ElementDecl::Kind::BuiltIn);

    // The first text is sound XML but no schema; the second is a schema whose element names a type
    // that is not declared. Both must throw, as must a file that does not exist.
    for (const char *malo : {"<a/>", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element "
                                     "name=\"a\" type=\"Nada\"/></xs:schema>"}) {
        EXPECT_THROW(xml::Schema::load(escribir(QStringLiteral("malo.xsd"), malo)), xml::Error) << malo;
    }
    EXPECT_THROW(xml::Schema::load(dir.file(QStringLiteral("no-existe.xsd"))), xml::Error);
}

TEST_F(Xml, ValidationGivesTheReasonAndTheLineAtFault)
{
    const QString xsd = escribir(QStringLiteral("v.xsd"), R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="a"><xs:complexType><xs:sequence><xs:element name="b" type="xs:int"/></xs:sequence></xs:complexType></xs:element>
</xs:schema>)");
    EXPECT_TRUE(xml::validateFile(escribir(QStringLiteral("bien.xml"), "<a>\n<b>7</b>\n</a>"), xsd).ok);
    // The schema allows only "b" inside "a", so the element at fault is "c", on the second line.
    const xml::Validation v = xml::validateFile(escribir(QStringLiteral("mal.xml"), "<a>\n  <c>7</c>\n</a>"), xsd);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.line, 2);
    // The source line comes back without its two leading spaces.
    EXPECT_EQ(v.source, QStringLiteral("<c>7</c>"));
    EXPECT_TRUE(v.reason.contains(QStringLiteral("c"))) << v.reason.toStdString();
    const xml::Validation roto = xml::validateFile(escribir(QStringLiteral("roto.xml"), "<a>\n<b>7</a>"), xsd);
    EXPECT_FALSE(roto.ok);
    EXPECT_EQ(roto.line, 2);
    // A missing document is a failed validation and not an exception.
    EXPECT_FALSE(xml::validateFile(dir.file(QStringLiteral("falta.xml")), xsd).ok);
}

// A web server on 127.0.0.1 that records what it was asked for.
class Servidor {
public:
    // With -u Python does not hold back its output, so a request can be seen as soon as it is
    // logged.
    explicit Servidor(const QString &carpeta)
        : server_(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("{port}"),
                   QStringLiteral("--bind"), QStringLiteral("127.0.0.1")},
                  carpeta)
    {
    }
    bool start() { return server_.start(); }
    quint16 port() const { return server_.port(); }
    // What the server logged, once it has had time to log a request.
    QString peticiones()
    {
        QElapsedTimer reloj;
        reloj.start();
        // Waits the full half second even when nothing arrives, since the absence of a request can
        // only be judged after giving it time. Events are processed meanwhile so that the server's
        // output can come in.
        while (reloj.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        registro_ += server_.output();
        return registro_;
    }

private:
    QString registro_;

public:

private:
    test::LocalServer server_;
};

TEST_F(Xml, NothingIsFetchedOrExpanded)
{
    // The files hold a marker that appears nowhere else, so finding "SECRETO" in a result would
    // prove that an entity was read.
    escribir(QStringLiteral("web/secreto.txt"), "SECRETO-HTTP");
    escribir(QStringLiteral("web/otro.xsd"), "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                                             "targetNamespace=\"urn:otro\"/>");
    const QString local = escribir(QStringLiteral("local.txt"), "SECRETO-LOCAL");
    Servidor web(dir.file(QStringLiteral("web")));
    ASSERT_TRUE(web.start());
    // The port is known only once the server has started, so the addresses in the documents are
    // put together after that.
    const QString http = QStringLiteral("http://127.0.0.1:%1/").arg(web.port());

    // Two external entities, one to a local file and one to the web server, are both used in the
    // body.
    const QByteArray documento =
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE a [\n<!ENTITY f SYSTEM \"file://%1\">\n"
                       "<!ENTITY h SYSTEM \"%2secreto.txt\">\n]>\n<a><b>&f;</b><c>&h;</c></a>")
            .arg(local, http)
            .toUtf8();
    const auto p = xml::Document::parse(documento);
    // The document is accepted although its entities are not resolved; refusing it would fail
    // here.
    ASSERT_TRUE(p.ok) << p.reason.toStdString();
    EXPECT_FALSE(p.document.root().text().contains(QStringLiteral("SECRETO")));
    // The written form is checked as well as the text, since the content could hide in a node that
    // text() does not show.
    EXPECT_FALSE(p.document.serialize().contains("SECRETO"));
    // A DTD fetched from the network is never read either.
    const auto conDtd = xml::Document::parse(
        QStringLiteral("<!DOCTYPE a SYSTEM \"%1x.dtd\"><a/>").arg(http).toUtf8());
    EXPECT_TRUE(conDtd.ok);

    // A schema that imports another from the web: the import is not fetched.
    const QString xsd = escribir(QStringLiteral("importa.xsd"),
                                 QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                                "<xs:import namespace=\"urn:otro\" schemaLocation=\"%1otro.xsd\"/>"
                                                "<xs:element name=\"a\" type=\"xs:string\"/></xs:schema>")
                                     .arg(http)
                                     .toUtf8());
    // Either outcome is allowed here; what counts is the server's log at the end.
    try {
        xml::Schema::load(xsd);
    } catch (const xml::Error &) {
        // Refusing the schema is as good as not fetching its import.
    }
    // The result is not looked at: the call is made so that validation, too, gets the chance to
    // follow the entities and the import.
    xml::validateFile(escribir(QStringLiteral("doc.xml"), documento), xsd);
    // Read after every step, so one check covers both parses, the schema and the validation. The
    // message after << is built only on failure, so a pass waits only once.
    EXPECT_FALSE(web.peticiones().contains(QStringLiteral("GET"))) << web.peticiones().toStdString();
}

} // namespace
