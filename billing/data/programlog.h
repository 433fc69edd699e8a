#pragma once
// The program log "BRENOVIA.LOG" in the program folder.
#include <QString>

#include <stdexcept>

// The log file cannot be opened or written.
class LogError : public std::runtime_error {
public:
    explicit LogError(const QString &description)
        : std::runtime_error(description.toStdString()), description_(description) {}
    const QString &description() const { return description_; }

private:
    QString description_;
};

// Appends one line "dd/mm/yyyy | HH:mm:ss | texto" (CR LF ended, UTF-8) to the log, creating
// it when missing; the file is closed again before returning. Control characters of the
// text become blanks, so one call always writes exactly one line. Throws LogError when the
// file cannot be written.
void EscribirLog(const QString &texto);
