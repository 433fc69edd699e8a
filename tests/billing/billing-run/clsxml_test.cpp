// The schema-driven document over small schemas: the skeleton, texts by path and
// occurrence, copies, removals, the tidying operations, line breaks between tags, reading a
// file and checking one.
#include "billing/billing-run/clsxml.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <string_view>
#include <gtest/gtest.h>

namespace {

using billing::ClsXML;

// Each branch of Raiz exercises one rule of the skeleton: a repeatable element of a named type
// (Lista), a choice (Opcion), a sequence nested in another (Grupo) and an element holding one of
// its own name (Detalles). "Otro" comes first so that asking for "Raiz" proves the root is found
// by name and not by position.
const char *const kEsquema = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="Otro" type="xs:string"/>
  <xs:element name="Raiz">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="A" type="xs:string"/>
        <xs:element name="Lista">
          <xs:complexType><xs:sequence>
            <xs:element name="Item" type="Item" maxOccurs="unbounded"/>
          </xs:sequence></xs:complexType>
        </xs:element>
        <xs:element name="Opcion">
          <xs:complexType><xs:choice>
            <xs:element name="Uno" type="xs:string"/>
            <xs:element name="Dos" type="xs:string"/>
          </xs:choice></xs:complexType>
        </xs:element>
        <xs:element name="Grupo">
          <xs:complexType><xs:sequence>
            <xs:element name="Visible" type="xs:string"/>
            <xs:sequence><xs:element name="Oculto" type="xs:string"/></xs:sequence>
          </xs:sequence></xs:complexType>
        </xs:element>
        <xs:element name="Detalles">
          <xs:complexType><xs:sequence>
            <xs:element name="Detalles" type="xs:string"/>
          </xs:sequence></xs:complexType>
        </xs:element>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
  <xs:complexType name="Item">
    <xs:sequence>
      <xs:element name="Texto" type="xs:string"/>
      <xs:element name="Importe" type="xs:string"/>
    </xs:sequence>
  </xs:complexType>
</xs:schema>
)";

// Inside the tests the bare name Documento means this fixture, which is why the document pointer
// is always written ClsXML::Documento.
class Documento : public test::ScriptedTest {
protected:
    test::TempProgramDir dir;
    // Shares its name with the xml namespace. Before "::" C++ looks up only namespaces and types,
    // so xml::Document still means the library's class inside the tests.
    ClsXML xml;

    void SetUp() override { xml.setFicheroXSD(dir.write(QStringLiteral("e.xsd"), kEsquema)); }

    // A document parsed from `texto`, as the class's document would stand.
    static ClsXML::Documento leer(const QByteArray &texto)
    {
        // Parse errors are not reported here: only the document part of the result is kept, so a
        // test that cares has to look at the root itself.
        return std::make_shared<xml::Document>(std::move(xml::Document::parse(texto).document));
    }
};

TEST_F(Documento, TheSkeletonHasOneElementPerDeclarationReached)
{
    // The root is matched without regard to case but written as the schema spells it, and an
    // unknown name gives an empty document. Item appears once although it may repeat, both
    // branches of the choice appear, and Oculto does not, because it sits in a sequence inside a
    // sequence.
    const struct {
        const char *raiz, *esqueleto;
    } casos[] = {
        {"Raiz", "<Raiz><A/><Lista><Item><Texto/><Importe/></Item></Lista><Opcion><Uno/><Dos/></Opcion>"
                 "<Grupo><Visible/></Grupo><Detalles><Detalles/></Detalles></Raiz>"},
        {"raiz", "<Raiz><A/><Lista><Item><Texto/><Importe/></Item></Lista><Opcion><Uno/><Dos/></Opcion>"
                 "<Grupo><Visible/></Grupo><Detalles><Detalles/></Detalles></Raiz>"},
        {"OTRO", "<Otro/>"},
        {"Nada", ""},
    };
    for (const auto &c : casos) {
        const ClsXML::Documento d = xml.CrearEsquema(QString::fromUtf8(c.raiz));
        EXPECT_EQ(d->serialize(), QByteArray(c.esqueleto)) << c.raiz;
    }
    // "Detalles" inside "Detalles": the path ends with the name twice.
    const ClsXML::Documento d = xml.CrearEsquema(QStringLiteral("Raiz"));
    EXPECT_TRUE(xml.NODO(d->node(), QStringLiteral("Raiz\\Detalles\\Detalles"), 0));
    EXPECT_FALSE(xml.NODO(d->node(), QStringLiteral("Raiz\\Grupo\\Oculto"), 0));
    // The class keeps the document it returned.
    xml.ValorNodo(d->node(), QStringLiteral("RAIZ\\a"), QStringLiteral("x"), 0);
    EXPECT_TRUE(d->serialize().startsWith("<Raiz><A>x</A>"));
}

