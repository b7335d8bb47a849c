/*
 * Loads Qt's Polish base translation into a translator owned by the application, which must
 * therefore exist first; one that fails to load or install is deleted at once.
 */
#include "common/qtpolish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool QtPolish::install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    auto* translation = new QTranslator(application);
    if (!translation->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translation)) {
        delete translation;
        return false;
    }
    return true;
}
