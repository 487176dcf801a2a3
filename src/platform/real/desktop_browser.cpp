/*
 * Opens addresses in the default browser through QDesktopServices, and logs failures under the
 * lexorama.browser category.
 */
#include "platform/real/desktop_browser.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcBrowser, "lexorama.browser")

bool DesktopBrowser::open(const QString& address)
{
    // Tolerant mode accepts addresses with unencoded characters, such as spaces, and corrects
    // them.
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid()) {
        qCDebug(lcBrowser) << "not an address:" << address;
        return false;
    }
    // Only a refusal by the desktop is reported here, not whether the page then loads.
    const bool opened = QDesktopServices::openUrl(url);
    if (!opened)
        qCDebug(lcBrowser) << "no browser took" << url;
    return opened;
}