TEST_F(Documento, TextsGoToTheOccurrenceOfThePathAndReplaceWhatItHeld)
{
    // Occurrences are counted from 0 over all matches of the whole path, not within one parent.
    // With one Item and two copies, "Raiz\Lista\Item\Texto" has occurrences 0, 1 and 2, one in
    // each Item.
    ClsXML::Documento d = xml.CrearEsquema(QStringLiteral("Raiz"));
    const xml::Node doc = d->node();
    const QString item = QStringLiteral("Raiz\\Lista\\Item");
    xml.ValorNodo(doc, item + QStringLiteral("\\Texto"), QStringLiteral("uno"), 0);
    xml.CloneNode(doc, item);
    xml.CloneNode(doc, item);
    // Copies carry the texts of the first and go at the end of its parent.
    EXPECT_EQ(xml.NODO(doc, item + QStringLiteral("\\Texto"), 2).text(), QStringLiteral("uno"));
    xml.ValorNodo(doc, item + QStringLiteral("\\Texto"), QStringLiteral("dos"), 1);
    // There are only three matches, so index 3 lies past the end and "cuatro" must not appear in
    // the result checked below.
    xml.ValorNodo(doc, item + QStringLiteral("\\Texto"), QStringLiteral("cuatro"), 3);
    EXPECT_EQ(xml.NODO(doc, QStringLiteral("Raiz\\Lista"), 0).serialize(),
              QByteArray("<Lista><Item><Texto>uno</Texto><Importe/></Item><Item><Texto>dos</Texto><Importe/></Item>"
                         "<Item><Texto>uno</Texto><Importe/></Item></Lista>"));
    EXPECT_FALSE(xml.NODO(doc, item, 3));
    // Over children, and "&" kept as a character.
    xml.ValorNodo(doc, QStringLiteral("Raiz\\Opcion"), QStringLiteral("Pérez & Hijos"), 0);
    EXPECT_EQ(xml.NODO(doc, QStringLiteral("Raiz\\Opcion"), 0).serialize(),
              QByteArray("<Opcion>P\xC3\xA9rez &amp; Hijos</Opcion>"));
    EXPECT_EQ(xml.NODO(doc, QStringLiteral("Raiz\\Opcion"), 0).text(), QStringLiteral("Pérez & Hijos"));
    // A path that matches nothing does nothing.
    xml.ValorNodo(doc, QStringLiteral("Raiz\\Nada"), QStringLiteral("x"), 0);
    xml.CloneNode(doc, QStringLiteral("Raiz\\Nada"));
    xml.EliminarNodo(doc, QStringLiteral("Raiz\\Nada"), 0);
    // Removal of the second item; a copy of a child of the starting node goes before it.
    xml.EliminarNodo(doc, item, 1);
    // The removed item held "dos", so the third item moves up to index 1 and its "uno" is found
    // there.
    EXPECT_EQ(xml.NODO(doc, item + QStringLiteral("\\Texto"), 1).text(), QStringLiteral("uno"));
    // From here paths start at the root element instead of the document, so they no longer begin
    // with "Raiz".
    const xml::Node raiz = d->root();
    xml.ValorNodo(raiz, QStringLiteral("A"), QStringLiteral("a1"), 0);
    xml.CloneNode(raiz, QStringLiteral("A"));
    xml.ValorNodo(raiz, QStringLiteral("a"), QStringLiteral("a0"), 0);
    // The pair must stand together ahead of Lista; a copy appended at the end of Raiz would leave
    // a single A there and fail this prefix.
    EXPECT_TRUE(d->serialize().startsWith("<Raiz><A>a0</A><A>a1</A><Lista>")) << d->serialize().constData();
}

