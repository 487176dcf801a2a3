/*
 * Settles, before any window exists, which character file and language the program starts with. It
 * reads the settings store, removes a stored character path that no longer names an ordinary file,
 * and tells the user through Dialogs when no character can be found at all.
 */
#include "app/startup.h"

#include "language/language_codes.h"
#include "platform/dialogs.h"
#include "platform/setting_keys.h"
#include "platform/settings_store.h"

#include <QFileInfo>

bool isOrdinaryFile(const QString& path)
{
    // An empty path counts as no file without asking the file system.
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

std::optional<StartupValues> runStartupSequence(SettingsStore& settings, Dialogs& dialogs,
                                                const QString& programDir, const QString& charsDir)
{
    StartupValues v;
    v.charsDir = charsDir;
    // A stale path is dropped once; the second pass never trusts the store again, so a store
    // that refuses the removal cannot keep the start in this loop.
    bool staleDropped = false;
    // Runs at most twice: the stored path first; if that is not an ordinary file it is removed,
    // and the second pass takes the default, which either exists and ends the loop or ends the
    // start.
    for (;;) {
        v.characterPath = staleDropped ? QString() : settings.value(setting_keys::kCharacterPath);
        if (v.characterPath.isEmpty()) {
            v.characterPath = charsDir + QStringLiteral("merlin.acs");
            if (!isOrdinaryFile(v.characterPath)) {
                dialogs.message(QStringLiteral("Merlin????"));
                return std::nullopt;
            }
            // Written only when the default character is taken; the default path itself is not
            // stored.
            settings.setValue(setting_keys::kProgramDir, programDir);
        }
        if (isOrdinaryFile(v.characterPath))
            break;
        settings.remove(setting_keys::kCharacterPath);
        staleDropped = true;
    }
    v.languageCode = settings.value(setting_keys::kLanguageCode);
    if (v.languageCode.isEmpty())
        v.languageCode = language::kEnglish;
    v.languageIndex = language::indexForCode(v.languageCode);
    return v;
}
