#include "docs/manual/pdf/manualpdf.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <functional>
#include <vector>

namespace {

constexpr int kResolucion = 300;              // dots per inch of the layout
constexpr qreal kAnchoPantalla = 1024;        // a picture this wide fills the text width
const QColor kTitulos(0x1f, 0x3a, 0x5f);
const QString kLetra = QStringLiteral("Liberation Sans");
const QString kLetraFija = QStringLiteral("Liberation Mono");
const QString kPie = QStringLiteral("ZVK Brenovia · Manual de usuario");

int nivel(const QTextBlock &b) { return b.blockFormat().headingLevel(); }

// Changes the character format of every piece of the block that `cual` picks.
void cambiarLetra(QTextDocument &doc, const QTextBlock &b, const std::function<bool(const QTextCharFormat &)> &cual,
                  const std::function<void(QTextCharFormat &)> &cambio)
{
    std::vector<std::pair<int, int>> trozos;
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (cual(it.fragment().charFormat()))
            trozos.emplace_back(it.fragment().position(), it.fragment().length());
    for (const auto &[desde, largo] : trozos) {
        QTextCursor c(&doc);
        c.setPosition(desde);
        c.setPosition(desde + largo, QTextCursor::KeepAnchor);
        QTextCharFormat cf = c.charFormat();
        // A size relative to the document's would win over the one given.
        cf.clearProperty(QTextFormat::FontSizeAdjustment);
        cambio(cf);
        c.setCharFormat(cf);
    }
}

} // namespace

ManualPdf::ManualPdf(QString fuente, QString carpetaImagenes)
    : fuente_(std::move(fuente)), imagenes_(std::move(carpetaImagenes))
{
}

bool ManualPdf::cargar(QTextDocument &doc)
{
    QFile f(fuente_);
    if (!f.open(QIODevice::ReadOnly)) {
        fallo_ = QStringLiteral("no se puede leer ") + fuente_ + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QFont letra(kLetra);
    letra.setPointSizeF(10);
    doc.setDefaultFont(letra);
    doc.setMarkdown(QString::fromUtf8(f.readAll()), QTextDocument::MarkdownDialectGitHub);
    return true;
}

bool ManualPdf::ponerImagenes(QTextDocument &doc, qreal anchoTexto)
{
    struct Imagen {
        int desde, largo;
        QTextImageFormat formato;
    };
    std::vector<Imagen> imagenes;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.charFormat().isImageFormat())
                imagenes.push_back({fr.position(), fr.length(), fr.charFormat().toImageFormat()});
        }
    // Picture sizes are told in pixels of 96 to the inch, which the layout scales to its own.
    anchoTexto *= 96.0 / kResolucion;
    const qreal escala = anchoTexto / kAnchoPantalla;
    for (Imagen &i : imagenes) {
        const QString nombre = i.formato.name();
        const QString ruta = QDir(imagenes_).filePath(QFileInfo(nombre).fileName());
        const QImage imagen(ruta);
        if (imagen.isNull()) {
            fallo_ = QStringLiteral("falta la imagen ") + ruta;
            return false;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(nombre), imagen);
        qreal ancho = qMin(anchoTexto, imagen.width() * escala);
        qreal alto = ancho * imagen.height() / imagen.width();
        const qreal altoMaximo = anchoTexto * 1.1;
        if (alto > altoMaximo) {
            ancho *= altoMaximo / alto;
            alto = altoMaximo;
        }
        i.formato.setWidth(ancho);
        i.formato.setHeight(alto);
        QTextCursor c(&doc);
        c.setPosition(i.desde);
        c.setPosition(i.desde + i.largo, QTextCursor::KeepAnchor);
        c.setCharFormat(i.formato);
        QTextBlockFormat centrado = c.blockFormat();
        centrado.setAlignment(Qt::AlignHCenter);
        centrado.setTopMargin(6);
        centrado.setBottomMargin(2);
        c.setBlockFormat(centrado);
    }
    return true;
}

