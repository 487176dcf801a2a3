/*
 * Keeps the proverbs and tongue twisters of one language as two record sets, each a list of texts
 * with a current position, filled from the database by reopen once openDatabase has opened it.
 * Every change of position is shown in the set's browser caption. randomEntry and pressed move the
 * current entry into the text box through replaceSpeakText, and randomEntry also starts reading.
 */
#include "sources/proverb_sets.h"

#include "platform/proverb_database.h"
#include "sources/text_box.h"
#include "view/main_view.h"
#include "view/program_state.h"

#include <QDir>
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcProverbs, "lexorama.sources.proverbs")

namespace {
Control browserOf(ProverbSets::Set set)
{
    return set == ProverbSets::Set::Proverbs ? Control::ProverbBrowser : Control::TongueTwisterBrowser;
}
} // namespace

ProverbSets::ProverbSets(MainView& view, ProgramState& state, ProverbDatabase& database,
                         DeploymentValue deploymentValue, std::function<double()> random, ReadingCommands& reading)
    : m_view(view)
    , m_state(state)
    , m_database(database)
    , m_deploymentValue(std::move(deploymentValue))
    , m_random(std::move(random))
    , m_reading(reading)
{
}

bool ProverbSets::openDatabase()
{
    const QString path = QDir(m_state.programDir).filePath(QStringLiteral("zgb.mdb"));
    // The password is the deployment's: nothing of it is built into the program.
    const QString password = m_deploymentValue(QStringLiteral("DatabasePassword"), QString());
    if (m_database.open(path, password))
        return true;
    qCWarning(lcProverbs) << "no proverbs: cannot open" << path;
    return false;
}

void ProverbSets::closeDatabase()
{
    m_database.close();
}

void ProverbSets::reopen(int languageIndex)
{
    for (Set set : {Set::Proverbs, Set::TongueTwisters}) {
        const auto table = set == Set::Proverbs ? ProverbDatabase::Table::Proverbs : ProverbDatabase::Table::TongueTwisters;
        Records& r = records(set);
        // A failed read gives an empty list, so the set ends at position -1 and its caption shows
        // 0/0.
        r.texts = m_database.texts(table, languageIndex).value_or(QStringList());
        r.position = r.texts.isEmpty() ? -1 : 0;
        showPosition(set);
    }
}

void ProverbSets::randomEntry(Set set)
{
    Records& r = records(set);
    const int n = int(r.texts.size());
    if (n == 0)
        return;
    // k = 1 picks the last entry, any other k the entry k - 1: each has the chance 1/n.
    const int k = std::min(int(m_random() * n) + 1, n);
    r.position = k == 1 ? n - 1 : k - 2;
    showPosition(set);
    const QString text = r.texts[r.position];
    if (text.isEmpty()) {
        // An empty entry keeps the text box; a tongue twister then reads what the box holds.
        if (set == Set::TongueTwisters)
            m_reading.read();
        return;
    }
    sources::replaceSpeakText(m_view, m_reading, text);
    m_reading.read();
}

void ProverbSets::browse(Set set, int step)
{
    Records& r = records(set);
    const int n = int(r.texts.size());
    if (n == 0)
        return;
    switch (step) {
    case -2:
        r.position = 0;
        break;
    case 2:
        r.position = n - 1;
        break;
    default:
        // Steps of -1 and +1 stop at the ends: position 0 with -1 stays 0, position n - 1 with +1
        // stays n - 1.
        r.position = std::clamp(r.position + step, 0, n - 1);
        break;
    }
    showPosition(set);
}

void ProverbSets::pressed(Set set)
{
    const Records& r = records(set);
    // An empty set has position -1, which is checked before any indexing.
    if (r.position < 0 || r.texts[r.position].isEmpty())
        return;
    sources::replaceSpeakText(m_view, m_reading, r.texts[r.position]);
}

void ProverbSets::showPosition(Set set)
{
    const Records& r = records(set);
    // One-based for the user: position 0 of 5 entries reads 1/5.
    m_view.setCaption(browserOf(set), QStringLiteral("%1/%2").arg(r.position + 1).arg(r.texts.size()));
}
