/*
 * Converts passwords between clear text and their stored forms: a fixed-offset scramble, a one-way
 * hash and authenticated encryption. Checking or reading a value first looks at its prefix and
 * falls back to unscrambling when the prefix is absent. Encryption and decryption share one key
 * file; storing creates it when it is missing, whereas reading reports an error, since a new key
 * could not open an old value. libsodium must be initialised before its functions run, so the
 * public functions that use it call sodiumReady() first. Failures come back as empty results, with
 * a message where the caller supplied an error pointer.
 */
#include "common/credentials.h"

#include "platform/text/codepage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The scrambler's offset, the same in every program of the suite.
constexpr int kOffset = 3;

// Stored service passwords in the encrypted form start with this tag. Its second character
// is no letter or digit, so no scrambled form (whose second character is a filler) starts
// with it.
const QString kSealTag = QStringLiteral("$$sb1$");

// The longest value every reader of a settings file gets back whole.
constexpr int kMaxStoredChars = 254;

const QString kKeyFileName = QStringLiteral("installation.key");

bool sodiumReady()
{
    // The static runs sodium_init once and keeps the outcome; 0 and 1 (already initialised) both
    // count as success, -1 does not.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<int> ansiCode(QChar c)
{
    const int code = text::byteOfChar(c.unicode(), text::CodePage::Windows1252);
    return code < 0 ? std::nullopt : std::optional<int>(code);
}
QChar ansiChar(int code) { return text::charOfByte(code, text::CodePage::Windows1252); }

std::optional<QString> scramble(const QString &plain)
{
    // Fillers carry no information and are skipped on reading, so one text has many scrambled
    // forms: "AB" may become "D7Ex" or "DqE0". Stored forms must therefore be compared after
    // unscrambling.
    static const char fillers[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString out;
    out.reserve(plain.size() * 2);
    for (const QChar c : plain) {
        const std::optional<int> code = ansiCode(c);
        // The raised code must still fit in a byte: 252 becomes 255 and passes, 253 would become
        // 256, so the whole text is refused rather than stored in part.
        if (!code || *code + kOffset > 255)
            return std::nullopt;
        out += ansiChar(*code + kOffset);
        out += QLatin1Char(fillers[randombytes_uniform(sizeof fillers - 1)]);
    }
    return out;
}

std::optional<QString> unscramble(const QString &stored)
{
    QString out;
    out.reserve(stored.size() / 2 + 1);
    // Steps over the filler after each character. With an odd length the last character has no
    // filler and is still read.
    for (qsizetype i = 0; i < stored.size(); i += 2) {
        const std::optional<int> code = ansiCode(stored[i]);
        // A code below the offset cannot come from scramble(), as lowering it would go negative;
        // one such character rejects the whole value.
        if (!code || *code < kOffset)
            return std::nullopt;
        out += ansiChar(*code - kOffset);
    }
    return out;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString keyPath() { return credentials::keyFolder() + QLatin1Char('/') + kKeyFileName; }

// A 32-byte key that wipes itself.
struct Key {
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    Key() = default;
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

// Missing is kept apart from Refused because only a missing file may lead to creating a key; a
// file that exists but is refused is left as it is.
enum class KeyLoad { Loaded, Missing, Refused };

KeyLoad loadKey(Key &key, QString *error)
{
    const QString path = keyPath();
    // O_NOFOLLOW makes the open fail if the last path component is a symbolic link, which ends as
    // Refused.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Leaves *error untouched, so callers that treat Missing as final must write their own
        // message.
        if (errno == ENOENT)
            return KeyLoad::Missing;
        setError(error, QStringLiteral("No se puede leer el fichero de clave %1: %2.")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return KeyLoad::Refused;
    }
    struct stat st;
    KeyLoad result = KeyLoad::Refused;
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read. Mode 0600 passes the permission test (0600 & 077 is 0), while 0640 leaves 040 and is
    // refused. The size must match before reading, so a longer file is rejected too.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        setError(error, QStringLiteral("El fichero de clave %1 no es un fichero normal.").arg(path));
    } else if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        setError(error, QStringLiteral("El fichero de clave %1 es accesible para otros usuarios; "
                                       "no se usará hasta que solo su propietario pueda leerlo "
                                       "(chmod 600).")
                            .arg(path));
    } else if (st.st_size != qint64(sizeof key.bytes)
               || ::read(fd, key.bytes, sizeof key.bytes) != ssize_t(sizeof key.bytes)) {
        setError(error, QStringLiteral("El fichero de clave %1 está dañado.").arg(path));
    } else {
        result = KeyLoad::Loaded;
    }
    ::close(fd);
    return result;
}

bool makePrivateFolder(const QString &folder)
{
    // Tries the folder itself first and climbs to its parent only on ENOENT, then creates it on
    // the way back. EEXIST counts as success in both attempts, since another program may create
    // the folder meanwhile.
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) == 0 || errno == EEXIST)
        return true;
    if (errno != ENOENT)
        return false;
    const QString parent = QFileInfo(folder).absolutePath();
    // At the root the parent equals the folder, which ends the recursion.
    if (parent == folder || !makePrivateFolder(parent))
        return false;
    return ::mkdir(native.constData(), 0700) == 0 || errno == EEXIST;
}

