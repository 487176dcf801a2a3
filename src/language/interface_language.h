#pragma once

#include "view/main_view.h"

#include <cstdint>
#include <functional>

class SettingsStore;
struct ProgramState;

// The interface language of the main window: writes every caption of the current language
// and switches languages from the Language menu, remembering the choice in "jezik".
class InterfaceLanguage
{
public:
    // Opens the proverb and tongue-twister record sets of a language index; provided by the
    // proverbs module. Without it the language switch leaves the records alone.
    using OpenRecordSets = std::function<void(std::uint8_t languageIndex)>;

    InterfaceLanguage(MainView& view, ProgramState& state, SettingsStore& settings, OpenRecordSets openRecordSets = {});

    // Captions, title, messages and language index of the current code, then the record sets.
    // An unknown code changes no caption, but the record sets are opened again all the same.
    void applyLanguage();

    // GermanItem, EnglishItem, SpanishItem or ItalianItem.
    void languageItemClicked(Control item);
    // The further speech language: Russian for the character and the text box, while the
    // captions stay in the current language.
    void russianClicked();

private:
    void selectLanguage(const QString& code);

    MainView& m_view;
    ProgramState& m_state;
    SettingsStore& m_settings;
    OpenRecordSets m_openRecordSets;
};
