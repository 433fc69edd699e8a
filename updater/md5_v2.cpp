/*
 * Hashes a byte string with QCryptographicHash and returns the digest as hexadecimal text.
 */
#include "updater/md5_v2.h"

#include <QCryptographicHash>

namespace updater {

QString MD5_v2::MD5(const QByteArray &cadena) const
{
    return QString::fromLatin1(QCryptographicHash::hash(cadena, QCryptographicHash::Md5).toHex());
}

} // namespace updater
