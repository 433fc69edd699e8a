#pragma once
// The suite's settings files ("ZVK.INI", "UPDATE.INI"): sections of "key=value" lines.
//
// Section and key names and the file name are matched without regard to case. A value is
// read without its surrounding blanks and without one pair of enclosing quotes. Files are
// written in UTF-8; a file that is not valid UTF-8 is read as Windows-1252. Several programs
// write one file: each write re-reads it under an advisory lock and replaces it atomically,
// so writers of different keys lose nothing; lines other than the written key stay as
// they were, and a file replaced keeps its mode.
#include <QString>

// The longest value LeerIni returns by default.
inline constexpr int kLeerIniMaxChars = 254;

// The value of `key` in `section` of the settings file `file` (a full path; "\" is taken as
// a separator), or `defecto` when the file, the section or the key does not exist. The
// result (default included) is cut after `maxChars` characters. Never fails.
QString LeerIni(const QString &file, const QString &section, const QString &key,
                const QString &defecto, int maxChars = kLeerIniMaxChars);

// Writes `value` under `section` and `key`, creating the file, the section and the key as
// needed. Every CR and LF of the value (and of the names) is written as one blank, so the
// entry stays on its line. Returns false when the file could not be written; callers that
// follow the "no result" convention ignore it.
bool GrabarIni(const QString &file, const QString &section, const QString &key,
               const QString &value);
