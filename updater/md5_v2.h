#pragma once
// The MD5 digest (RFC 1321) of a byte string as 32 lower-case hexadecimal digits, the form
// in which the version list gives the digests of the modules.
#include <QByteArray>
#include <QString>

namespace updater {

class MD5_v2 {
public:
    // Each byte of `cadena` is one byte of the message, in order.
    QString MD5(const QByteArray &cadena) const;
};

} // namespace updater
