#include "startup_extras/daily_pages.h"

#include "language/local_pages.h"
#include "platform/browser.h"
#include "platform/clock.h"
#include "platform/setting_keys.h"
#include "platform/settings_store.h"
#include "platform/timer.h"
#include "view/program_state.h"

void DailyPages::atLoad()
{
    const QString today = m_clock.todayText();
    if (m_settings.value(setting_keys::kDailyPagesDay) == today)
        return;
    // Stored before the attempt: a browser that fails is not tried again the same day.
    m_settings.setValue(setting_keys::kDailyPagesDay, today);
    open("DailyPage1", "tip.html");
    m_secondPageTimer.start();
}

void DailyPages::openSecondPage()
{
    open("DailyPage2", "news.html");
    m_secondPageTimer.stop();
}

void DailyPages::open(const char* key, const char* page)
{
    // A browser that cannot be started is no concern of the reader.
    m_browser.open(language::pageAddress(m_state, m_deploymentValue, QString::fromLatin1(key), QString::fromLatin1(page)));
}
