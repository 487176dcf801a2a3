#pragma once

#include "platform/deployment_value.h"

#include <QStringList>
#include <functional>

class MainView;
class ProverbDatabase;
class ReadingCommands;
struct ProgramState;

// The proverbs and tongue twisters of the current language: the encrypted database beside
// the program, the two record sets of one language, the buttons that pick an entry at
// random and the two browsers that step through them. Owned by the form.
//
// Without the database (missing, wrong password, damaged) the sets are empty and the
// buttons and browsers do nothing.
class ProverbSets
{
public:
    enum class Set { Proverbs, TongueTwisters };

    // random: uniform in [0, 1), for the random entry.
    ProverbSets(MainView& view, ProgramState& state, ProverbDatabase& database, DeploymentValue deploymentValue,
                std::function<double()> random, ReadingCommands& reading);

    // "zgb.mdb" in the program folder, with the password the deployment sets.
    bool openDatabase();
    void closeDatabase();

    // Loads both sets of the language (1 German, 2 Spanish, 3 English, 4 Italian) and shows
    // them in their browsers, each on its first entry; what was loaded before is dropped.
    void reopen(int languageIndex);

    // A random entry into the text box, then read aloud; every entry has the same chance.
    void randomEntry(Set set);
    // Browser navigation: -2 first, -1 previous, +1 next, +2 last; the ends hold.
    void browse(Set set, int step);
    // The browser's entry into the text box, not read aloud.
    void pressed(Set set);

private:
    struct Records {
        QStringList texts;
        // zero-based current entry; -1 for an empty set
        int position = -1;
    };
    Records& records(Set set) { return set == Set::Proverbs ? m_proverbs : m_twisters; }
    const Records& records(Set set) const { return set == Set::Proverbs ? m_proverbs : m_twisters; }
    void showPosition(Set set);

    MainView& m_view;
    ProgramState& m_state;
    ProverbDatabase& m_database;
    DeploymentValue m_deploymentValue;
    std::function<double()> m_random;
    ReadingCommands& m_reading;
    Records m_proverbs;
    Records m_twisters;
};
