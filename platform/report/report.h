#pragma once
// The report engine's programming interface, usable without any window:
//
//   report::Report r = report::Report::open(path);   // a template or a saved report
//   r.setDatabase(file);                              // SQLite file, opened read-only
//   r.setQuery(select);                               // replaces the template's own query
//   r.setParameter(QStringLiteral("TituloInforme"), title);
//   report::Document doc = r.run();                   // data read, pages laid out once
//   report::writePdf(doc, file);                      // or print, preview, workbook, saved
//
// Every failure is a report::Error thrown synchronously.
#include "platform/report/document.h"
#include "platform/report/render.h"
#include "platform/report/reportxml.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace report {

// The areas of a report in their order: report header, page header, group headers (outer
// first), detail, group footers (inner first), report footer, page footer. Areas the
// template does not define are listed too, empty.
struct Area {
    enum Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };
    Kind kind = Detail;
    int group = 0; // 1 or 2 for group areas
    bool suppressed = false;
    bool keepTogether = true;
    bool newPageBefore = false;
    bool newPageAfter = false;
};

class Report {
public:
    // Opens a template or a saved report (told apart by their content); the path is resolved
    // without regard to case. Only a regular file of at most kMaxReportFileBytes is read.
    // Throws Error (MissingTemplate, InvalidTemplate).
    static Report open(const QString &path);
    // The same from the file's bytes; pictures named by file are read from `folder`.
    static Report fromXml(const QByteArray &xml, const QString &folder = {});

    // A saved report carries its rows; it is produced from them unless a database or a
    // query is set.
    bool hasSavedData() const { return saved_.has_value(); }

    // The SQLite file the rows are read from; "" falls back to the template's own.
    void setDatabase(const QString &file);
    QString database() const;
    // A complete SELECT that replaces the template's own query; "" restores it. It must be
    // exactly one read-only statement (checked when the report runs).
    void setQuery(const QString &select);
    QString query() const;

    // Parameters in template order, by name ("Usuario" is referenced as {@Usuario}).
    QStringList parameterNames() const;
    QString parameter(const QString &name) const;
    // Sets the text a parameter prints, as given (never evaluated); the name must match
    // exactly, case included. False when the template has no such parameter.
    bool setParameter(const QString &name, const QString &value);

    int areaCount() const;
    Area area(int index) const;
    // Changes the options of area `index` (its kind and group are kept).
    void setArea(int index, const Area &options);

    const Template &content() const { return *tpl_; }

    // Reads the data and lays the report out. Throws Error (Data, Query ...).
    Document run() const;

private:
    Report() = default;
    Band *band(int index);
    std::shared_ptr<Template> tpl_;
    std::optional<SavedData> saved_;
    QString folder_;
    QString ownQuery_;
    std::optional<QString> database_;
    bool fresh_ = true; // no database or query set since opening
};

} // namespace report
