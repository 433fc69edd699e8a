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

// Reads a template or saved report; pictures named by file are read from `folder`.
// Throws Error (InvalidTemplate) naming the line of the first fault.
ReportFile readReportXml(const QByteArray &xml, const QString &folder);

// Writes the file; pictures are embedded.
QByteArray writeReportXml(const Template &tpl, const SavedData *saved = nullptr);

} // namespace report
