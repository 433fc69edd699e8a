#pragma once
// The file format of templates and saved reports: one XML form (schema report.xsd), a
// saved report being a template whose parameters hold their values and which carries
// its rows and print time in a <data> element.
#include "platform/report/dataset.h"
#include "platform/report/model.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace report {

struct SavedData {
    DataSet data;
    QDateTime printed;
};

struct ReportFile {
    Template tpl;
    std::optional<SavedData> saved;
};

// What the engine reads from files is bounded: only regular files are read (never a FIFO,
// a device or a folder), and a file above its limit is refused before it is read.
//
// A template or saved report. A saved report carries its rows (a row of a five-column list
// takes some 150 bytes) and its pictures.
inline constexpr qint64 kMaxReportFileBytes = qint64(32) << 20; // 32 MiB
// A picture file a template names.
inline constexpr qint64 kMaxPictureFileBytes = qint64(4) << 20; // 4 MiB
// Attributes on one element (an element of the format carries at most 14). Qt's reader
// compares each attribute with all the others before it, so tens of thousands on one element
// take it seconds: the bytes are checked before they are parsed, and a document type
// declaration (whose attribute lists cost the same) is refused there too.
inline constexpr int kMaxAttributes = 64;

// The bytes of the regular file `path`, at most `limit` of them. Neither the check nor the
// read blocks on a FIFO or a device: a non-regular file is never opened for reading.
struct FileBytes {
    enum Status { Read, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Missing;
    QByteArray bytes;
    QString error; // the system's reason when Unreadable
};
FileBytes readRegularFile(const QString &path, qint64 limit);

// Reads a template or saved report; pictures named by file are read from `folder`.
// Throws Error (InvalidTemplate) naming the line of the first fault, also for a file above
// kMaxReportFileBytes, an element with more than kMaxAttributes attributes, a picture file
// that is not a regular file or is above kMaxPictureFileBytes, and when memory runs out.
ReportFile readReportXml(const QByteArray &xml, const QString &folder);

// Writes the file; pictures are embedded.
QByteArray writeReportXml(const Template &tpl, const SavedData *saved = nullptr);

} // namespace report
