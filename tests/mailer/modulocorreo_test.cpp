// The e-mail sender's settings store: stored bodies with their escapes and pieces, the mail
// settings in memory, the result table and opening documents.
#include "common/credentials.h"
#include "common/settingsfile.h"
#include "mailer/modulocorreo.h"
#include "mailer/valorescorvessa.h"
#include "platform/db/database.h"
#include "tests/support/dbtables.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/scripted.h"

#include <gtest/gtest.h>

using namespace mailer;

namespace {

const QString kSeccion = QStringLiteral("DocumentoPORemail");
// This is the stem of the keys: a body is stored under Mensaje0, Mensaje1 and so on.
const QString kTrozo = QStringLiteral("Mensaje");

// The helpers look at a stored piece in two ways: trozo reads it through LeerIni, which drops
// enclosing quotes, and lineaDelTrozo takes the raw text from the file. Comparing the two shows
// what is written only to protect a value.
class ModuloCorreo : public test::ScriptedTest {
protected:
    test::InstalacionCorreo inst;
    // The default tells a missing key from one that is present but empty. The limit of 1000 is
    // well above a piece's 200 characters, so this read does not shorten it.
    QString trozo(int n) const { return LeerIni(inst.ini(), kSeccion, kTrozo + QString::number(n), QStringLiteral("(falta)"), 1000); }
    // The piece as written in the file, quotes included.
    QString lineaDelTrozo(int n) const
    {
        const QString texto = QString::fromUtf8(inst.dir.read(QStringLiteral("ZVK.INI")));
        // The equals sign is part of the match, so that piece 1 is not confused with a piece 10.
        for (const QString &l : texto.split(QStringLiteral("\r\n")))
            if (l.startsWith(kTrozo + QString::number(n) + QLatin1Char('=')))
                return l.mid(l.indexOf(QLatin1Char('=')) + 1);
        return QStringLiteral("(falta)");
    }
};

TEST_F(ModuloCorreo, EscapesAreCrossedAndReadBackExactly)
{
    // The last argument selects the direction: true writes escapes, false turns them back. The
    // names are crossed against the usual ones, with character 10 written as [CR] and 13 as [LF].
    // Stored files depend on this, so both directions must keep it.
    EXPECT_EQ(CodificarTexto(QStringLiteral("a\nb\n"), QChar(10), true), QStringLiteral("a[CR]b[CR]"));
    EXPECT_EQ(CodificarTexto(QStringLiteral("a\rb"), QChar(13), true), QStringLiteral("a[LF]b"));
    EXPECT_EQ(CodificarTexto(QStringLiteral("l'a"), QChar(39), true), QStringLiteral("l[CS]a"));
    EXPECT_EQ(CodificarTexto(QStringLiteral("a\tb"), QChar(9), true), QStringLiteral("ab")) << "no escape: removed";
    EXPECT_EQ(CodificarTexto(QStringLiteral("a\tb"), QChar(9), false), QStringLiteral("a\tb"));
    // Decoding touches only the escape of the character asked for, so [LF] stays as text while 10
    // is being decoded.
    EXPECT_EQ(CodificarTexto(QStringLiteral("[CR][CR]x[LF]"), QChar(10), false), QStringLiteral("\n\nx[LF]"));

    GrabarCuerpo(inst.ini(), kSeccion, kTrozo, QStringLiteral("a\r\nb"));
    // The pair 13, 10 is stored as [LF][CR], in the order of the original characters.
    EXPECT_EQ(trozo(0), QStringLiteral("a[LF][CR]b"));
    EXPECT_EQ(LeerCuerpo(inst.ini(), kSeccion, kTrozo), QStringLiteral("a\r\nb"));
    // A user who types an escape spelled out gets a line break back, as stored files always did.
    GrabarIni(inst.ini(), kSeccion, kTrozo + QLatin1Char('0'), QStringLiteral("x[CR]y"));
    EXPECT_EQ(LeerCuerpo(inst.ini(), kSeccion, kTrozo), QStringLiteral("x\ny"));
}

TEST_F(ModuloCorreo, BodiesAreCutIntoPiecesOfTwoHundred)
{
    struct Caso {
        int largo;
        std::vector<int> trozos;
    };
    const QString a200 = QString(200, QLatin1Char('a'));
    // The cases share one settings file and their order matters: 450 characters fill pieces 0 to
    // 2, and the 10 that follow must empty what they no longer use. The checks after the loop rely
    // on 10 being last.
    for (const Caso &c : {Caso{200, {200}}, Caso{201, {200, 1}}, Caso{450, {200, 200, 50}}, Caso{10, {10}}}) {
        SCOPED_TRACE(c.largo);
        QString cuerpo;
        // Cycling through the alphabet makes a lost or swapped piece visible. Piece 1 starts at
        // index 200, and 200 % 26 is 18, so it begins with s and not with a.
        for (int i = 0; i < c.largo; ++i)
            cuerpo += QChar(u'a' + i % 26);
        GrabarCuerpo(inst.ini(), kSeccion, kTrozo, cuerpo);
        for (size_t n = 0; n < c.trozos.size(); ++n)
            EXPECT_EQ(trozo(int(n)).size(), c.trozos[n]);
        EXPECT_EQ(LeerCuerpo(inst.ini(), kSeccion, kTrozo), cuerpo);
    }
    // After 450 characters, 10 characters take piece 0 and leave the others present and empty.
    EXPECT_EQ(trozo(1), QString());
    EXPECT_EQ(trozo(2), QString());
    // No body so far needed a fourth piece, so this key was never created, unlike pieces 1 and 2,
    // which exist but are empty.
    EXPECT_EQ(trozo(3), QStringLiteral("(falta)"));

    // An escape may fall across two pieces.
    GrabarCuerpo(inst.ini(), kSeccion, kTrozo, QString(198, QLatin1Char('x')) + QStringLiteral("\nfin"));
    // The 198 letters leave room for two characters, so piece 0 ends in [C and piece 1 starts with
    // R]. Reading must join the pieces before it decodes them.
    EXPECT_EQ(trozo(0).right(2), QStringLiteral("[C"));
    EXPECT_EQ(LeerCuerpo(inst.ini(), kSeccion, kTrozo), QString(198, QLatin1Char('x')) + QStringLiteral("\nfin"));

    GrabarCuerpo(inst.ini(), kSeccion, kTrozo, QString());
    // An empty body still writes piece 0, so the key is present and empty instead of missing.
    EXPECT_EQ(trozo(0), QString());
    EXPECT_EQ(LeerCuerpo(inst.ini(), kSeccion, kTrozo), QString());
}

TEST_F(ModuloCorreo, PiecesWithBlanksOrQuotesAtTheirEdgesReadBackWhole)
{
    struct Caso {
        const char *nombre;
        QString cuerpo;
        QString linea0; // piece 0 as the file holds it
    };
    const QString x199 = QString(199, QLatin1Char('x'));
    // A piece is put in quotes when reading would otherwise strip something from it: a blank at an
    // edge, or a matching pair of quotes around it. With 199 letters and a blank, the cut falls
    // after the blank, so piece 0 is quoted. One quote alone is not a pair and is stored as it is.
    const Caso casos[] = {
        {"cut after a blank", x199 + QStringLiteral(" y"), QLatin1Char('"') + x199 + QStringLiteral(" \"")},
        {"cut before a blank", QString(200, QLatin1Char('x')) + QStringLiteral(" y"), QString(200, QLatin1Char('x'))},
        {"begins with blanks", QStringLiteral("  Estimado cliente:"), QStringLiteral("\"  Estimado cliente:\"")},
        {"a piece of blanks only", QString(200, QLatin1Char('z')) + QString(200, QLatin1Char(' ')) + QStringLiteral("fin"),
         QString(200, QLatin1Char('z'))},
        {"double quotes at both ends", QStringLiteral("\"Aviso\""), QStringLiteral("\"\"Aviso\"\"")},
        {"single quotes at both ends", QStringLiteral("'Aviso'"), QStringLiteral("\"'Aviso'\"")},
        {"one quote only", QStringLiteral("\"Aviso"), QStringLiteral("\"Aviso")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        GrabarCuerpo(inst.ini(), kSeccion, kTrozo, c.cuerpo);
        // The raw line is checked as well as the body read back, since two matching errors in
        // writing and reading could cancel out.
        EXPECT_EQ(lineaDelTrozo(0), c.linea0);
        EXPECT_EQ(LeerCuerpo(inst.ini(), kSeccion, kTrozo), c.cuerpo);
    }
    EXPECT_EQ(lineaDelTrozo(1), QString()) << "the old second piece is emptied";
}

TEST_F(ModuloCorreo, ValuesAreCutAt255Characters)
{
    GrabarIniCorreo(inst.ini(), QStringLiteral("servidor"), QStringLiteral("Servidor"), QString(450, QLatin1Char('s')));
    // Of the 450 characters written, 255 come back. The section and key are spelled in another
    // letter case here and still match.
    EXPECT_EQ(LeerIniCorreo(inst.ini(), QStringLiteral("SERVIDOR"), QStringLiteral("servidor"), {}).size(), 255);
    EXPECT_EQ(LeerIniCorreo(inst.ini(), QStringLiteral("servidor"), QStringLiteral("Otro"), QStringLiteral("d")), QStringLiteral("d"));
    GrabarIniCorreo(inst.ini(), QStringLiteral("servidor"), QStringLiteral("cuenta"), QStringLiteral("a\r\nb"));
    // Each line-break character becomes one blank, so 13, 10 gives two, and the value cannot spill
    // onto a second line of the file.
    EXPECT_EQ(LeerIniCorreo(inst.ini(), QStringLiteral("servidor"), QStringLiteral("cuenta"), {}), QStringLiteral("a  b"));
}

TEST_F(ModuloCorreo, MailSettingsLoadWithTheirDefaults)
{
    // A key as stored (nullptr: no key) and what it loads as.
    struct Caso {
        const char *clave;
        const char *valor;
        int puerto;
        bool ssl;
    };
    // Numbers are read from the leading digits, skipping blanks: 587abc gives 587 and " 2 5" gives
    // 25. An empty or non-numeric port gives 0, while a missing key gives the default 25. For SSL
    // a number other than 0 means true, so 2 counts as on and the word si does not.
    const Caso casos[] = {
        {"Puerto", "587", 587, false}, {"Puerto", "", 0, false},     {"Puerto", "abc", 0, false},
        {"Puerto", nullptr, 25, false}, {"Puerto", "587abc", 587, false}, {"Puerto", " 2 5", 25, false},
        {"SSL", "1", 25, true},         {"SSL", "2", 25, true},      {"SSL", "0", 25, false},
        {"SSL", "", 25, false},         {"SSL", "si", 25, false},    {"SSL", nullptr, 25, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.clave) + " " + (c.valor ? c.valor : "missing"));
        // A new installation for each case ensures that the key not under test is really missing
        // and shows its default.
        test::InstalacionCorreo otra;
        if (c.valor)
            otra.grabar(QStringLiteral("Servidor"), QString::fromUtf8(c.clave), QString::fromUtf8(c.valor));
        CargarConfiguracionCorreo();
        EXPECT_EQ(Valores.Correo.CorreoPuerto, c.puerto);
        EXPECT_EQ(Valores.Correo.CorreoSSL, c.ssl);
    }

    inst.grabar(QStringLiteral("servidor"), QStringLiteral("Servidor"), QStringLiteral("smtp.despacho.es"));
    inst.grabar(QStringLiteral("servidor"), QStringLiteral("cuenta"), QStringLiteral("envios@despacho.es"));
    inst.grabar(QStringLiteral("servidor"), QStringLiteral("Usuario"), QStringLiteral("envios"));
    inst.grabar(kSeccion, QStringLiteral("Asunto"), QStringLiteral("Su factura"));
    inst.grabar(kSeccion, QStringLiteral("ConfirmacionLeido"), QStringLiteral("2"));
    GrabarCuerpo(inst.ini(), kSeccion, kTrozo, QStringLiteral("Adjunta\r\nsu factura."));
    CargarConfiguracionCorreo();
    const ConfiguracionCorreo &c = Valores.Correo;
    EXPECT_EQ(c.CorreoServidor, QStringLiteral("smtp.despacho.es"));
    EXPECT_EQ(c.CorreoCuenta, QStringLiteral("envios@despacho.es"));
    EXPECT_EQ(c.CorreoUsuario, QStringLiteral("envios"));
    EXPECT_EQ(c.CorreoAsunto, QStringLiteral("Su factura"));
    EXPECT_EQ(c.CorreoMensaje, QStringLiteral("Adjunta\r\nsu factura."));
    // Unlike SSL, the read confirmation is kept as the stored text, so 2 stays 2 and is not
    // reduced to true or false.
    EXPECT_EQ(c.CorreoConfirmacionLeido, QStringLiteral("2"));
    // No password was stored in this installation, and that loads as an empty one without an
    // error.
    EXPECT_EQ(c.CorreoPassword, QString());
}

TEST_F(ModuloCorreo, ThePasswordIsReadAsAServicePassword)
{
    const QString clave = QStringLiteral("s3creto-SMTP");
    const std::optional<QString> cifrada = credentials::storeServicePassword(clave);
    // Storing can fail and give no value, so this must stop the test before cifrada is
    // dereferenced.
    ASSERT_TRUE(cifrada);
    inst.grabar(QStringLiteral("servidor"), QStringLiteral("Password"), *cifrada);
    CargarConfiguracionCorreo();
    EXPECT_EQ(Valores.Correo.CorreoPassword, clave);
    EXPECT_FALSE(inst.dir.read(QStringLiteral("ZVK.INI")).contains(clave.toUtf8()));

    // A value stored by the older scrambler still reads.
    inst.grabar(QStringLiteral("servidor"), QStringLiteral("Password"), CodificarClave(QStringLiteral("antigua"), true));
    CargarConfiguracionCorreo();
    EXPECT_EQ(Valores.Correo.CorreoPassword, QStringLiteral("antigua"));

    // A value that cannot be read gives no password.
    inst.grabar(QStringLiteral("servidor"), QStringLiteral("Password"), cifrada->left(cifrada->size() - 4) + QStringLiteral("AAAA"));
    CargarConfiguracionCorreo();
    // Replacing the last four characters keeps the length and the beginning but spoils the value.
    // The result must be empty and not the password from the previous load, so loading has to
    // overwrite the old one even when reading fails.
    EXPECT_EQ(Valores.Correo.CorreoPassword, QString());
}

TEST_F(ModuloCorreo, TheResultTableIsFoundByItsExactNameAndCreatedWithItsLayout)
{
    const QString temporal = inst.dir.file(QStringLiteral("TEMPORAL.MDB"));
    // The database is created empty and closed at once, since the calls below take its path and
    // not an open connection.
    db::Database::create(temporal).close();
    EXPECT_FALSE(ExisteTablaEnBase(temporal, QStringLiteral("INFORMETMP2008")));
    CrearTablaInforme(temporal, QStringLiteral("OTRA"), QStringLiteral("OTRA"));
    CrearTablaInforme(temporal, QStringLiteral("INFORMETMP2008"), QStringLiteral("INFORMETMP2008"));
    EXPECT_TRUE(ExisteTablaEnBase(temporal, QStringLiteral("INFORMETMP2008")));
    // Table names are compared with their letter case, whereas the column lookup further down
    // finds the counter column by a lowercase name.
    EXPECT_FALSE(ExisteTablaEnBase(temporal, QStringLiteral("informetmp2008")));
    // OTRA was created just before INFORMETMP2008 and is no longer reported, so callers cannot
    // count on an earlier table being found after a later CrearTablaInforme.
    EXPECT_FALSE(ExisteTablaEnBase(temporal, QStringLiteral("OTRA")));
    const db::Database bd = db::Database::open(temporal, db::OpenMode::ReadOnly);
    const QStringList columnas = test::columnNames(bd, QStringLiteral("INFORMETMP2008"));
    // The count is one counter column plus CAMPO1 to CAMPO40. It must be right before the first
    // and last names are looked at.
    ASSERT_EQ(columnas.size(), 41);
    EXPECT_EQ(columnas.first().toUpper(), QStringLiteral("ID"));
    EXPECT_EQ(columnas.last(), QStringLiteral("CAMPO40"));
    EXPECT_TRUE(bd.column(QStringLiteral("INFORMETMP2008"), u"id")->counter);
    EXPECT_EQ(bd.column(QStringLiteral("INFORMETMP2008"), u"CAMPO7")->type, (db::ColumnType{db::ColumnKind::Text, 100}));

    // A database file that does not exist raises an error. It is not reported as a table that is
    // absent, so callers must be ready for both.
    EXPECT_NE(test::errorNumber([&] { ExisteTablaEnBase(inst.dir.file(QStringLiteral("no.mdb")), QStringLiteral("X")); }), 0);
}

TEST_F(ModuloCorreo, DocumentsOpenWithTheirProgram)
{
    const QString pdf = inst.documento(QStringLiteral("Datos/FacturasPorEmail/2024/000001_20240105_000001_P.PDF"));
    // The path is given in small letters with backslashes and must still find the file. The shell
    // then receives the name as it is spelled on disk, which matters where file names are
    // case-sensitive.
    EXPECT_EQ(AbrirConAplicacion(nullptr, inst.dir.file(QStringLiteral("datos\\facturasporemail\\2024\\000001_20240105_000001_p.pdf"))),
              kAbiertoConAplicacion);
    ASSERT_EQ(test::shell().opened.size(), 1u);
    EXPECT_EQ(test::shell().opened[0], QUrl::fromLocalFile(pdf));
    EXPECT_EQ(AbrirConAplicacion(nullptr, inst.dir.file(QStringLiteral("no.pdf"))), kFicheroNoEncontrado);
    // The file exists but the shell now refuses to open it, which must give a different result
    // from a missing file.
    test::shell().result = false;
    EXPECT_EQ(AbrirConAplicacion(nullptr, pdf), kSinAplicacion);
    EXPECT_TRUE(test::shell().started.empty());
}

} // namespace
