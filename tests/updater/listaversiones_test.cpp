/*
 * Tests the path from the raw version list to the rows shown for its modules. Bytes in
 * Windows-1252 go through ListaVersiones::Leer, which checks the header and sorts lines into
 * entries, discarded lines and silently skipped ones; FilaModulo::DeLista then turns an entry into
 * display texts and sort keys. The last tests cover the size texts and the list's case-insensitive
 * lookup, whose row numbers must stay right as rows are removed.
 */
#include "platform/text/codepage.h"
#include "updater/listamodulos.h"
#include "updater/listaversiones.h"

#include <gtest/gtest.h>

using namespace updater;

namespace {

// Every line, the last included, ends in CR LF, and accented letters take one byte each as in the
// served list.
QByteArray lista(const QStringList &lineas)
{
    return text::encode(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), text::CodePage::Windows1252);
}

// Field order and marks: name, *, 32-digit digest, <, date, |, size in ten characters, a double
// quote, description.
const QString kEjemplo =
    QStringLiteral("MODULO1.DLL*0f1e2d3c4b5a69788796a5b4c3d2e1f0<15/01/2008|0000245760\"Cálculo de retenciones");

TEST(ListaVersiones, TheHeaderMustBeExact)
{
    EXPECT_TRUE(ListaVersiones::Leer(lista({ListaVersiones::kCabecera})).CabeceraValida());
    // One blank more, another case or another version number spoils the header. The last sample
    // carries a well-formed module line, which shows that nothing is read below a bad header.
    for (const QByteArray &mala : {QByteArray(), QByteArray("ZEVKORA, UPDATE VERSION 6 \r\n"),
                                   QByteArray("zevkora, update version 6\r\n"), QByteArray(" ZEVKORA, UPDATE VERSION 6\r\n"),
                                   QByteArray("ZEVKORA, UPDATE VERSION 5\r\n" + kEjemplo.toUtf8())}) {
        SCOPED_TRACE(mala.toStdString());
        const ListaVersiones l = ListaVersiones::Leer(mala);
        EXPECT_FALSE(l.CabeceraValida());
        EXPECT_TRUE(l.Entradas().empty());
    }
}