// The letter size of a block of lines that starts at `b`: 8.5 points, less when its longest
// line would not fit `ancho` (device pixels of `dispositivo`), so that no command is cut.
qreal tamanoDeBloque(QTextBlock b, qreal ancho, QPaintDevice *dispositivo)
{
    constexpr qreal kTamano = 8.5;
    QFont letra(kLetraFija);
    letra.setPointSizeF(kTamano);
    const QFontMetricsF medida(letra, dispositivo);
    qreal largo = 0;
    for (; b.isValid() && b.blockFormat().nonBreakableLines(); b = b.next())
        largo = qMax(largo, medida.horizontalAdvance(b.text()));
    return largo > ancho ? kTamano * ancho / largo * 0.98 : kTamano;
}

void ManualPdf::darFormato(QTextDocument &doc, qreal anchoTexto, QPaintDevice *dispositivo)
{
    static const qreal kTamanos[] = {0, 19, 13.5, 11};
    bool primero = true;
    bool enTitulo = false; // in the title chapter, whose text is the manual's subtitle
    qreal tamanoLineas = 0; // of the block of lines being formatted; 0 outside one
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        QTextBlockFormat bf = b.blockFormat();
        const int n = nivel(b);
        if (!bf.nonBreakableLines())
            tamanoLineas = 0;
        if (n == 1)
            enTitulo = primero;
        if (enTitulo && n == 0) {
            cambiarLetra(doc, b, [](const QTextCharFormat &) { return true; }, [](QTextCharFormat &cf) {
                cf.setFontPointSize(16);
                cf.setForeground(kTitulos);
            });
            continue;
        }
        if (n >= 1 && n <= 3) {
            // The first chapter's heading is the manual's title.
            const bool titulo = n == 1 && primero;
            if (n == 1) {
                bf.setPageBreakPolicy(titulo ? QTextFormat::PageBreak_Auto : QTextFormat::PageBreak_AlwaysBefore);
                bf.setTopMargin(0);
                bf.setBottomMargin(titulo ? 30 : 14);
                primero = false;
            } else {
                bf.setTopMargin(n == 2 ? 16 : 10);
                bf.setBottomMargin(4);
            }
            c.setBlockFormat(bf);
            cambiarLetra(doc, b, [](const QTextCharFormat &) { return true; }, [&](QTextCharFormat &cf) {
                cf.setFontPointSize(titulo ? 30 : kTamanos[n]);
                cf.setFontWeight(QFont::Bold);
                cf.setForeground(kTitulos);
            });
            continue;
        } else if (bf.nonBreakableLines()) {
            // A block of commands or of a file's lines, in one letter size.
            if (tamanoLineas == 0) {
                // The width left beside the block's own indent and that of a list it is in
                // (told in pixels of 96 to the inch).
                qreal sangria = bf.leftMargin() + 8 + bf.indent() * doc.indentWidth();
                if (b.textList())
                    sangria += b.textList()->format().indent() * doc.indentWidth();
                tamanoLineas = tamanoDeBloque(b, anchoTexto - sangria * kResolucion / 96.0, dispositivo);
            }
            bf.setBackground(QColor(0xf2, 0xf2, 0xf2));
            bf.setLeftMargin(8);
            c.setBlockFormat(bf);
            cambiarLetra(doc, b, [](const QTextCharFormat &) { return true; }, [&](QTextCharFormat &cf) {
                cf.setFontFamilies({kLetraFija});
                cf.setFontPointSize(tamanoLineas);
            });
            continue;
        } else {
            bf.setBottomMargin(qMax<qreal>(bf.bottomMargin(), 5));
            bf.setLineHeight(112, QTextBlockFormat::ProportionalHeight);
            c.setBlockFormat(bf);
        }
        // Words of the program in code spans keep a fixed-pitch letter of the text's size.
        cambiarLetra(doc, b, [](const QTextCharFormat &cf) { return cf.fontFixedPitch(); }, [](QTextCharFormat &cf) {
            cf.setFontFamilies({kLetraFija});
            cf.setFontPointSize(9);
        });
    }
    // Tables: thin rules, padded cells, a shaded heading row.
    for (QTextFrame *f : doc.rootFrame()->childFrames()) {
        auto *t = qobject_cast<QTextTable *>(f);
        if (!t)
            continue;
        QTextTableFormat tf = t->format();
        tf.setBorder(0.6);
        tf.setBorderBrush(QColor(0x90, 0x90, 0x90));
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setCellPadding(5);
        tf.setCellSpacing(0);
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        tf.setTopMargin(4);
        tf.setBottomMargin(8);
        t->setFormat(tf);
        for (int fila = 0; fila < t->rows(); ++fila)
            for (int col = 0; col < t->columns(); ++col) {
                QTextTableCell celda = t->cellAt(fila, col);
                // A cell that starts with an empty line (the reader's, after a block of
                // lines) loses it.
                while (celda.firstCursorPosition().block().text().isEmpty()
                       && celda.firstCursorPosition().block() != celda.lastCursorPosition().block()) {
                    QTextCursor vacio = celda.firstCursorPosition();
                    const QTextBlockFormat siguiente = vacio.block().next().blockFormat();
                    vacio.deleteChar();
                    vacio.setBlockFormat(siguiente);
                }
                if (fila == 0) {
                    QTextCharFormat cf = celda.format();
                    cf.setBackground(QColor(0xe4, 0xe9, 0xf0));
                    celda.setFormat(cf);
                }
                // Every cell's text at its top, the heading row's in bold (after a block of
                // lines the reader makes the first heading cell a paragraph).
                for (QTextFrame::iterator it = celda.begin(); !it.atEnd(); ++it) {
                    const QTextBlock b = it.currentBlock();
                    if (!b.isValid())
                        continue;
                    QTextBlockFormat bf = b.blockFormat();
                    bf.setTopMargin(0);
                    QTextCursor(b).setBlockFormat(bf);
                    if (fila == 0)
                        cambiarLetra(doc, b, [](const QTextCharFormat &) { return true; },
                                     [](QTextCharFormat &cf) { cf.setFontWeight(QFont::Bold); });
                }
            }
    }
}

