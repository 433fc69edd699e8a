#pragma once
// Credentials of the suite: the reversible scrambler of stored passwords, and the safe forms
// that replace it.
//
// - Passwords of the program's own users are kept as password hashes (hashPassword,
//   checkPassword). A value stored by the scrambler still checks, and the caller is told to
//   store a hash in its place.
// - Passwords the programs must send to a server (mail server, update server) are kept in
//   the settings files encrypted with a key of this installation, which lives outside the
//   program folder, readable by its owner only (storeServicePassword, readServicePassword).
//   A value stored by the scrambler still reads.
#include <QString>

#include <optional>

// The scrambler: with `codificar` true, each character (as a Windows-1252 code) is raised by
// a fixed offset and followed by a random letter or digit; with `codificar` false a stored
// form is read back (the characters in positions 1, 3, 5, ... lowered by the offset).
// A text that cannot be transformed (a character outside Windows-1252, or whose code would
// leave the range) gives "".
QString CodificarClave(const QString &texto, bool codificar);

namespace credentials {

// A password hash of `password` for the users table ("" only if hashing itself fails).
QString hashPassword(const QString &password);

enum class PasswordCheck {
    Wrong,
    Right,
    // Right, but stored in an old form (scrambled, or a hash of weaker parameters):
    // the caller should store hashPassword(typed) in its place.
    RightRehash,
};

// Checks a typed password against a stored value: a password hash, or a scrambled form
// (compared exactly, with regard to case).
PasswordCheck checkPassword(const QString &stored, const QString &typed);

// Whether a stored user password is a password hash.
bool isPasswordHash(const QString &stored);

// The form of a service password to write into a settings file: encrypted with the
// installation key, which is created on first use. "" stays "". On failure (key folder not
// writable, key file readable by others, password too long for a settings value) nothing
// is returned and *error holds the reason, in Spanish.
std::optional<QString> storeServicePassword(const QString &password, QString *error = nullptr);

// The clear password of a stored value: an encrypted value is decrypted with the
// installation key; an older scrambled value is read back. "" stays "". On failure (no key,
// a key file others can read, a value encrypted with another key or damaged) nothing is
// returned and *error holds the reason, in Spanish.
std::optional<QString> readServicePassword(const QString &stored, QString *error = nullptr);

// Whether a stored service password is in the encrypted form (and not an older form that
// should be stored again).
bool isEncryptedServicePassword(const QString &stored);

// The folder of the installation key: $XDG_CONFIG_HOME/zvk, or ~/.config/zvk.
QString keyFolder();

} // namespace credentials
