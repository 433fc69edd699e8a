#pragma once
// The user manual as a PDF file: the Markdown source laid out on A4 pages. The first chapter
// (a level-1 heading) is the title page: its heading the title, its text the subtitle. A
// contents list of the chapters and their sections follows it; every chapter starts a new
// page; the window pictures of a folder stand in place of their names; every page but the
// first carries its number at its foot.
//
//   ManualPdf manual(QStringLiteral("docs/manual/manual.md"), QStringLiteral("capturas"));
//   if (!manual.Escribir(QStringLiteral("MANUAL ZVK BRENOVIA.PDF"))) qWarning() << manual.Fallo();
//
// A picture the source names and the folder lacks is a failure: no file is written.
#include <QString>
#include <QTextBlock>

#include <vector>

class QPaintDevice;
class QTextDocument;
class QTextTable;

class ManualPdf {
public:
    ManualPdf(QString fuente, QString carpetaImagenes);

    // Writes the PDF file whole (a temporary file renamed at the end); false with Fallo()
    // telling why.
    bool Escribir(const QString &destino);
    QString Fallo() const { return fallo_; }

private:
    bool cargar(QTextDocument &doc);
    bool ponerImagenes(QTextDocument &doc, qreal anchoTexto);
    void darFormato(QTextDocument &doc, qreal anchoTexto, QPaintDevice *dispositivo);
    void ponerIndice(QTextDocument &doc);
    void numerarIndice(QTextDocument &doc, qreal altoPagina);

    // A heading's line in the contents list, whose second cell gets its page.
    struct Entrada {
        QTextBlock titulo;
        int fila;
    };

    QString fuente_;
    QString imagenes_;
    QString fallo_;
    std::vector<Entrada> entradas_;
    QTextTable *indice_ = nullptr;
};