void ManualPdf::ponerIndice(QTextDocument &doc)
{
    // The contents list goes before the second chapter: the first is the title.
    QTextBlock segundo;
    int capitulos = 0;
    std::vector<QTextBlock> titulos;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int n = nivel(b);
        if (n == 1 && ++capitulos == 2)
            segundo = b;
        if (capitulos >= 2 && (n == 1 || n == 2))
            titulos.push_back(b);
    }
    entradas_.clear();
    indice_ = nullptr;
    if (!segundo.isValid())
        return;
    // After the title chapter's last block: the chapters' own blocks are not touched.
    QTextCursor c(segundo.previous());
    c.movePosition(QTextCursor::EndOfBlock);
    QTextBlockFormat bf;
    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    bf.setBottomMargin(14);
    QTextCharFormat cabecera;
    cabecera.setFontPointSize(19);
    cabecera.setFontWeight(QFont::Bold);
    cabecera.setForeground(kTitulos);
    c.insertBlock(bf, cabecera);
    c.insertText(QStringLiteral("Índice"), cabecera);

    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setCellPadding(1.5);
    tf.setCellSpacing(0);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tf.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 92),
                                  QTextLength(QTextLength::PercentageLength, 8)});
    indice_ = c.insertTable(int(titulos.size()), 2, tf);
    for (int fila = 0; fila < int(titulos.size()); ++fila) {
        const QTextBlock &t = titulos[std::size_t(fila)];
        QTextCharFormat cf;
        cf.setFontPointSize(10);
        cf.setFontWeight(nivel(t) == 1 ? QFont::Bold : QFont::Normal);
        QTextCursor celda = indice_->cellAt(fila, 0).firstCursorPosition();
        QTextBlockFormat sangria;
        sangria.setLeftMargin(nivel(t) == 1 ? 0 : 40);
        sangria.setTopMargin(nivel(t) == 1 ? 10 : 0);
        celda.setBlockFormat(sangria);
        celda.insertText(t.text(), cf);
        QTextCursor pagina = indice_->cellAt(fila, 1).firstCursorPosition();
        QTextBlockFormat derecha;
        derecha.setAlignment(Qt::AlignRight);
        derecha.setTopMargin(sangria.topMargin());
        pagina.setBlockFormat(derecha);
        pagina.insertText(QStringLiteral("00"), cf);
        entradas_.push_back({t, fila});
    }
}

