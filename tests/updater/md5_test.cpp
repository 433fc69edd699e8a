/*
 * Tests the MD5 class in two ways: against the published digests of RFC 1321, and against the
 * md5sum tool for inputs chosen around block limits, high byte values and larger random data. One
 * object hashes all messages of a test, so state left over from one message would show up in the
 * next digest.
 */
#include "tests/support/tool.h"
#include "updater/md5_v2.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// md5sum's digest of the bytes.
QString md5sum(const QByteArray &bytes)
{
    return QString::fromLatin1(test::runTool(QStringLiteral("md5sum"), {}, bytes).left(32));
}

TEST(Md5, TheSuiteOfRfc1321)
{
    const std::pair<const char *, const char *> casos[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    const updater::MD5_v2 md5;
    for (const auto &[texto, digest] : casos)
        EXPECT_EQ(md5.MD5(QByteArray(texto)), QString::fromLatin1(digest)) << texto;
}

TEST(Md5, PaddingBoundariesHighBytesAndRandomFilesAgreeWithMd5sum)
{
    const updater::MD5_v2 md5;
    std::vector<QByteArray> entradas;
    // Padding adds one byte and an 8-byte length to fill 64-byte blocks. 55 bytes just fit, as 55
    // + 1 + 8 = 64, while 56 need a second block; 119 and 120 repeat that limit one block later.
    for (const int n : {55, 56, 57, 63, 64, 65, 119, 120, 128})
        entradas.push_back(QByteArray(n, 'x'));
    entradas.push_back(QByteArray("Cálculo de retenciones ñÑ €").toUpper());
    QByteArray alta;
    // Bytes from 128 up are negative where char is signed, so a sign-extending conversion would
    // change the digest.
    for (int b = 128; b < 256; ++b)
        alta.append(static_cast<char>(b));
    entradas.push_back(alta);
    // A fixed seed keeps the random inputs the same on each run.
    QRandomGenerator gen(20110520);
    for (const int n : {1, 1023, 1024, 3072, 10000, 10001, 250000}) {
        QByteArray r(n, Qt::Uninitialized);
        for (char &c : r)
            c = static_cast<char>(gen.bounded(256));
        entradas.push_back(r);
    }
    for (const QByteArray &e : entradas) {
        SCOPED_TRACE(e.size());
        const QString digest = md5.MD5(e);
        EXPECT_EQ(digest, md5sum(e));
        EXPECT_EQ(digest, digest.toLower());
        EXPECT_EQ(digest.size(), 32);
    }
}

} // namespace