TEST(ListaVersiones, ALineGivesItsFieldsAndItsRowInTheModuleList)
{
    const ListaVersiones l = ListaVersiones::Leer(lista({ListaVersiones::kCabecera, kEjemplo}));
    ASSERT_EQ(l.Entradas().size(), 1u);
    const EntradaVersion &e = l.Entradas()[0];
    EXPECT_EQ(e.nombre, QStringLiteral("MODULO1.DLL"));
    EXPECT_EQ(e.digest, QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0"));
    EXPECT_EQ(e.fecha, QStringLiteral("15/01/2008"));
    EXPECT_EQ(e.bytes, 245760);
    EXPECT_EQ(e.descripcion, QStringLiteral("Cálculo de retenciones"));
    EXPECT_TRUE(l.Descartadas().isEmpty());

    const FilaModulo f = FilaModulo::DeLista(e);
    // 245760 / 1024 = 240, written with a decimal comma.
    EXPECT_EQ(f.tamano, QStringLiteral("240,00 KB"));
    // The row's text gains a final blank that the entry's description does not have.
    EXPECT_EQ(f.informacion, QStringLiteral("Cálculo de retenciones "));
    // Year, month and day in that order, and the size padded to ten digits, make plain text
    // comparison sort by date and by size.
    EXPECT_EQ(f.claveFecha, QStringLiteral("20080115"));
    EXPECT_EQ(f.claveBytes, QStringLiteral("0000245760"));
    EXPECT_TRUE(f.marcada);
    EXPECT_EQ(f.icono, kModuloNuevo);
    EXPECT_EQ(f.tag, e.digest);
}

TEST(ListaVersiones, LinesByLengthMarkersNamesAndSizes)
{
    const QString d = QStringLiteral("0123456789abcdef0123456789abcdef");
    // 56 characters of groups: a name and a description of five together make 61.
    const QString de61 = QStringLiteral("AB.D*") + d + QStringLiteral("<01/02/2010|0000001536\"x");
    const QString de60 = QStringLiteral("ABC*") + d + QStringLiteral("<01/02/2010|0000001536\"x");
    // Guards the samples themselves: the cases below rely on 61 being the shortest line taken and
    // 60 the longest one skipped.
    ASSERT_EQ(de61.size(), 61);
    ASSERT_EQ(de60.size(), 60);
    struct Caso {
        QString linea;
        bool tomada;
        bool descartada;
        QString nombre;
        qint64 bytes;
    };
    // Outer blanks do not count towards the length, so 60 characters padded to 66 are still
    // skipped. A long enough line that lacks a mark or has an unusable name is reported as
    // discarded; a short one leaves no trace. The size is read from its leading digits after any
    // blanks: "00012abcde" gives 12, "0000001.50" gives 1, and a sign in front gives 0 without
    // losing the line. Names are trimmed, and those that are empty, "..", or hold a separator or
    // control character are refused, because a name becomes a file name.
    const Caso casos[] = {
        {de61, true, false, QStringLiteral("AB.D"), 1536},
        {de60, false, false, {}, 0},
        {QStringLiteral("   ") + de60 + QStringLiteral("   "), false, false, {}, 0},
        {QStringLiteral("  ") + de61, true, false, QStringLiteral("AB.D"), 1536},
        {QStringLiteral("SIN.DLL ") + d + QStringLiteral("<01/02/2010|0000001536\"sin asterisco"), false, true, {}, 0},
        {QStringLiteral("SIN.DLL*") + d + QStringLiteral("<01/02/2010 0000001536\"sin barra"), false, true, {}, 0},
        {QStringLiteral("CEROS.DLL*") + d + QStringLiteral("<01/02/2010|0003145728\"con ceros"), true, false,
         QStringLiteral("CEROS.DLL"), 3145728},
        {QStringLiteral("BLANCOS.DLL*") + d + QStringLiteral("<01/02/2010|   1048576\"con blancos"), true, false,
         QStringLiteral("BLANCOS.DLL"), 1048576},
        {QStringLiteral("SIGNO.DLL*") + d + QStringLiteral("<01/02/2010|-000000001\"tamaño con signo"), true, false,
         QStringLiteral("SIGNO.DLL"), 0},
        {QStringLiteral("MAS.DLL*") + d + QStringLiteral("<01/02/2010|+000000010\"tamaño con signo más"), true, false,
         QStringLiteral("MAS.DLL"), 0},
        {QStringLiteral("PUNTO.DLL*") + d + QStringLiteral("<01/02/2010|0000001.50\"tamaño con decimales"), true, false,
         QStringLiteral("PUNTO.DLL"), 1},
        {QStringLiteral("LETRAS.DLL*") + d + QStringLiteral("<01/02/2010|00012abcde\"tamaño con letras"), true, false,
         QStringLiteral("LETRAS.DLL"), 12},
        {QStringLiteral("  ESPACIO.DLL  *") + d + QStringLiteral("<01/02/2010|0000000010\"nombre con blancos"), true, false,
         QStringLiteral("ESPACIO.DLL"), 10},
        {QStringLiteral("../x.dll*") + d + QStringLiteral("<01/02/2010|0000000010\"sube de carpeta"), false, true, {}, 0},
        {QStringLiteral("a/b*") + d + QStringLiteral("<01/02/2010|0000000010\"con separador......"), false, true, {}, 0},
        {QStringLiteral("a\\b*") + d + QStringLiteral("<01/02/2010|0000000010\"con separador......"), false, true, {}, 0},
        {QStringLiteral("..*") + d + QStringLiteral("<01/02/2010|0000000010\"dos puntos.........."), false, true, {}, 0},
        {QStringLiteral("*") + d + QStringLiteral("<01/02/2010|0000000010\"sin nombre.........."), false, true, {}, 0},
        {QStringLiteral("a\x01.dll*") + d + QStringLiteral("<01/02/2010|0000000010\"control............"), false, true, {}, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linea.toStdString());
        const ListaVersiones l = ListaVersiones::Leer(lista({ListaVersiones::kCabecera, c.linea}));
        // An assertion, so that a missing entry ends the test before its fields are read.
        ASSERT_EQ(l.Entradas().size(), c.tomada ? 1u : 0u);
        EXPECT_EQ(l.Descartadas().size(), c.descartada ? 1 : 0);
        if (c.tomada) {
            EXPECT_EQ(l.Entradas()[0].nombre, c.nombre);
            EXPECT_EQ(l.Entradas()[0].bytes, c.bytes);
        }
    }
}

TEST(ListaVersiones, BlankAndShortLinesAreSkippedAndLoneCrEndsALine)
{
    // The comment line has 12 characters and falls under the length limit. A lone CR separates the
    // two modules, and the last line has no ending at all. toLatin1 suffices here because the
    // accented letter has the same byte in Latin-1 and Windows-1252.
    const QByteArray datos = "ZEVKORA, UPDATE VERSION 6\r\n\r\n; comentario\r\n" + kEjemplo.toLatin1() + "\r"
        + kEjemplo.toLatin1().replace("MODULO1", "MODULO2");
    const ListaVersiones l = ListaVersiones::Leer(datos);
    ASSERT_EQ(l.Entradas().size(), 2u);
    EXPECT_EQ(l.Entradas()[1].nombre, QStringLiteral("MODULO2.DLL"));
    EXPECT_EQ(l.Entradas()[0].descripcion, QStringLiteral("Cálculo de retenciones"));
}

TEST(TamanoTexto, KilobytesAndMegabytes)
{
    struct Caso {
        qint64 bytes;
        const char *lista;
        const char *local;
    };
    // The two texts switch to megabytes at slightly different sizes. Exactly 1048576 bytes still
    // reads 1024,00 KB in both, 4 bytes more moves the local text to MB, and 10 more moves the
    // list text too.
    const Caso casos[] = {
        {0, "0,00 KB", "0,00 KB"},
        {1536, "1,50 KB", "1,50 KB"},
        {3145728, "3,00 MB", "3,00 MB"},
        {1048576, "1024,00 KB", "1024,00 KB"},
        {1048580, "1024,00 KB", "1,00 MB"},
        {1048586, "1,00 MB", "1,00 MB"},
        {245760, "240,00 KB", "240,00 KB"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(TextoTamanoLista(c.bytes), QString::fromLatin1(c.lista)) << c.bytes;
        EXPECT_EQ(TextoTamanoLocal(c.bytes), QString::fromLatin1(c.local)) << c.bytes;
    }
}

TEST(ListaModulos, NamesAreFoundWithoutRegardToCase)
{
    ListaModulos l;
    EntradaVersion e;
    // Rows 0 and 2 differ in case only. Both are kept, and a lookup gives the first.
    for (const char *n : {"MODULO1.DLL", "Otro.exe", "modulo1.dll", "TERCERO"}) {
        e.nombre = QString::fromLatin1(n);
        l.Anadir(FilaModulo::DeLista(e));
    }
    EXPECT_EQ(l.Buscar(QStringLiteral("Modulo1.dll")), 0);
    EXPECT_EQ(l.Buscar(QStringLiteral("OTRO.EXE")), 1);
    EXPECT_EQ(l.Buscar(QStringLiteral("nada")), -1);
    // Removing row 0 shifts the others up by one: TERCERO goes from 3 to 2 and the selection
    // follows it, while the name lookup falls to the former row 2, now row 1.
    l.Seleccionar(3);
    l.Quitar(0);
    EXPECT_EQ(l.Buscar(QStringLiteral("MODULO1.DLL")), 1) << "the next row of that name";
    EXPECT_EQ(l.Buscar(QStringLiteral("tercero")), 2);
    EXPECT_EQ(l.Seleccionada(), 2);
    // Removing the selected row leaves no selection instead of passing it to a neighbour.
    l.Quitar(2);
    EXPECT_EQ(l.Seleccionada(), -1);
    EXPECT_EQ(l.Buscar(QStringLiteral("tercero")), -1);
    l.Vaciar();
    EXPECT_EQ(l.Cantidad(), 0);
    EXPECT_EQ(l.Buscar(QStringLiteral("otro.exe")), -1);
}

} // namespace
