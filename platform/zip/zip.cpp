/*
 * Compresses and expands data as a single zlib stream, not as an archive with entries. The device
 * functions move blocks from input to output through zlib, and the file functions run them between
 * a source file and a temporary that replaces the target only on success. Each function returns
 * false on failure and describes it in the error string, which may be null.
 */
#include "platform/zip/zip.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>

#include <zlib.h>

#include <array>
#include <memory>

namespace zip {

namespace {

constexpr qint64 kChunk = 256 * 1024;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool writeAll(QIODevice &out, const unsigned char *data, qint64 size, QString *error)
{
    // A short write counts as a failure; a size of 0 writes nothing and succeeds, which happens
    // when zlib has produced no output yet.
    if (size > 0 && out.write(reinterpret_cast<const char *>(data), size) != size) {
        setError(error, QStringLiteral("No se pudo escribir el fichero de destino: %1")
                            .arg(out.errorString()));
        return false;
    }
    return true;
}

// Reads the next block of `in`; -1 (with the error set) when reading fails.
qint64 readBlock(QIODevice &in, std::array<unsigned char, kChunk> &buffer, QString *error)
{
    const qint64 got = in.read(reinterpret_cast<char *>(buffer.data()), kChunk);
    if (got < 0)
        setError(error,
                 QStringLiteral("No se pudo leer el fichero de origen: %1").arg(in.errorString()));
    return got;
}

// Runs `convert` from `source` into `target` through a temporary file beside the target.
template <class Convert>
bool convertFile(const QString &source, const QString &target, QString *error, Convert convert)
{
    QFile in(source);
    // The source is opened first, so a missing one fails before anything is created for the
    // target.
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("No se pudo abrir el fichero %1: %2")
                            .arg(source, in.errorString()));
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("No se pudo crear el fichero %1: %2")
                            .arg(target, out.errorString()));
        return false;
    }
    if (!convert(in, out, error)) {
        // Blocks already written are discarded with the temporary, and an existing target keeps
        // its content.
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        setError(error, QStringLiteral("No se pudo crear el fichero %1: %2")
                            .arg(target, out.errorString()));
        return false;
    }
    return true;
}

} // namespace

bool compress(QIODevice &in, QIODevice &out, QString *error)
{
    // Zeroed fields make zlib use its default allocators; they have to be set before the init
    // call.
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) {
        setError(error, QStringLiteral("No se pudo iniciar la compresión"));
        return false;
    }
    // Two buffers of 256 KiB each are kept on the heap, as they would take half a megabyte of
    // stack.
    auto input = std::make_unique<std::array<unsigned char, kChunk>>();
    auto output = std::make_unique<std::array<unsigned char, kChunk>>();
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const qint64 got = readBlock(in, *input, error);
        if (got < 0) {
            ok = false;
            // Leaving by break rather than return lets deflateEnd release the stream's memory.
            break;
        }
        // The last block carries Z_FINISH: 600,000 bytes are read as 262,144, 262,144 and 75,712,
        // and the third finishes the stream. Empty input reads 0 bytes and still produces a valid,
        // empty stream.
        flush = (got == 0 || in.atEnd()) ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = input->data();
        stream.avail_in = static_cast<uInt>(got);
        do {
            stream.next_out = output->data();
            stream.avail_out = static_cast<uInt>(kChunk);
            deflate(&stream, flush); // cannot fail with a valid stream and buffers
            // A full output buffer may mean that more is pending, so deflate runs again with an
            // empty one; room left over means the block is used up.
            ok = writeAll(out, output->data(), kChunk - stream.avail_out, error);
        } while (ok && stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return ok;
}

bool uncompress(QIODevice &in, QIODevice &out, QString *error)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        setError(error, QStringLiteral("No se pudo iniciar la descompresión"));
        return false;
    }
    auto input = std::make_unique<std::array<unsigned char, kChunk>>();
    auto output = std::make_unique<std::array<unsigned char, kChunk>>();
    const QString damaged = QStringLiteral("El fichero comprimido está dañado o incompleto");
    bool ok = true;
    int status = Z_OK;
    while (ok && status != Z_STREAM_END) {
        const qint64 got = readBlock(in, *input, error);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) { // the data ended before the stream did
            setError(error, damaged);
            ok = false;
            break;
        }
        stream.next_in = input->data();
        stream.avail_in = static_cast<uInt>(got);
        do {
            stream.next_out = output->data();
            stream.avail_out = static_cast<uInt>(kChunk);
            status = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR only says that no progress was possible, as when the previous call
            // filled the buffer just as the input ran out; the next block carries on. Other codes,
            // including a request for a preset dictionary, count as damage.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                setError(error, damaged);
                ok = false;
                break;
            }
            // Output is written before the checksum at the end of the stream is verified, so a
            // caller has to discard it when the result is false.
            ok = writeAll(out, output->data(), kChunk - stream.avail_out, error);
        } while (ok && status != Z_STREAM_END && stream.avail_out == 0);
    }
    // Anything after the end of the stream means this is not one whole stream.
    char extra;
    // Extra data can lie in the block already read or still in the device. A stream of 100 bytes
    // followed by one more leaves avail_in at 1 and is rejected; if the stream ends exactly with a
    // block, the one-byte read finds the rest.
    if (ok && (stream.avail_in > 0 || in.read(&extra, 1) == 1)) {
        setError(error, damaged);
        ok = false;
    }
    inflateEnd(&stream);
    return ok;
}

bool compressFile(const QString &source, const QString &target, QString *error)
{
    return convertFile(source, target, error,
                       [](QIODevice &in, QIODevice &out, QString *e) { return compress(in, out, e); });
}

bool uncompressFile(const QString &source, const QString &target, QString *error)
{
    return convertFile(source, target, error, [](QIODevice &in, QIODevice &out, QString *e) {
        return uncompress(in, out, e);
    });
}

} // namespace zip
