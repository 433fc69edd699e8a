/*
 * Loads Qt's Spanish texts from the folder Qt itself reports and installs them in the application.
 */
#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcTranslations, "zvk.ui")

namespace ui {

bool loadQtTranslations()
{
    // Installing does not take ownership; the application, as parent, keeps the translator alive
    // and deletes it.
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_es"), folder)) {
        qCWarning(lcTranslations).noquote() << "Qt's Spanish texts not found in" << folder;
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace ui
