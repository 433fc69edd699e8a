/*
 * Hands the description to what() as UTF-8; message() adds the number, as in "Fuera de rango [6]".
 */
#include "platform/db/error.h"

namespace db {

Error::Error(int number, const QString &description, const QString &sql)
    : std::runtime_error(description.toStdString()), number_(number), description_(description),
      sql_(sql)
{
}

QString Error::message() const
{
    return description_ + QStringLiteral(" [") + QString::number(number_) + QLatin1Char(']');
}

} // namespace db
