/*
 * Checks how language::pageAddress builds a help page's address. With no deployment value it
 * points to pages/<folder>/<name> under the program folder, the folder following the interface
 * language, with en for any other code. A web address is kept as given. A relative path is
 * resolved against the program folder and an absolute one is used as it stands, each as a
 * percent-encoded file URL: a space becomes %20 and # becomes %23.
 */
#include "common/form_fixture.h"
#include "common/test_support.h"
#include "language/local_pages.h"

#include <gtest/gtest.h>

TEST(LocalPages, DeploymentAddressOrOurOwnPageInTheInterfaceLanguage)
{
    FormFixture f;
    f.state.programDir = "/opt/Le xorama";
    const struct {
        const char* name;
        const char* code;
        QMap<QString, QString> deployment;
        const char* expected;
    } cases[] = {
        {"our German page", "&H407", {}, "file:///opt/Le%20xorama/pages/de/tip.html"},
        {"our Spanish page", "&H0C0A", {}, "file:///opt/Le%20xorama/pages/es/tip.html"},
        {"our Italian page", "&H0410", {}, "file:///opt/Le%20xorama/pages/it/tip.html"},
        {"other codes read English", "&H0419", {}, "file:///opt/Le%20xorama/pages/en/tip.html"},
        {"a web address as given", "&H407", {{"Key", "https://example.org/tip?a=1&b=%20"}},
         "https://example.org/tip?a=1&b=%20"},
        {"relative to the program folder", "&H409", {{"Key", "extra/t#1.html"}},
         "file:///opt/Le%20xorama/extra/t%231.html"},
        {"an absolute file", "&H409", {{"Key", "/srv/pages/tip.html"}}, "file:///srv/pages/tip.html"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        f.state.languageCode = k.code;
        f.deployment = k.deployment;
        EXPECT_EQ(language::pageAddress(f.state, f.context.deploymentValue, "Key", "tip.html"), k.expected);
    }
}
