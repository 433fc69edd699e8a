/*
 * Tells which network file system holds a path by matching the type number of its folder against a
 * table. The number comes from the function kept in lookup when one is set, otherwise from statfs.
 * A number that cannot be read and one not in the table both give an empty name.
 */
#include "platform/db/networkfs.h"

#include <QFile>
#include <QFileInfo>

#include <sys/vfs.h>

namespace db {

namespace {

std::optional<std::int64_t> statfsType(const QString &path)
{
    const QFileInfo info(path);
    // A file that does not exist yet is judged by its folder, so only the folder has to exist.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    struct statfs s {};
    if (::statfs(QFile::encodeName(folder).constData(), &s) != 0)
        return std::nullopt;
    return std::int64_t(s.f_type);
}

FileSystemTypeLookup &lookup()
{
    static FileSystemTypeLookup current;
    return current;
}

} // namespace

QString networkFileSystemName(std::int64_t type)
{
    // The numbers the kernel reports in f_type (linux/magic.h and the file systems' own).
    static const struct {
        std::uint32_t type;
        const char *name;
    } known[] = {
        {0x6969, "NFS"},
        {0x517B, "SMB/CIFS"},
        {0xFF534D42, "SMB/CIFS"},
        {0xFE534D42, "SMB/CIFS"},
        {0x564C, "NCP"},
        {0x73757245, "Coda"},
        {0x5346414F, "AFS"},
        {0x6B414653, "AFS"},
        {0x01021997, "9P"},
        {0x00C36400, "Ceph"},
        {0x01161970, "GFS2"},
        {0x7461636F, "OCFS2"},
        {0x0BD00BD0, "Lustre"},
        {0x47504653, "GPFS"},
    };
    // Compared in 32 bits, so a number with its top bit set matches even if it arrived
    // sign-extended.
    for (const auto &k : known)
        if (std::uint32_t(type) == k.type)
            return QString::fromLatin1(k.name);
    return {};
}

QString networkFileSystem(const QString &path)
{
    const FileSystemTypeLookup &replaced = lookup();
    const std::optional<std::int64_t> type = replaced ? replaced(path) : statfsType(path);
    return type ? networkFileSystemName(*type) : QString();
}

FileSystemTypeLookup setFileSystemTypeLookup(FileSystemTypeLookup replacement)
{
    // After the swap the parameter holds the previous function, which the caller can pass back to
    // restore it.
    std::swap(lookup(), replacement);
    return replacement;
}

} // namespace db
