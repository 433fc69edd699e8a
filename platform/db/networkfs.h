#pragma once
// Whether a database file lies on a network file system (NFS, SMB/CIFS and the like), where
// the file locks that keep the connections of several workstations apart are not reliable.
// Told by the type the file system reports for the file's folder (statfs); the look-up can
// be replaced, so that a test needs no network share.
//
//   const QString tipo = db::networkFileSystem(ruta);   // "NFS", "SMB/CIFS" ... or ""
//   if (!tipo.isEmpty()) avisar(tipo);
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace db {

// The name of the network file-system type that holds `path` (a file or a folder); "" for a
// local one, and when the type cannot be read (a path that does not exist).
QString networkFileSystem(const QString &path);

// The name of a network file-system type by its statfs number; "" for any other.
QString networkFileSystemName(std::int64_t type);

// The file-system type number of the folder that holds `path`; none when it cannot be read.
using FileSystemTypeLookup = std::function<std::optional<std::int64_t>(const QString &path)>;
// Replaces the look-up (an empty function puts statfs back) and returns the one replaced.
FileSystemTypeLookup setFileSystemTypeLookup(FileSystemTypeLookup lookup);

} // namespace db
