#pragma once

#include <QSet>
#include <QString>
#include <QTranslator>

// Qt's own texts (file dialogs, message box buttons) in the interface language, from Qt's
// translation catalogues. Our captions are set as they are and never pass through these.
class QtTranslations
{
public:
    // dir: where the qtbase_<language>.qm catalogues live; empty for Qt's own folder.
    explicit QtTranslations(QString dir = {});
    ~QtTranslations();

    // "de", "es", "it" or "en". False when the catalogue is missing or unreadable: Qt's texts
    // then stay English, and one line on standard error says so (once per language).
    bool use(const QString& language);

private:
    QString m_dir;
    QString m_language;
    QTranslator* m_translator = nullptr;
    QSet<QString> m_reported;
};
