#include "language/local_pages.h"

#include "view/program_state.h"
#include "language/caption_table.h"

#include <QDir>
#include <QUrl>

namespace language {

QString pageFolder(const QString& code)
{
    switch (columnForCode(code).value_or(Column::English)) {
    case Column::German:
        return QStringLiteral("de");
    case Column::Spanish:
        return QStringLiteral("es");
    case Column::Italian:
        return QStringLiteral("it");
    case Column::English:
        break;
    }
    return QStringLiteral("en");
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
    return resolveAddress(state.programDir, deploymentValue(key, ours));
}

} // namespace language
