/*
 * Checks that applying an interface language also switches Qt's own translation catalogue, so
 * texts Qt looks up by context come out in that language. These are the platform theme's Cancel
 * and the file dialog's Look in:. A caption the program sets itself keeps its exact text. A second
 * test drives QtTranslations against a folder with no catalogues and expects English to stay.
 */
#include "app/main_window.h"
#include "app/qt_translations.h"
#include "common/form_fixture.h"
#include "language/interface_language.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Looks a string up the way Qt's own widgets do, through whichever translators are installed at
// that moment, so the result shows which catalogue is active.
QString qtText(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

// Qt's own buttons and file dialogs speak the interface language and follow a switch; the
// captions we set keep their exact text.
TEST(DialogLanguage, QtTextsFollowTheInterfaceLanguage)
{
    FormFixture f;
    MainWindow window;
    InterfaceLanguage language(window, f.state, f.settings);
    const struct {
        const char* code;
        const char* cancel;
        const char* lookIn;
    } cases[] = {
        {"&H407", "Abbrechen", "Suchen in:"},
        {"&H0C0A", "Cancelar", "Ver en:"},
        {"&H0410", "Annulla", "Cerca in:"},
        {"&H409", "Cancel", "Look in:"},
        {"&H0410", "Annulla", "Cerca in:"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        f.state.languageCode = k.code;
        language.applyLanguage();
        EXPECT_EQ(qtText("QPlatformTheme", "Cancel"), QString::fromUtf8(k.cancel));
        EXPECT_EQ(qtText("QFileDialog", "Look in:"), QString::fromUtf8(k.lookIn));
        EXPECT_EQ(window.caption(Control::SoundEffectsBox), "Play sound &effects");
    }
}

TEST(DialogLanguage, MissingCatalogueKeepsEnglishWithOneLine)
{
    QtTranslations translations(QStringLiteral("/nonexistent/translations"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(translations.use(QStringLiteral("de")));
    EXPECT_TRUE(translations.use(QStringLiteral("en")));
    // A second failure for the same catalogue adds nothing to stderr; the check below counts
    // exactly one line over all three calls, the one naming qtbase_de.qm.
    EXPECT_FALSE(translations.use(QStringLiteral("de")));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("qtbase_de.qm"), std::string::npos) << err;
    EXPECT_EQ(qtText("QPlatformTheme", "Cancel"), "Cancel");
}
