/*
 * Checks the zlib streams against the standard tool in both directions, so that a mistake shared
 * by our writer and our reader cannot cancel itself out. contents() supplies the samples for both
 * round trips, from an empty file to several megabytes. The remaining tests feed in damaged
 * streams and paths that cannot be opened, and check the message and the state of the target file
 * afterwards.
 */
#include "platform/zip/zip.h"
#include "tests/support/tool.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file gives a marker and not an empty result, which would pass for the content
    // of the "empty" sample.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Returns void because the ASSERT macros need it. A failed one leaves only this function, and the
// calling test goes on.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

// The standard tool (package qpdf), with `mode` on `input`.
QByteArray zlibFlate(const QString &mode, const QByteArray &input)
{
    return test::runTool(QStringLiteral("zlib-flate"), {mode}, input);
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator gen(1234);
    for (char &c : data)
        c = static_cast<char>(gen.bounded(256));
    return data;
}

struct Content {
    const char *name;
    QByteArray data;
};

std::vector<Content> contents()
{
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(static_cast<char>(i));
    QByteArray text;
    // About 33 bytes a line, 6.7 million in all, so the data cannot pass through in one buffer of
    // ordinary size.
    for (int i = 0; i < 200000; ++i)
        text.append("Línea de factura número " + QByteArray::number(i) + "\r\n");
    return {
        {"empty", {}},
        {"one_byte", QByteArray(1, '\0')},
        {"every_byte", everyByte},
        {"text_several_blocks", text},           // many MB of compressible text
        {"random_several_blocks", randomBytes(700 * 1024 + 13)}, // incompressible
        {"long_run", QByteArray(3 * 1024 * 1024, 'Z')},          // compresses a thousandfold
    };
}

TEST(Zip, EveryFileComesBackByteIdenticalThroughTheStandardTool)
{
    QTemporaryDir dir;
    for (const Content &c : contents()) {
        SCOPED_TRACE(c.name);
        const QString source = dir.filePath(QString::fromLatin1(c.name));
        const QString packed = source + QStringLiteral(".LBF");
        writeFile(source, c.data);

        QString error;
        ASSERT_TRUE(zip::compressFile(source, packed, &error)) << error.toStdString();
        const QByteArray stream = readFile(packed);
        // The tool alone judges the stream first; our own reader is tried only after that.
        EXPECT_EQ(zlibFlate(QStringLiteral("-uncompress"), stream), c.data);

        // And our own reader restores it too.
        const QString restored = source + QStringLiteral(".out");
        ASSERT_TRUE(zip::uncompressFile(packed, restored, &error)) << error.toStdString();
        EXPECT_EQ(readFile(restored), c.data);
    }
}

TEST(Zip, ReadsStreamsWrittenByTheStandardTool)
{
    for (const Content &c : contents()) {
        if (c.data.isEmpty())
            continue; // the tool writes no stream at all for empty input
        SCOPED_TRACE(c.name);
        QByteArray stream = zlibFlate(QStringLiteral("-compress"), c.data);
        QBuffer in(&stream);
        in.open(QIODevice::ReadOnly);
        QByteArray restored;
        QBuffer out(&restored);
        out.open(QIODevice::WriteOnly);
        QString error;
        ASSERT_TRUE(zip::uncompress(in, out, &error)) << error.toStdString();
        EXPECT_EQ(restored, c.data);
    }
}

TEST(Zip, DamagedStreamsFailAndLeaveTheTargetAsItWas)
{
    QTemporaryDir dir;
    // The random half hardly shrinks, so the middle of the stream lies within its data, far from
    // the header and the checksum.
    const QByteArray data = randomBytes(50000) + QByteArray(50000, 'a');
    const QByteArray good = zlibFlate(QStringLiteral("-compress"), data);
    QByteArray flipped = good;
    // XOR with a value other than 0 always changes the byte, whatever it was.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
    QByteArray badChecksum = good;
    // A zlib stream ends with a four-byte checksum of the content. Changing its last bit leaves
    // the data readable, so only the comparison of the checksum can reveal it.
    badChecksum[badChecksum.size() - 1] = static_cast<char>(badChecksum.back() ^ 1);

    // A file of no bytes counts as damaged, although packing an empty file gives a valid stream.
    // Cutting 10 bytes removes the whole checksum and some data. The last two cases begin with a
    // complete, correct stream and must fail for what follows it.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"not_zlib", QByteArray("PK\x03\x04 not a zlib stream")},
        {"empty", {}},
        {"truncated", good.left(good.size() - 10)},
        {"flipped_byte", flipped},
        {"bad_checksum", badChecksum},
        {"data_after_the_stream", good + "x"},
        {"two_streams", good + good},
    };
    const QString target = dir.filePath(QStringLiteral("restored"));
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Written anew for each case, so a target spoilt by one case is not blamed on the next.
        writeFile(target, "previous content");
        const QString source = dir.filePath(QString::fromLatin1(name));
        writeFile(source, bytes);
        QString error;
        EXPECT_FALSE(zip::uncompressFile(source, target, &error));
        EXPECT_EQ(error, QStringLiteral("El fichero comprimido está dañado o incompleto"));
        EXPECT_EQ(readFile(target), QByteArray("previous content"));
    }
    // No temporary file stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("restored*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("restored")});
}

TEST(Zip, MissingSourceOrTargetFolderFailsWithTheReason)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("datos.mdb"));
    QString error;
    // The source is missing, so no packed file may appear either, not even an empty one.
    EXPECT_FALSE(zip::compressFile(source, dir.filePath(QStringLiteral("x.LBF")), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo abrir el fichero ") + source)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.LBF"))));

    writeFile(source, "abc");
    // The same error variable is used again: the new reason has to replace the old one. Only the
    // start is compared, up to the path.
    const QString target = dir.filePath(QStringLiteral("no/such/folder/x.LBF"));
    EXPECT_FALSE(zip::compressFile(source, target, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo crear el fichero ") + target)) << error.toStdString();
}

} // namespace
