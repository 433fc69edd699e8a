/*
 * Holds a report template that callers can adjust and then turn into a laid-out Document. open
 * reads a file and hands its bytes to fromXml, which keeps the parsed template behind tpl_; the
 * setters and setArea change that template in place. run works on a copy of it, takes the rows
 * either from the saved data or from the database, and passes both to layoutReport. fresh_ decides
 * between the two sources: setDatabase and setQuery clear it, and nothing here sets it again.
 */
#include "platform/report/report.h"

#include "platform/fs/paths.h"
#include "platform/report/data.h"
#include "platform/report/error.h"
#include "platform/ui/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>

namespace report {

Report Report::open(const QString &path)
{
    const QString resolved = fs::resolvePath(path);
    const FileBytes file = readRegularFile(resolved, kMaxReportFileBytes);
    auto unreadable = [&](const QString &why) {
        return Error(Error::MissingTemplate,
                     QStringLiteral("No se puede leer la plantilla de informe \"%1\": %2").arg(path, why));
    };
    switch (file.status) {
    case FileBytes::Read: break;
    case FileBytes::Missing:
        throw Error(Error::MissingTemplate, QStringLiteral("No existe la plantilla de informe \"%1\"").arg(path));
    case FileBytes::NotRegular: throw unreadable(QStringLiteral("no es un fichero normal"));
    case FileBytes::Unreadable: throw unreadable(file.error);
    case FileBytes::TooLarge:
        throw Error(Error::InvalidTemplate, QStringLiteral("La plantilla de informe \"%1\" no es válida: ocupa más de %2 MB")
                                                .arg(path).arg(kMaxReportFileBytes >> 20));
    }
    // The folder comes from the resolved path, so pictures and a database named relative to the
    // template are looked up beside the file that was actually read.
    return fromXml(file.bytes, QFileInfo(resolved).absolutePath());
}

Report Report::fromXml(const QByteArray &xml, const QString &folder)
{
    ReportFile file = readReportXml(xml, folder);
    Report r;
    r.tpl_ = std::make_shared<Template>(std::move(file.tpl));
    r.saved_ = std::move(file.saved);
    r.folder_ = folder;
    // Kept apart because setQuery overwrites tpl_->query; a blank query is answered by putting
    // this one back.
    r.ownQuery_ = r.tpl_->query;
    return r;
}

void Report::setDatabase(const QString &file)
{
    // An empty name is stored too: database() then falls back to the template's own, but the saved
    // rows are no longer used.
    database_ = file;
    fresh_ = false;
}

QString Report::database() const
{
    if (database_ && !database_->isEmpty())
        return *database_;
    // Tested before the path is built, since an empty name would otherwise resolve to the folder
    // itself.
    if (tpl_->database.isEmpty())
        return {};
    return fs::resolvePath(QDir(folder_).filePath(fs::fromWindowsPath(tpl_->database)));
}

void Report::setQuery(const QString &select)
{
    tpl_->query = select.trimmed().isEmpty() ? ownQuery_ : select;
    fresh_ = false;
}

QString Report::query() const
{
    return tpl_->query;
}

QStringList Report::parameterNames() const
{
    QStringList names;
    for (const Parameter &p : tpl_->parameters)
        names << p.name;
    return names;
}

QString Report::parameter(const QString &name) const
{
    for (const Parameter &p : tpl_->parameters)
        if (p.name == name)
            return p.value;
    return {};
}

bool Report::setParameter(const QString &name, const QString &value)
{
    for (Parameter &p : tpl_->parameters)
        if (p.name == name) {
            p.value = value;
            return true;
        }
    return false;
}

int Report::areaCount() const
{
    return 5 + 2 * int(tpl_->groups.size());
}

// Maps an area index to its band, or null when out of range. With two groups there are 9 areas: 2
// and 3 are the group headers, 4 the detail, 5 and 6 the group footers, 7 and 8 the report and
// page footers.
Band *Report::band(int index)
{
    const int groups = int(tpl_->groups.size());
    if (index < 0 || index >= areaCount())
        return nullptr;
    if (index == 0)
        return &tpl_->reportHeader;
    if (index == 1)
        return &tpl_->pageHeader;
    if (index < 2 + groups)
        return &tpl_->groups[size_t(index - 2)].header;
    if (index == 2 + groups)
        return &tpl_->detail;
    // Footers run backwards through groups: with two groups, index 5 gives groups[1] and index 6
    // gives groups[0].
    if (index < 3 + 2 * groups)
        return &tpl_->groups[size_t(groups - 1 - (index - 3 - groups))].footer;
    return index == 3 + 2 * groups ? &tpl_->reportFooter : &tpl_->pageFooter;
}

// Must follow the same index order as band(). Group numbers count from 1, so with two groups the
// footers at 5 and 6 report groups 2 and 1.
Area Report::area(int index) const
{
    const int groups = int(tpl_->groups.size());
    Area a;
    if (index == 0)
        a.kind = Area::ReportHeader;
    else if (index == 1)
        a.kind = Area::PageHeader;
    else if (index < 2 + groups)
        a.kind = Area::GroupHeader, a.group = index - 1;
    else if (index == 2 + groups)
        a.kind = Area::Detail;
    else if (index < 3 + 2 * groups)
        a.kind = Area::GroupFooter, a.group = groups - (index - 3 - groups);
    else
        a.kind = index == 3 + 2 * groups ? Area::ReportFooter : Area::PageFooter;
    if (const Band *b = const_cast<Report *>(this)->band(index)) {
        a.suppressed = b->suppressed;
        a.keepTogether = b->keepTogether;
        a.newPageBefore = b->newPageBefore;
        a.newPageAfter = b->newPageAfter;
    }
    return a;
}

void Report::setArea(int index, const Area &options)
{
    if (Band *b = band(index)) {
        b->suppressed = options.suppressed;
        b->keepTogether = options.keepTogether;
        b->newPageBefore = options.newPageBefore;
        b->newPageAfter = options.newPageAfter;
    }
}

Document Report::run() const
{
    try {
        // A copy, so that a Document already produced does not change when this Report is edited
        // later.
        auto tpl = std::make_shared<const Template>(*tpl_);
        // Parameter and area changes leave fresh_ set: they are applied to the saved rows, with
        // the original print time.
        if (saved_ && fresh_)
            return layoutReport(tpl, std::make_shared<const DataSet>(saved_->data), saved_->printed);
        auto data = std::make_shared<DataSet>();
        // A template without a query needs no database and is laid out with an empty data set.
        if (!tpl->query.trimmed().isEmpty()) {
            const QString file = database();
            if (file.isEmpty())
                throw Error(Error::Data, QStringLiteral("El informe no tiene base de datos de la que leer"));
            *data = loadData(file, tpl->query);
        }
        // The copy carries the database path actually used, so the Document's template names that
        // file and not the template's own setting.
        auto stored = std::make_shared<Template>(*tpl);
        stored->database = database();
        QDateTime printed = ui::now();
        // Milliseconds are dropped because a saved report stores the print time in whole seconds;
        // both then show the same moment.
        printed.setTime(QTime(printed.time().hour(), printed.time().minute(), printed.time().second()));
        return layoutReport(std::move(stored), std::move(data), printed);
    } catch (const Error &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw Error(Error::Data, QStringLiteral("No hay memoria suficiente para los datos del informe"));
    } catch (const std::exception &e) {
        throw Error(Error::Data, QStringLiteral("No se pueden leer los datos del informe: %1")
                                     .arg(QString::fromLocal8Bit(e.what())));
    }
}

} // namespace report
