/*
 * Keeps the mail settings in "ZVK.INI" and gives the sender its small file and database helpers.
 * CargarConfiguracionCorreo copies the stored values into Valores.Correo, which the sending runs
 * read. The message body can be longer than one value and have several lines, so GrabarCuerpo
 * codes its line breaks and cuts it into numbered keys, and LeerCuerpo joins and decodes them. The
 * rest creates and finds report tables and opens a document with its application.
 */
#include "mailer/modulocorreo.h"

#include "common/credentials.h"
#include "common/settingsfile.h"
#include "mailer/valorescorvessa.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/shell/shell.h"
#include "platform/text/parse.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <climits>

Q_LOGGING_CATEGORY(lcCorreo, "zvk.mailer")

namespace mailer {

namespace {

struct Escape {
    QChar caracter;
    QString codigo;
};
// Character 10 is written "[CR]" and character 13 "[LF]". Writing and reading share this table, so
// a changed pair would alter the bodies already stored.
const Escape kEscapes[] = {
    {QChar(10), QStringLiteral("[CR]")},
    {QChar(13), QStringLiteral("[LF]")},
    {QChar(39), QStringLiteral("[CS]")},
};

// Points into the table above; nullptr for a character without a code.
const Escape *escapeDe(QChar c)
{
    for (const Escape &e : kEscapes)
        if (e.caracter == c)
            return &e;
    return nullptr;
}

bool esBlanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool esComilla(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

// A piece as it must be written so that a reader, which trims blanks and strips one pair of
// enclosing quotes, gets it back whole.
QString trozoProtegido(const QString &trozo)
{
    // The piece must not be empty, as front and back need a character; GrabarCuerpo stops before
    // that. A piece that begins with a blank would lose it on reading, so it is written between
    // quotes.
    const bool bordeBlanco = esBlanco(trozo.front()) || esBlanco(trozo.back());
    // A lone quote is not a pair, hence the two characters at least. A piece already in quotes
    // gets a second pair, of which the reader strips one.
    const bool entreComillas = trozo.size() >= 2 && esComilla(trozo.front()) && trozo.back() == trozo.front();
    if (bordeBlanco || entreComillas)
        return QLatin1Char('"') + trozo + QLatin1Char('"');
    return trozo;
}

// Stem "Mensaje" gives "Mensaje0", "Mensaje1" and so on.
QString claveTrozo(const QString &stem, int n) { return stem + QString::number(n); }

} // namespace

QString ArchivoIniCorreo() { return fs::programFile(QStringLiteral("ZVK.INI")); }

QString LeerIniCorreo(const QString &file, const QString &section, const QString &key,
                      const QString &defecto)
{
    return LeerIni(file, section, key, defecto, kMaxValorIniCorreo);
}

void GrabarIniCorreo(const QString &file, const QString &section, const QString &key,
                     const QString &value)
{
    // A failure is logged and not returned. The log leaves out the value, which may be the stored
    // password or the message text.
    if (!GrabarIni(file, section, key, value))
        qCWarning(lcCorreo) << "settings not written:" << file << section << key;
}

QString CodificarTexto(const QString &texto, QChar caracter, bool codificar)
{
    // For a character without a code, coding removes it from the text and decoding leaves the text
    // as it is.
    const Escape *e = escapeDe(caracter);
    QString r = texto;
    if (codificar)
        return r.replace(caracter, e ? e->codigo : QString());
    // No code holds a character that has one, so one pass replaces every occurrence, as
    // replacing again and again from the start would.
    return e ? r.replace(e->codigo, QString(caracter)) : r;
}

QString LeerCuerpo(const QString &file, const QString &section, const QString &stem)
{
    QString unido;
    for (int n = 0;; ++n) {
        // Reading ends at the first missing or empty piece, so the numbers must run on from 0
        // without a gap.
        const QString trozo = LeerIniCorreo(file, section, claveTrozo(stem, n), QString());
        if (trozo.isEmpty())
            break;
        unido += trozo;
    }
    // Decoded after joining, because the cut can fall inside a code: "[C" at the end of one piece
    // and "R]" at the start of the next.
    return CodificarTexto(CodificarTexto(unido, QChar(10), false), QChar(13), false);
}

void GrabarCuerpo(const QString &file, const QString &section, const QString &stem,
                  const QString &texto)
{
    // A carriage return and line feed become "[LF][CR]", so the stored text has no line break that
    // would split a value of the file.
    QString resto = CodificarTexto(CodificarTexto(texto, QChar(10), true), QChar(13), true);
    // The old pieces are emptied first: if three were stored and the new text needs one, the
    // second and third would otherwise be read as its end. An empty text leaves no pieces.
    for (int n = 0; !LeerIniCorreo(file, section, claveTrozo(stem, n), QString()).isEmpty(); ++n)
        GrabarIniCorreo(file, section, claveTrozo(stem, n), QString());
    for (int n = 0; !resto.isEmpty(); ++n) {
        GrabarIniCorreo(file, section, claveTrozo(stem, n), trozoProtegido(resto.left(kMaxTrozoCuerpo)));
        resto.remove(0, kMaxTrozoCuerpo);
    }
}

int NumeroIni(const QString &valor)
{
    // Halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    const double v = text::roundHalfEven(text::val(valor));
    // Values beyond the range of int stop at its limits, since converting such a double to int is
    // undefined in C++.
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

void CargarConfiguracionCorreo()
{
    const QString ini = ArchivoIniCorreo();
    const QString servidor = QStringLiteral("servidor");
    const QString documento = QStringLiteral("DocumentoPORemail");
    // A reference, so the values in memory change in place and the next sending uses them.
    ConfiguracionCorreo &c = Valores.Correo;
    c.CorreoServidor = LeerIniCorreo(ini, servidor, QStringLiteral("Servidor"), QString());
    c.CorreoPuerto = NumeroIni(LeerIniCorreo(ini, servidor, QStringLiteral("Puerto"), QStringLiteral("25")));
    c.CorreoCuenta = LeerIniCorreo(ini, servidor, QStringLiteral("cuenta"), QString());
    c.CorreoUsuario = LeerIniCorreo(ini, servidor, QStringLiteral("Usuario"), QString());
    QString motivo;
    const std::optional<QString> clave = credentials::readServicePassword(
        LeerIniCorreo(ini, servidor, QStringLiteral("Password"), QString()), &motivo);
    if (!clave)
        qCWarning(lcCorreo).noquote() << "the stored SMTP password cannot be read:" << motivo;
    // An unreadable password becomes empty and loading goes on with the other settings.
    c.CorreoPassword = clave.value_or(QString());
    c.CorreoSSL = NumeroIni(LeerIniCorreo(ini, servidor, QStringLiteral("SSL"), QStringLiteral("0"))) != 0;
    c.CorreoAsunto = LeerIniCorreo(ini, documento, QStringLiteral("Asunto"), QString());
    c.CorreoMensaje = LeerCuerpo(ini, documento, QStringLiteral("Mensaje"));
    c.CorreoConfirmacionLeido = LeerIniCorreo(ini, documento, QStringLiteral("ConfirmacionLeido"), QString());
}

bool ExisteTablaEnBase(const QString &file, const QString &table)
{
    const db::Database bd = db::Database::open(fs::resolvePath(fs::fromWindowsPath(file)));
    // The table name must match in capitals and small letters too.
    return bd.tables().contains(table, Qt::CaseSensitive);
}

void CrearTablaInforme(const QString &file, const QString &table, const QString &layout)
{
    // The layout chooses the columns and `table` gives the name; for another layout nothing is
    // created and the file is not opened.
    if (layout != QLatin1String("INFORMETMP2008"))
        return;
    // The counter is spelt as the billing program's schema check spells it, so that both
    // programs' copies of the table are defined alike.
    std::vector<db::ColumnDef> columnas{{QStringLiteral("ID"), QStringLiteral("COUNTER")}};
    // Makes CAMPO1 to CAMPO40, of which MandarCorreos fills the first three.
    for (int i = 1; i <= 40; ++i)
        columnas.push_back({QStringLiteral("CAMPO%1").arg(i), QStringLiteral("TEXT(100)")});
    db::Database bd = db::Database::open(fs::resolvePath(fs::fromWindowsPath(file)));
    bd.createTable(table, columnas);
}

int AbrirConAplicacion(QWidget *owner, const QString &file, const QString &parametros)
{
    Q_UNUSED(owner);
    Q_UNUSED(parametros);
    const QString ruta = fs::resolvePath(fs::fromWindowsPath(file.trimmed()));
    // A blank name is checked apart from the resolved path, and a folder counts as not found,
    // since isFile accepts files alone.
    if (file.trimmed().isEmpty() || !QFileInfo(ruta).isFile())
        return kFicheroNoEncontrado;
    return shell::openDocument(ruta) ? kAbiertoConAplicacion : kSinAplicacion;
}

} // namespace mailer
