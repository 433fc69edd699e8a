#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fs {

// Resolves each component of a path against what exists, without regard to case.
// Components that do not exist keep the spelling given, so the result is where a new
// file of that name is created. Relative paths are resolved from the current folder.
QString resolvePath(const QString &path);

// The file that `path` names once every symbolic link is followed: the real file, or for a
// file that does not exist yet (a dangling link included), its name in the real folder.
// The result is absolute. Spelling is not resolved (see resolvePath).
QString realFilePath(const QString &path);

// The entry of `dir` whose name equals `name` without regard to case ("" when none).
QString findEntry(const QString &dir, const QString &name);

// Whether `name` matches the wildcard `pattern` (`*` any run, `?` exactly one character),
// without regard to case.
bool wildcardMatch(const QString &pattern, const QString &name);

// Files of `dir` matching a wildcard pattern without regard to case, sorted by name;
// hidden files (names beginning with ".") only with `includeHidden`.
QStringList findFiles(const QString &dir, const QString &pattern, bool includeHidden = true);

// A path read from the settings or a database: "\" becomes "/", and a drive letter
// ("C:") is kept as its first component, which then simply does not exist here.
QString fromWindowsPath(const QString &path);

// Whether `name` is a plain file name: not empty, not "." or "..", no separator, no NUL.
bool isPlainFileName(const QString &name);

// Writes `data` to `path` atomically: a temporary file in the same folder, then a rename.
// Returns false (and leaves any existing file untouched) on failure, with the system's reason
// in Spanish (systemerror.h) in *error.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

} // namespace fs
