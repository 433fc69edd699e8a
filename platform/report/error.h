#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

namespace report {

// Every failure of the engine reaches its caller synchronously as one of these, with a
// Spanish description that a window can show as it stands.
class Error : public std::exception {
public:
    enum Kind {
        MissingTemplate, // no regular file that can be read at the template's path
        InvalidTemplate, // not a template or saved report of ours, or one that breaks the format
                         // or its limits (reportxml.h)
        Data,            // the database cannot be opened or the data does not fit the template
        Query,           // the statement is refused or fails
        Output,          // an output file cannot be written
        Print,           // the printer fails or there is none
    };
    Error(Kind kind, QString message) : kind_(kind), message_(std::move(message)),
        what_(message_.toUtf8()) {}
    Kind kind() const { return kind_; }
    // The number the programs show with the failure: 20513 for a printer that fails, 20500
    // plus the kind for the others.
    int number() const { return kind_ == Print ? 20513 : 20500 + int(kind_); }
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return what_.constData(); }

private:
    Kind kind_;
    QString message_;
    QByteArray what_;
};

} // namespace report
