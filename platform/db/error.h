#pragma once
#include <QString>

#include <stdexcept>

namespace db {

// An error of the database layer or of an amount: a number and a description, shown to the
// user as "<description> [<number>]". Engine errors carry SQLite's extended result code and,
// where it helps, the statement that failed.
class Error : public std::runtime_error {
public:
    // Numbers of the layer's own errors; engine errors use SQLite's result codes (1 to 2xxx).
    enum : int {
        Overflow = 6,          // an amount outside its range
        DivisionByZero = 11,
        ItemNotFound = 3265,   // a column name or index a record set does not have
        NoCurrentRow = 3021,   // a row index outside the record set
    };

    Error(int number, const QString &description, const QString &sql = {});

    int number() const { return number_; }
    QString description() const { return description_; }
    QString sql() const { return sql_; }
    // The refusal as the programs show it: description, " [", number, "]".
    QString message() const;

private:
    int number_;
    QString description_;
    QString sql_;
};

} // namespace db