TEST_F(Documento, CharactersXmlCannotHoldAreWrittenAsBlanks)
{
    // Each unsuitable UTF-16 unit becomes one blank, so the length is kept: "\r\n" turns into two
    // blanks and the tab into one. The last row is the counterpart: a complete surrogate pair,
    // accents and markup characters must come through unchanged.
    const struct {
        std::u16string_view valor, escrito;
    } casos[] = {
        {u"Nota\u0001pegada", u"Nota pegada"},
        {u"Cierre\u000Banual", u"Cierre anual"},
        {u"Fra.\r\n57\t", u"Fra.  57 "},
        {u"a\uFFFEb\uFFFFc", u"a b c"},
        {std::u16string_view(u"x\xD800y\xDC00z", 5), u"x y z"}, // halves of a pair standing alone
        {u"Año 𐐨 € & <b>", u"Año 𐐨 € & <b>"},
    };
    ClsXML::Documento d = xml.CrearEsquema(QStringLiteral("Raiz"));
    for (const auto &c : casos) {
        // Goes through a view with an explicit size so that the lone surrogates reach the class as
        // they are, with no conversion through UTF-8 that would replace them.
        const QString valor = QStringView(c.valor.data(), qsizetype(c.valor.size())).toString();
        xml.ValorNodo(d->node(), QStringLiteral("Raiz\\A"), valor, 0);
        // A is the first child of Raiz, and every round replaces its text, so one document serves
        // all the rows.
        EXPECT_EQ(d->root().firstChild().text(), QStringView(c.escrito.data(), qsizetype(c.escrito.size())).toString());
        const ClsXML::Documento leido = leer(d->serialize());
        EXPECT_FALSE(leido->root().isNull()) << "the document reads back";
    }
}

TEST_F(Documento, ClearingRemovesEmptyNodesPassByPass)
{
    // Removing the leaves empties their parents: i goes because it holds only blanks, and then o
    // has nothing left; p goes, then n, then m. A single pass over the leaves would leave o, n and
    // m behind. Only k, which has a text, survives.
    ClsXML::Documento d = leer("<r><o><i>   </i></o><k>v</k><e/><m><n><p/></n></m></r>");
    EXPECT_EQ(xml.ClearXMLFile(d->root()), d->root());
    EXPECT_EQ(d->serialize(), QByteArray("<r><k>v</k></r>"));
    // Here everything below the root is empty, which checks that the clearing stops at the node it
    // was given.
    ClsXML::Documento todo = leer("<r><a/><b> </b></r>");
    xml.ClearXMLFile(todo->root());
    EXPECT_EQ(todo->serialize(), QByteArray("<r/>")) << "the starting node stays";
}

TEST_F(Documento, BlankingEmptiesTheMarksAndTheZeros)
{
    // The mark is a text that is exactly "@" once the blanks around it are ignored; "@@" is
    // ordinary text and stays.
    ClsXML::Documento d = leer("<r><a>@</a><b> @ </b><c>@@</c></r>");
    xml.BlanquearXML(d->root());
    EXPECT_EQ(d->serialize(), QByteArray("<r><a/><b/><c>@@</c></r>"));

    // A zero may have a sign, leading blanks, repeated digits and either a comma or a point as
    // separator. Empty text does not count as zero, and neither do texts that merely contain one,
    // such as "1:00" or "20061231".
    const struct {
        const char *texto;
        bool cero;
    } casos[] = {{" 0", true},         {"0.00", true},   {"00,00", true},       {"-0", true},
                 {"0,50", false},      {"1", false},     {"1:00", false},       {"ESB12345678", false},
                 {" 12.5", false},     {"20061231", false}, {"", false},        {" 116", false},
                 {"0,00", true},       {"abc", false}};
    for (const auto &c : casos) {
        EXPECT_EQ(ClsXML::EsCero(QString::fromUtf8(c.texto)), c.cero) << c.texto;
        ClsXML::Documento z = leer(QByteArray("<r><v>") + c.texto + "</v></r>");
        xml.BlanquearCerosXML(z->root());
        // Ties the two functions together: what EsCero accepts is emptied, and anything else keeps
        // its exact text, including the leading blank of " 12.5".
        EXPECT_EQ(z->root().text(), c.cero ? QString() : QString::fromUtf8(c.texto)) << c.texto;
    }
}