// Creates the installation key. Two programs creating it at once agree on one key: it is
// written to a private temporary file and then linked into place, which fails for the
// second one, who then reads the first one's key.
bool createKey(QString *error)
{
    const QString folder = credentials::keyFolder();
    // Reads errno when called, so nothing that may change errno should run between the failing
    // call and this one.
    auto failed = [&](const QString &what) {
        setError(error, QStringLiteral("No se puede crear la clave de esta instalación en %1: %2 (%3).")
                            .arg(folder, what, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    };
    if (!makePrivateFolder(folder))
        return failed(QStringLiteral("la carpeta no se puede crear"));
    QByteArray tmp = QFile::encodeName(folder + QStringLiteral("/.key-XXXXXX"));
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return failed(QStringLiteral("la carpeta no admite escritura"));
    Key key;
    randombytes_buf(key.bytes, sizeof key.bytes);
    // The key is complete and flushed before link() gives it its final name, so a reader does not
    // find a partly written key there.
    const bool written = ::fchmod(fd, 0600) == 0
        && ::write(fd, key.bytes, sizeof key.bytes) == ssize_t(sizeof key.bytes)
        && ::fsync(fd) == 0;
    ::close(fd);
    // EEXIST is a success: another program's key is already in place and this one is dropped. The
    // errno test is reached only after a failed link().
    const bool linked = written
        && (::link(tmp.constData(), QFile::encodeName(keyPath()).constData()) == 0
            || errno == EEXIST);
    // unlink() may overwrite errno, which failed() still needs for its message.
    const int savedErrno = errno;
    ::unlink(tmp.constData());
    errno = savedErrno;
    if (!linked)
        return failed(QStringLiteral("el fichero no se puede escribir"));
    return true;
}

} // namespace

QString CodificarClave(const QString &texto, bool codificar)
{
    if (!codificar)
        return unscramble(texto).value_or(QString());
    // Only scrambling draws random fillers, so only this direction needs libsodium.
    if (!sodiumReady())
        return {};
    return scramble(texto).value_or(QString());
}

namespace credentials {

QString keyFolder()
{
    // A relative XDG_CONFIG_HOME is ignored like an empty one; otherwise the key's place would
    // depend on the working directory.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/zvk"));
}

QString hashPassword(const QString &password)
{
    if (!sodiumReady())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The resulting text includes its own random salt and cost parameters, so hashing the same
    // password twice gives different strings, and checking needs nothing else stored.
    if (crypto_pwhash_str(out, utf8.constData(), utf8.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

PasswordCheck checkPassword(const QString &stored, const QString &typed)
{
    if (!sodiumReady())
        return PasswordCheck::Wrong;
    if (isPasswordHash(stored)) {
        const QByteArray hash = stored.toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        if (crypto_pwhash_str_verify(hash.constData(), utf8.constData(), utf8.size()) != 0)
            return PasswordCheck::Wrong;
        // The password is already verified here; a nonzero result means the hash was made with
        // parameters other than the current ones.
        return crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                              crypto_pwhash_MEMLIMIT_INTERACTIVE)
                == 0
            ? PasswordCheck::Right
            : PasswordCheck::RightRehash;
    }
    const std::optional<QString> plain = unscramble(stored);
    return plain && *plain == typed ? PasswordCheck::RightRehash : PasswordCheck::Wrong;
}

bool isEncryptedServicePassword(const QString &stored)
{
    return stored.startsWith(kSealTag);
}

std::optional<QString> storeServicePassword(const QString &password, QString *error)
{
    if (password.isEmpty())
        return QString();
    if (!sodiumReady()) {
        setError(error, QStringLiteral("No se puede iniciar el cifrado."));
        return std::nullopt;
    }
    const QByteArray plain = password.toUtf8();
    // The sealed block is a 24-byte nonce, a 16-byte tag and the text's UTF-8 bytes. Base64 turns
    // each started group of 3 bytes into 4 characters: 146 bytes of text give 186 sealed, 248
    // encoded and 254 with the prefix, which fits; 147 give 258 and are refused. Accented letters
    // count as several bytes.
    const qsizetype sealedSize = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size();
    if (kSealTag.size() + (sealedSize + 2) / 3 * 4 > kMaxStoredChars) {
        setError(error, QStringLiteral("La contraseña es demasiado larga para guardarla."));
        return std::nullopt;
    }
    Key key;
    KeyLoad load = loadKey(key, error);
    if (load == KeyLoad::Missing) {
        if (!createKey(error))
            return std::nullopt;
        // Loads the key from disk instead of taking the one just generated, because another
        // program's key may have won.
        load = loadKey(key, error);
        if (load == KeyLoad::Missing)
            setError(error, QStringLiteral("No se encuentra la clave de esta instalación en %1.").arg(keyPath()));
    }
    if (load != KeyLoad::Loaded)
        return std::nullopt;
    QByteArray sealed(sealedSize, Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // A nonce must not repeat under the same key, so each call draws a new one. It is not secret
    // and travels in front of the encrypted bytes for decryption to use.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()), plain.size(),
                          nonce, key.bytes);
    return kSealTag + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> readServicePassword(const QString &stored, QString *error)
{
    if (stored.isEmpty())
        return QString();
    if (!isEncryptedServicePassword(stored)) {
        std::optional<QString> plain = unscramble(stored);
        if (!plain)
            setError(error, QStringLiteral("La contraseña guardada no es válida; vuelva a escribirla."));
        return plain;
    }
    if (!sodiumReady()) {
        setError(error, QStringLiteral("No se puede iniciar el cifrado."));
        return std::nullopt;
    }
    // Strict decoding: a stray character yields an error instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kSealTag.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Shorter data could not hold nonce and tag, and the plain-text size computed below would be
    // negative.
    if (!decoded || decoded.decoded.size() < overhead) {
        setError(error, QStringLiteral("La contraseña guardada está dañada; vuelva a escribirla."));
        return std::nullopt;
    }
    Key key;
    switch (loadKey(key, error)) {
    case KeyLoad::Loaded:
        break;
    case KeyLoad::Missing:
        setError(error, QStringLiteral("No se encuentra la clave de esta instalación (%1); "
                                       "vuelva a escribir la contraseña.")
                            .arg(keyPath()));
        return std::nullopt;
    case KeyLoad::Refused:
        return std::nullopt;
    }
    const QByteArray &box = decoded.decoded;
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    QByteArray plain(box.size() - overhead, Qt::Uninitialized);
    // Verifies the tag before giving out text, so a wrong key or a changed byte fails here instead
    // of producing garbage.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   box.size() - crypto_secretbox_NONCEBYTES, nonce, key.bytes)
        != 0) {
        setError(error, QStringLiteral("La contraseña guardada no se puede descifrar con la clave "
                                       "de esta instalación; vuelva a escribirla."));
        return std::nullopt;
    }
    const QString result = QString::fromUtf8(plain);
    // Wiped only after fromUtf8 has made its own copy.
    sodium_memzero(plain.data(), plain.size());
    return result;
}

} // namespace credentials
