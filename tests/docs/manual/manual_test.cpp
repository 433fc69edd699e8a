// The user manual as the build writes it into the program folder: every section title of its
// source is in the PDF's text, every picture is in it, and the Help menu of the main window
// opens that file.
#include "tests/billing/shell/windows/programa.h"

#include <QAction>
#include <QMenu>
#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kManual = QStringLiteral("MANUAL ZVK BRENOVIA.PDF");

QString construido() { return QDir(test::suiteDir()).filePath(kManual); }

QByteArray contenido(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a command prints; its exit status must be 0.
QString salida(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The source's headings (levels 1 to 3, outside blocks of commands) and its pictures.
struct Fuente {
    QStringList titulos;
    QStringList imagenes;
};
Fuente leerFuente()
{
    Fuente f;
    bool bloque = false;
    static const QRegularExpression titulo(QStringLiteral("^#{1,3} +(.+)$"));
    static const QRegularExpression imagen(QStringLiteral("!\\[[^]]*\\]\\(([^)]+)\\)"));
    for (const QString &l : QString::fromUtf8(contenido(test::sourceDir() + QStringLiteral("/docs/manual/manual.md"))).split(u'\n')) {
        if (l.startsWith(QLatin1String("```"))) {
            bloque = !bloque;
            continue;
        }
        if (bloque)
            continue;
        if (const auto m = titulo.match(l); m.hasMatch())
            f.titulos << m.captured(1).remove(u'`').remove(u'*').trimmed();
        for (auto it = imagen.globalMatch(l); it.hasNext();)
            f.imagenes << it.next().captured(1);
    }
    return f;
}

QString sinEspacios(QString s) { return s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")); }

TEST(Manual, EverySectionTitleAndPictureIsInThePdf)
{
    const Fuente fuente = leerFuente();
    ASSERT_GT(fuente.titulos.size(), 20);
    const QString texto = sinEspacios(salida(QStringLiteral("pdftotext"), {construido(), QStringLiteral("-")}));
    for (const QString &t : fuente.titulos)
        EXPECT_TRUE(texto.contains(sinEspacios(t))) << t.toStdString();
    // One picture of a window for each the source names.
    const QStringList lista = salida(QStringLiteral("pdfimages"), {QStringLiteral("-list"), construido()})
                                  .split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lista.size() - 2, fuente.imagenes.size()); // after the two heading lines
}

// The contents list (the pages after the title page, up to the first chapter) names every
// chapter and section with the page it starts on.
TEST(Manual, TheContentsGiveThePageOfEverySection)
{
    const QStringList paginas = salida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), construido(), QStringLiteral("-")})
                                    .split(u'\f');
    ASSERT_GT(paginas.size(), 10);
    static const QRegularExpression entrada(QStringLiteral("^\\s*(\\S.*?)\\s{2,}(\\d+)\\s*$"));
    std::vector<std::pair<QString, int>> indice;
    int primera = 0; // the page of the first chapter: the contents end before it
    for (int p = 1; p < paginas.size() && (primera == 0 || p + 1 < primera); ++p)
        for (const QString &l : paginas[p].split(u'\n'))
            if (const auto m = entrada.match(l); m.hasMatch() && !m.captured(1).startsWith(QLatin1String("ZVK Brenovia"))) {
                indice.emplace_back(m.captured(1), m.captured(2).toInt());
                if (primera == 0)
                    primera = indice.back().second;
            }
    const Fuente fuente = leerFuente();
    // Every heading but the title's and those of the third level.
    int esperadas = 0;
    for (const QString &l : QString::fromUtf8(contenido(test::sourceDir() + QStringLiteral("/docs/manual/manual.md"))).split(u'\n'))
        if (l.startsWith(QLatin1String("# ")) || l.startsWith(QLatin1String("## ")))
            ++esperadas;
    EXPECT_EQ(int(indice.size()), esperadas - 1);
    for (const auto &[titulo, pagina] : indice) {
        ASSERT_LT(pagina, paginas.size() + 1) << titulo.toStdString();
        QStringList lineas;
        for (const QString &l : paginas[pagina - 1].split(u'\n'))
            lineas << sinEspacios(l).trimmed();
        EXPECT_TRUE(lineas.contains(sinEspacios(titulo))) << titulo.toStdString() << " not on page " << pagina;
    }
}

class AyudaDelPrograma : public test::Programa {};

TEST_F(AyudaDelPrograma, TheHelpMenuOpensTheManualOfTheProgramFolder)
{
    const QString manual = dir.file(kManual);
    ASSERT_TRUE(QFile::copy(construido(), manual));
    baseConfigurada();
    test::alEntrar(QStringLiteral("Administrador"), test::kClaveAdministrador);
    billing::MDIForm1 *principal = billing::MostrarVentanaPrincipal();
    ASSERT_NE(principal, nullptr);
    auto *ayuda = principal->findChild<QMenu *>(QStringLiteral("mnuAyuda"));
    ASSERT_NE(ayuda, nullptr);
    QAction *entrada = nullptr;
    for (QAction *a : ayuda->actions())
        if (a->text() == QLatin1String("Manual de usuario"))
            entrada = a;
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    ASSERT_EQ(test::shell().opened.size(), 1u);
    EXPECT_EQ(test::shell().opened[0], QUrl::fromLocalFile(manual));
    EXPECT_EQ(contenido(test::shell().opened[0].toLocalFile()), contenido(construido()));
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

} // namespace
