/*
 * Builds the browser addresses of the program's pages: the interface language picks a page folder,
 * a deployment value may replace the page, and anything that is not already a URL becomes a file
 * URL under the program folder.
 */
#include "language/local_pages.h"

#include "language/languages.h"
#include "view/program_state.h"

#include <QDir>
#include <QUrl>

namespace language {

QString pageFolder(const QString& code)
{
    // An unknown code, where findLanguage gives null, takes the English row's folder instead.
    const Language* l = findLanguage(code);
    return QString::fromLatin1(l ? l->pageFolder : languageOf(Column::English).pageFolder);
}

QString resolveAddress(const QString& programDir, const QString& address)
{
    // A one-letter scheme would be a drive letter, not a scheme.
    if (QUrl(address).scheme().size() > 1)
        return address;
    return QUrl::fromLocalFile(QDir(programDir).absoluteFilePath(address)).toString(QUrl::FullyEncoded);
}

QString pageAddress(const ProgramState& state, const DeploymentValue& deploymentValue, const QString& key,
                    const QString& page)
{
    const QString ours = QStringLiteral("pages/%1/%2").arg(pageFolder(state.languageCode), page);
    // The fallback is our own relative page, so resolveAddress gets either the deployment's
    // address or that relative path.
    return resolveAddress(state.programDir, deploymentValue(key, ours));
}

} // namespace language
