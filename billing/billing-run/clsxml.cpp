/*
 * Builds a skeleton XML document by walking a schema's declarations, then fills, copies, empties
 * and removes nodes. CrearEsquema sets the class's own schema and document; the node methods work
 * on the tree of the node they are given, whichever document it belongs to. Those taking a path
 * all go through Buscar, so they agree on what a path and an occurrence mean.
 */
#include "billing/billing-run/clsxml.h"

#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace billing {

namespace {

const QString kRaya(57, u'-');

// Every node without children below `inicio` (children in order, going down into nodes
// that have children), handed to `hoja`, which may remove it.
void recorrerHojas(xml::Node inicio, const std::function<void(xml::Node)> &hoja)
{
    // The test for children comes before the descent, so a node that loses its last child during
    // this walk is not handed over itself; only another walk meets it as a leaf.
    for (const xml::Node &n : inicio.children()) {
        if (n.hasChildren())
            recorrerHojas(n, hoja);
        else
            hoja(n);
    }
}

// The text as an XML 1.0 document can hold it: control characters, U+FFFE, U+FFFF and
// halves of surrogate pairs standing alone become blanks.
QString textoXml(const QString &valor)
{
    QString t = text::blankControls(valor);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            t[i] = u' ';
    }
    return t;
}

// A leaf emptied: a text goes, so that its element ends empty.
void vaciar(xml::Node hoja)
{
    if (hoja.isElement())
        hoja.setText(QString());
    else
        hoja.parent().removeChild(hoja);
}

} // namespace