TEST_F(Documento, FormattingPutsALineBreakBetweenTagsInANewDocument)
{
    // The class holds on to the document it created; formatting a different one must leave this
    // one as it was, which is checked further down.
    ClsXML::Documento propio = xml.CrearEsquema(QStringLiteral("Otro"));
    ClsXML::Documento d = leer("<a><b>1</b></a>");
    // Keeps the first document alive, so comparing pointers afterwards is meaningful: the new
    // document cannot have been given the same address.
    const ClsXML::Documento anterior = d;
    const ClsXML::Documento nuevo = xml.FormatoXML(d);
    // FormatoXML both returns the new document and stores it in the variable passed to it.
    EXPECT_EQ(nuevo, d);
    EXPECT_NE(d, anterior);
    EXPECT_EQ(d->serialize(), QByteArray("<a>\n<b>1</b>\n</a>"));
    EXPECT_EQ(d->serialize().split('\n').size(), 3);
    EXPECT_EQ(propio->serialize(), QByteArray("<Otro/>"));
    ClsXML::Documento roto = leer("<a/>");
    roto->root().setText(QStringLiteral("x"));
    // Breaks go only between two tags. Text next to a tag gets none, since a break there would
    // become part of the value.
    EXPECT_EQ(xml.FormatoXML(roto)->serialize(), QByteArray("<a>x</a>"));
    // A document that does not read back, or an empty one, is an error; the argument stays.
    for (ClsXML::Documento malo : {leer("<a/>"), std::make_shared<xml::Document>()}) {
        // The second document has no root, so there is nothing to spoil. In the first, setText
        // puts in a control character directly, without the replacement that ValorNodo makes, and
        // the serialized text can no longer be parsed.
        if (malo->root())
            malo->root().setText(QStringLiteral("\u0001"));
        const ClsXML::Documento antes = malo;
        EXPECT_THROW(xml.FormatoXML(malo), xml::Error);
        EXPECT_EQ(malo, antes);
    }
}

TEST_F(Documento, ReadingAFileDropsLineBreaksAndTheBlanksBetweenTags)
{
    // The double blank in "uno  dos" lies inside a text and must survive, unlike the indentation
    // between tags in the second file.
    const QByteArray plano = "<Raiz><A>uno  dos</A><Lista><Item><Texto>a b</Texto></Item></Lista></Raiz>";
    xml.setFicheroXML(dir.write(QStringLiteral("plano.xml"), plano));
    const QByteArray leidoPlano = xml.CargarXML()->serialize();
    xml.setFicheroXML(dir.write(QStringLiteral("sangrado.xml"),
                                "<?xml version=\"1.0\"?>\r\n<Raiz>\r\n  <A>uno  dos</A>\r\n  <Lista>\r\n    <Item>\n"
                                "      <Texto xsd:nil='true'>a b</Texto>\n    </Item>\n  </Lista>\n</Raiz>\n"));
    // The two files differ in declaration, indentation, line endings and the xsd:nil attribute,
    // and none of these may show in the result.
    EXPECT_EQ(xml.CargarXML()->serialize(), leidoPlano);
    EXPECT_EQ(leidoPlano, plano);
    // Latin-1 by its declaration, and longer than 32 767 characters.
    QByteArray largo = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><t>a\xF1o</t>";
    // Each round adds 17 characters, 85,000 in all, well past the 32,767 limit of a signed 16-bit
    // length.
    for (int i = 0; i < 5000; ++i)
        largo += "<x>0123456789</x>";
    largo += "</r>";
    xml.setFicheroXML(dir.write(QStringLiteral("largo.xml"), largo));
    const ClsXML::Documento d = xml.CargarXML();
    EXPECT_EQ(d->root().firstChild().text(), QStringLiteral("año"));
    // The 5000 x elements and the one t.
    EXPECT_EQ(d->root().children().size(), 5001u);
    // A missing file is an empty document, and it is not created.
    const QString falta = dir.file(QStringLiteral("falta.xml"));
    xml.setFicheroXML(falta);
    EXPECT_TRUE(xml.CargarXML()->root().isNull());
    EXPECT_FALSE(QFile::exists(falta));
}