void ManualPdf::numerarIndice(QTextDocument &doc, qreal altoPagina)
{
    if (!indice_) {
        doc.documentLayout()->documentSize();
        return;
    }
    // A number of other width can move a line: lay out again until the numbers stay. Each
    // round lays out the whole document first (a layout made piecemeal around the edits of
    // the contents can leave a block unlaid, and then undrawn).
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        doc.documentLayout()->documentSize();
        bool cambio = false;
        QTextCursor edicion(&doc);
        edicion.beginEditBlock();
        for (const Entrada &e : entradas_) {
            const QRectF r = doc.documentLayout()->blockBoundingRect(e.titulo);
            const QString numero = QString::number(int(r.top() / altoPagina) + 1);
            QTextTableCell celda = indice_->cellAt(e.fila, 1);
            QTextCursor c = celda.firstCursorPosition();
            c.setPosition(celda.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            if (c.selectedText() != numero) {
                c.insertText(numero);
                cambio = true;
            }
        }
        edicion.endEditBlock();
        if (!cambio)
            break;
    }
    doc.documentLayout()->documentSize();
}

bool ManualPdf::Escribir(const QString &destino)
{
    QSaveFile fichero(destino);
    if (!fichero.open(QIODevice::WriteOnly)) {
        fallo_ = QStringLiteral("no se puede escribir ") + destino + QStringLiteral(": ") + fichero.errorString();
        return false;
    }
    QPdfWriter pdf(&fichero);
    pdf.setResolution(kResolucion);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 16, 20, 14),
                                  QPageLayout::Millimeter));
    pdf.setTitle(QStringLiteral("Manual de usuario de ZVK Brenovia"));
    pdf.setCreator(QStringLiteral("ZVK"));

    // The document is formatted whole before it gets its layout: a layout would follow every
    // change.
    QTextDocument doc;
    if (!cargar(doc))
        return false;
    const QRect area = pdf.pageLayout().paintRectPixels(kResolucion);
    const qreal pie = kResolucion * 0.35; // room for the foot line
    const QSizeF pagina(area.width(), area.height() - pie);
    doc.setDocumentMargin(0);
    if (!ponerImagenes(doc, pagina.width()))
        return false;
    darFormato(doc, pagina.width(), &pdf);
    ponerIndice(doc);
    // The title stands a third of the way down the first page (a page's first block keeps no
    // top margin: a blank line of that height goes before it). Sizes of the layout are told
    // in points of 96 to the inch, as those of pictures.
    {
        QTextCursor c(&doc);
        QTextBlockFormat hueco;
        hueco.setLineHeight(pagina.height() / 3 * 96.0 / kResolucion, QTextBlockFormat::FixedHeight);
        c.insertBlock(hueco);
        c.movePosition(QTextCursor::Start);
        c.setBlockFormat(hueco);
        c.insertText(QString(QChar::Nbsp));
    }
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setPageSize(pagina);
    numerarIndice(doc, pagina.height());

    QPainter p;
    if (!p.begin(&pdf)) {
        fallo_ = QStringLiteral("no se puede escribir ") + destino;
        return false;
    }
    QFont letraPie(kLetra);
    letraPie.setPointSizeF(8);
    const int paginas = doc.pageCount();
    for (int i = 0; i < paginas; ++i) {
        if (i > 0)
            pdf.newPage();
        p.save();
        const QRectF recorte(0, i * pagina.height(), pagina.width(), pagina.height());
        p.translate(0, -recorte.top());
        p.setClipRect(recorte);
        QAbstractTextDocumentLayout::PaintContext contexto;
        contexto.clip = recorte.adjusted(0, 1, 0, -1); // lines that only touch a page edge are not its own
        doc.documentLayout()->draw(&p, contexto);
        p.restore();
        if (i == 0)
            continue;
        p.setFont(letraPie);
        p.setPen(QColor(0x60, 0x60, 0x60));
        const QRectF linea(0, pagina.height() + pie * 0.35, pagina.width(), pie * 0.65);
        p.drawLine(QPointF(0, linea.top()), QPointF(pagina.width(), linea.top()));
        p.drawText(linea, Qt::AlignLeft | Qt::AlignBottom, kPie);
        p.drawText(linea, Qt::AlignRight | Qt::AlignBottom, QString::number(i + 1));
    }
    if (!p.end() || !fichero.commit()) {
        fallo_ = QStringLiteral("no se puede escribir ") + destino + QStringLiteral(": ") + fichero.errorString();
        return false;
    }
    return true;
}
