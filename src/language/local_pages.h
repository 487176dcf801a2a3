#pragma once

#include "platform/deployment_value.h"

#include <QString>

struct ProgramState;

// Addresses of the pages the program opens in the browser. A deployment names them in
// lexorama.ini, section [Deployment]; otherwise our own pages in the program folder serve, in the
// interface language. Keys: DailyPage1, DailyPage2 (the daily pages); AuthorPageEnglish,
// AuthorPageGerman, AuthorPageSpanish, AuthorPageItalian, HomePageEnglish (English and Italian),
// HomePageGerman, HomePageSpanish, CharactersPage (the help window's buttons).
namespace language {

// "de", "en", "es" or "it" for the four interface languages; "en" for any other code.
QString pageFolder(const QString& code);

// An address with a scheme stays as it is; anything else is a file relative to the program
// folder, returned as a file URL.
QString resolveAddress(const QString& programDir, const QString& address);

// The address the deployment gave under key, or our page "pages/<folder>/<page>".
// The folder follows the state's language code; a file is found in its program folder.
QString pageAddress(const ProgramState& state, const DeploymentValue& deploymentValue, const QString& key,
                    const QString& page);

} // namespace language