TEST_F(Documento, CheckingAFileShowsWhyItBreaksTheSchema)
{
    xml.setFicheroXML(dir.write(QStringLiteral("bien.xml"), "<Otro>x</Otro>"));
    EXPECT_TRUE(xml.ComprobarFichero());
    xml.setFicheroXML(dir.write(QStringLiteral("mal.xml"), "<Raiz>\n<B/>\n</Raiz>"));
    // The answer has to be queued before the call, because the failing check opens a message box.
    // The valid file above needs none, and the count of one confirms that it showed nothing.
    test::messageBoxes().answer(ui::vbOK);
    EXPECT_FALSE(xml.ComprobarFichero());
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown()[0];
    EXPECT_EQ(caja.title, QStringLiteral("Aviso"));
    EXPECT_EQ(caja.icon, ui::vbInformation);
    const QStringList lineas = caja.text.split(u'\n');
    // Stops the test if the count is wrong, since the lines are then read by index.
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_EQ(lineas[0], QString(57, u'-'));
    EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("Motivo: "))) << lineas[1].toStdString();
    EXPECT_TRUE(lineas[1].contains(QStringLiteral("B"))) << lineas[1].toStdString();
    // The message quotes the offending source, here the B element, which Raiz does not declare.
    EXPECT_EQ(lineas[2], QStringLiteral("Cadena Origen: <B/>"));
    EXPECT_EQ(lineas[3], QString(57, u'-'));
}

TEST_F(Documento, ASchemaWhoseTypesContainThemselvesIsRefused)
{
    // The recursion is optional in each schema (minOccurs="0"), so finite documents exist, but a
    // skeleton that includes every declared element would never end. The three rows reach the same
    // loop directly, through a second type and through a reference to the root.
    const struct {
        const char *nombre, *esquema;
    } casos[] = {
        {"named type", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="r" type="N"/>
  <xs:complexType name="N"><xs:sequence><xs:element name="hijo" type="N" minOccurs="0"/></xs:sequence></xs:complexType>
</xs:schema>)"},
        {"through another type", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="r" type="P"/>
  <xs:complexType name="P"><xs:sequence><xs:element name="q" type="Q"/></xs:sequence></xs:complexType>
  <xs:complexType name="Q"><xs:sequence><xs:element name="p" type="P" minOccurs="0"/></xs:sequence></xs:complexType>
</xs:schema>)"},
        {"reference", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="r"><xs:complexType><xs:sequence><xs:element ref="r" minOccurs="0"/></xs:sequence></xs:complexType></xs:element>
</xs:schema>)"},
    };
    for (const auto &c : casos) {
        xml.setFicheroXSD(dir.write(QStringLiteral("recursivo.xsd"), c.esquema));
        // Caught by hand instead of with EXPECT_THROW because the message is checked too;
        // ADD_FAILURE lets the remaining rows run.
        try {
            xml.CrearEsquema(QStringLiteral("r"));
            ADD_FAILURE() << c.nombre << ": no error";
        } catch (const xml::Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("se contiene a sí mismo"))) << e.message().toStdString();
        }
    }
    // The schema has no target namespace: another one cannot be asked for.
    xml.setFicheroXSD(dir.write(QStringLiteral("e.xsd"), kEsquema));
    // The ordinary schema is put back first, so this error can only come from the namespace and
    // not from the recursion.
    xml.setMstarget(QStringLiteral("urn:otro"));
    EXPECT_THROW(xml.CrearEsquema(QStringLiteral("Raiz")), xml::Error);
}

} // namespace
