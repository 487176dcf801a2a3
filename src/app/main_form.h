#pragma once

#include "view/main_window_events.h"
#include "language/interface_language.h"
#include "reading/agent_events.h"
#include "reading/character_choice.h"
#include "reading/reading_commands.h"
#include "reading/speech_parameters.h"
#include "sources/clipboard_reading.h"
#include "sources/proverb_sets.h"
#include "sources/text_files.h"
#include "sources/wave_files.h"
#include "startup_extras/daily_pages.h"
#include "startup_extras/greeting.h"

#include <QObject>

class SecondaryWindows;
struct FormContext;

// The logic of the main window: its load, unload and resize, and the dispatch of every
// user action to the module that handles it.
class MainForm : public MainWindowEvents
{
public:
    // Without secondary windows the speech engine and Info items do nothing.
    explicit MainForm(FormContext& context, SecondaryWindows* windows = nullptr);

    // Runs once, before the window is first shown. When the character cannot be loaded it
    // has shown the message and called the context's abort.
    void load();

    void onClicked(Control c) override;
    void onValueChanged(Control c) override;
    void onTextChanged() override;
    void onFocusIn(Control c) override;
    void onDoubleClicked(Control c) override;
    void onBrowse(Control browser, int step) override;
    void onBrowserPressed(Control browser) override;
    void onResize() override;
    void onUnload() override;

    ReadingCommands& reading() { return m_reading; }
    // The language switch reloads the proverb sets of the new language.
    ProverbSets& proverbs() { return m_proverbs; }
    ClipboardReading& clipboardReading() { return m_clipboard; }
    // Files dropped on the window or named at the start open through the Text menu's Open.
    TextFiles& textFiles() { return m_textFiles; }

private:
    void restoreCheckBox(Control box, const QString& key);
    void restoreSlider(Control slider, const QString& key);
    bool loadCharacter();
    void placeCharacter();

    FormContext& m_ctx;
    ReadingCommands m_reading;
    SpeechParameters m_parameters;
    CharacterChoice m_choice;
    AgentEvents m_events;
    ClipboardReading m_clipboard;
    TextFiles m_textFiles;
    ProverbSets m_proverbs;
    WaveFiles m_waveFiles;
    InterfaceLanguage m_language;
    Greeting m_greeting;
    DailyPages m_dailyPages;
    SecondaryWindows* m_windows;
    // Context of the connections to the components' signals: they end with the form.
    QObject m_connections;
};
