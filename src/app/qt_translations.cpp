/*
 * Keeps at most one Qt translator installed in the application for the interface language. use()
 * removes and deletes the current translator before loading the next catalogue, and the destructor
 * removes whatever is left.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <cstdio>
#include <memory>

// An empty dir falls back to Qt's own translations folder.
QtTranslations::QtTranslations(QString dir)
    : m_dir(dir.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : std::move(dir))
    , m_language(QStringLiteral("en"))
{
}

QtTranslations::~QtTranslations()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator);
    delete m_translator;
}

bool QtTranslations::use(const QString& language)
{
    if (language == m_language)
        return true;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
    // Cleared so that after a failed load no language matches, and a later call for the same
    // language tries the catalogue again.
    m_language.clear();
    // Qt's texts are English to begin with.
    if (language == QLatin1String("en")) {
        m_language = language;
        return true;
    }
    auto translator = std::make_unique<QTranslator>();
    // For "de", this loads qtbase_de (QTranslator adds the .qm suffix) from m_dir.
    if (!translator->load(QStringLiteral("qtbase_") + language, m_dir)) {
        if (!m_reported.contains(language)) {
            m_reported.insert(language);
            std::fprintf(stderr, "lexorama: Qt's dialogs stay in English: no qtbase_%s.qm in %s (package qt6-translations-l10n)\n",
                         qPrintable(language), qPrintable(m_dir));
        }
        return false;
    }
    m_translator = translator.release();
    QCoreApplication::installTranslator(m_translator);
    m_language = language;
    return true;
}