bool ClsXML::EsCero(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    // The number's whole value, written the Spanish way or with a decimal point.
    if (const auto espanol = text::toDouble(t))
        return *espanol == 0;
    // The pattern must match the whole text before `val` is asked, so a text that merely begins
    // with a zero, such as "0:00", does not pass here.
    static const QRegularExpression conPunto(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return conPunto.match(t).hasMatch() && text::val(t) == 0;
}

bool ClsXML::ComprobarFichero()
{
    const xml::Validation v = xml::validateFile(ficheroXml_, ficheroXsd_);
    if (v.ok)
        return true;
    ui::MsgBox(kRaya + QStringLiteral("\r\nMotivo: ") + v.reason + QStringLiteral("\r\nCadena Origen: ") + v.source
                   + QStringLiteral("\r\n") + kRaya,
               ui::vbInformation, QStringLiteral("Aviso"));
    return false;
}

ClsXML::Documento ClsXML::CrearEsquema(const QString &raiz)
{
    esquema_ = xml::Schema::load(ficheroXsd_);
    if (esquema_->targetNamespace() != mstarget_)
        throw xml::Error(QStringLiteral("El esquema %1 no tiene el espacio de nombres \"%2\"").arg(ficheroXsd_, mstarget_));
    // Replaced before the root is looked for, so a name that matches nothing returns an empty
    // document. A namespace mismatch throws earlier and leaves the previous document in place,
    // with the new schema already loaded.
    documento_ = std::make_shared<xml::Document>();
    for (const xml::ElementDecl *d : esquema_->elements()) {
        if (d->name.compare(raiz, Qt::CaseInsensitive) != 0)
            continue;
        std::vector<const xml::ComplexType *> recorridos;
        CrearElemento(*d, documento_->node(), recorridos);
        break;
    }
    return documento_;
}

void ClsXML::CrearElemento(const xml::ElementDecl &declaracion, xml::Node padre,
                           std::vector<const xml::ComplexType *> &recorridos)
{
    xml::Node elemento = documento_->createElement(declaracion.name);
    padre.appendChild(elemento);
    if (declaracion.kind == xml::ElementDecl::Kind::Complex && declaracion.complexType)
        RecorrerTipoComplejo(*declaracion.complexType, elemento, recorridos);
}

void ClsXML::RecorrerTipoComplejo(const xml::ComplexType &tipo, xml::Node nodo,
                                  std::vector<const xml::ComplexType *> &recorridos)
{
    // A type met again inside itself would make the walk endless.
    if (std::find(recorridos.begin(), recorridos.end(), &tipo) != recorridos.end())
        throw xml::Error(QStringLiteral("El esquema %1 no se puede recorrer: el tipo del elemento %2 se contiene "
                                        "a sí mismo")
                             .arg(ficheroXsd_, tipo.name.isEmpty() ? nodo.name() : tipo.name));
    // The list holds just the types open between the root and this node: two sibling elements may
    // share a type, while type A holding B holding A throws. After a throw nothing needs popping,
    // as the list is local to CrearEsquema.
    recorridos.push_back(&tipo);
    for (const xml::Particle &p : tipo.particles)
        if (p.kind == xml::Particle::Kind::Element && p.element)
            CrearElemento(*p.element, nodo, recorridos);
    recorridos.pop_back();
}

xml::Node ClsXML::Buscar(xml::Node inicio, const QString &ruta, int ocurrencia)
{
    // One counter serves the whole walk, so occurrences run on across parents: for "A\B" with two
    // B in the first A and one in the second, occurrence 2 is the B of the second A.
    int pasados = 0;
    xml::Node encontrado;
    std::function<void(xml::Node, const QString &)> recorrer = [&](xml::Node nodo, const QString &camino) {
        for (const xml::Node &hijo : nodo.children()) {
            const QString suyo = camino.isEmpty() ? hijo.name() : camino + u'\\' + hijo.name();
            if (suyo.compare(ruta, Qt::CaseInsensitive) == 0) {
                if (pasados < ocurrencia) {
                    ++pasados;
                } else {
                    encontrado = hijo;
                    return;
                }
            }
            // Matches lie only below nodes whose path begins the one sought.
            if (hijo.hasChildren() && ruta.startsWith(suyo + u'\\', Qt::CaseInsensitive)) {
                recorrer(hijo, suyo);
                // Without this stop the outer levels would go on and a later match would overwrite
                // the one found, since `pasados` no longer grows.
                if (encontrado)
                    return;
            }
        }
    };
    recorrer(inicio, QString());
    return encontrado;
}

void ClsXML::ValorNodo(xml::Node inicio, const QString &ruta, const QString &valor, int ocurrencia)
{
    if (xml::Node n = Buscar(inicio, ruta, ocurrencia))
        n.setText(textoXml(valor));
}

void ClsXML::CloneNode(xml::Node inicio, const QString &ruta)
{
    xml::Node n = Buscar(inicio, ruta, 0);
    if (!n)
        return;
    xml::Node copia = n.cloneDeep();
    // A copy placed before the original takes over occurrence 0 and the original becomes 1. Deeper
    // down the copy goes last under its parent, so the original keeps occurrence 0. Callers that
    // fill the copy by path depend on this difference.
    if (n.parent() == inicio)
        inicio.insertBefore(copia, n);
    else
        n.parent().appendChild(copia);
}

xml::Node ClsXML::ClearXMLFile(xml::Node inicio)
{
    int quitados = 0;
    // Each pass can expose new leaves: with A\B\C all empty, the first removes C, the second B,
    // the third A, and a fourth finds nothing and ends the loop.
    do {
        quitados = 0;
        recorrerHojas(inicio, [&](xml::Node hoja) {
            if (text::trim(hoja.text()).isEmpty()) {
                hoja.parent().removeChild(hoja);
                ++quitados;
            }
        });
    } while (quitados > 0);
    return inicio;
}

void ClsXML::EliminarNodo(xml::Node inicio, const QString &ruta, int ocurrencia)
{
    // Later occurrences of the path move down by one, so removing several means repeating the same
    // number or going from the highest down.
    if (xml::Node n = Buscar(inicio, ruta, ocurrencia))
        n.parent().removeChild(n);
}

xml::Node ClsXML::NODO(xml::Node inicio, const QString &ruta, int ocurrencia) { return Buscar(inicio, ruta, ocurrencia); }

xml::Node ClsXML::BlanquearXML(xml::Node inicio)
{
    recorrerHojas(inicio, [](xml::Node hoja) {
        if (text::trim(hoja.text()) == QLatin1String("@"))
            vaciar(hoja);
    });
    return inicio;
}

xml::Node ClsXML::BlanquearCerosXML(xml::Node inicio)
{
    recorrerHojas(inicio, [](xml::Node hoja) {
        if (EsCero(hoja.text()))
            vaciar(hoja);
    });
    return inicio;
}

ClsXML::Documento ClsXML::FormatoXML(Documento &documento)
{
    ui::WaitCursor espera;
    QByteArray texto = documento->serialize();
    texto.replace("><", ">\r\n<");
    xml::Document::Parsed leido = xml::Document::parse(texto);
    // A document that does not read back would be saved empty: that is a failure.
    if (!leido.ok)
        throw xml::Error(QStringLiteral("El documento XML no se puede leer de nuevo: ") + leido.reason, leido.line);
    // The caller's pointer now refers to a new tree; nodes obtained from the old document do not
    // belong to it and must be looked up again.
    documento = std::make_shared<xml::Document>(std::move(leido.document));
    return documento;
}

ClsXML::Documento ClsXML::CargarXML()
{
    QByteArray texto;
    QFile f(ficheroXml_);
    if (f.open(QIODevice::ReadOnly))
        texto = f.readAll();
    // Line breaks go first because the loop below skips blanks only, and a break before the
    // indentation would stop it. Breaks inside values go as well: a value split over two lines is
    // joined without a blank.
    texto.replace('\n', QByteArray());
    texto.replace('\r', QByteArray());
    // Blanks alone between one tag and the next go.
    for (qsizetype i = texto.indexOf('>'); i >= 0; i = texto.indexOf('>', i + 1)) {
        const qsizetype siguiente = texto.indexOf('<', i + 1);
        if (siguiente < 0)
            break;
        qsizetype j = i + 1;
        while (j < siguiente && texto[j] == ' ')
            ++j;
        // A value keeps its leading blanks, since the run then ends before the next tag; an
        // element holding blanks alone ends empty.
        if (j == siguiente)
            texto.remove(i + 1, siguiente - i - 1);
    }
    texto.replace("xsd:nil='true'", QByteArray());
    return std::make_shared<xml::Document>(std::move(xml::Document::parse(texto).document));
}

} // namespace billing
