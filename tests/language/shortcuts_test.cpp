/*
 * For each of the four languages, checks that Open and Save sit on menu actions, that F1 and
 * Ctrl+Q are on the menu bar's own actions, and that no key sequence is claimed twice. Every
 * action's shortcut goes into one map. That map is then checked against the text box's editing
 * bindings and against the Alt access keys of buttons, group boxes and labels.
 */
#include "app/main_window.h"
#include "common/form_fixture.h"
#include "language/interface_language.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Alt plus the letter after a single '&'.
QKeySequence accessKey(const QString& caption)
{
    // Stops one short of the end, so a trailing ampersand gives nothing, and a doubled ampersand
    // is skipped as a literal one. In "A&&B" no key is found, while "&&&Save" gives Alt+S.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return QKeySequence(QStringLiteral("Alt+") + caption[i + 1].toUpper());
    }
    return {};
}

} // namespace

// Open, Save, Info and Exit have their usual keys, shown in the menus, in every language; no key
// is taken twice, by another action, an access key of a caption or the text box's editing.
TEST(Shortcuts, StandardKeysInEveryLanguageWithoutClashes)
{
    FormFixture f;
    MainWindow window;
    InterfaceLanguage language(window, f.state, f.settings);
    const QKeySequence::StandardKey editing[] = {QKeySequence::Undo, QKeySequence::Redo,  QKeySequence::Copy,
                                                 QKeySequence::Cut,  QKeySequence::Paste, QKeySequence::SelectAll};
    for (const char* code : {"&H409", "&H407", "&H0C0A", "&H0410"}) {
        SCOPED_TRACE(code);
        f.state.languageCode = code;
        language.applyLanguage();

        // findChildren searches recursively, so menus nested below the bar's direct children are
        // searched too.
        const QList<QMenu*> menus = window.menuBar()->findChildren<QMenu*>();
        const auto inMenu = [&](const QKeySequence& key) {
            for (const QMenu* m : menus) {
                for (const QAction* a : m->actions()) {
                    if (a->shortcut() == key)
                        return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(inMenu(QKeySequence(QKeySequence::Open)));
        EXPECT_TRUE(inMenu(QKeySequence(QKeySequence::Save)));
        // Only actions placed directly on the menu bar are gathered here, so F1 and Ctrl+Q must
        // sit there and not inside a menu.
        QSet<QString> bar;
        for (const QAction* a : window.menuBar()->actions())
            bar.insert(a->shortcut().toString());
        EXPECT_TRUE(bar.contains(QStringLiteral("F1")));
        EXPECT_TRUE(bar.contains(QStringLiteral("Ctrl+Q")));

        QMap<QString, QString> taken;  // key -> what takes it
        // Empty shortcuts are skipped. Any other key already in the map fails with both owners'
        // texts, and the later owner then replaces the earlier one.
        const auto take = [&](const QKeySequence& key, const QString& by) {
            if (key.isEmpty())
                return;
            EXPECT_FALSE(taken.contains(key.toString())) << key.toString().toStdString() << ": " << by.toStdString()
                                                         << " and " << taken.value(key.toString()).toStdString();
            taken.insert(key.toString(), by);
        };
        // Covers every action of the window, in a menu or not, so two actions sharing a key clash
        // even when they live in different menus.
        for (const QAction* a : window.findChildren<QAction*>())
            take(a->shortcut(), a->text());
        // keyBindings can give several sequences for one standard key, and none of them may be
        // taken by an action.
        for (QKeySequence::StandardKey key : editing) {
            for (const QKeySequence& bound : QKeySequence::keyBindings(key))
                EXPECT_FALSE(taken.contains(bound.toString())) << bound.toString().toStdString();
        }
        // Access keys may repeat among themselves; a shortcut must not take one.
        for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
            EXPECT_FALSE(taken.contains(accessKey(b->text()).toString()) && !accessKey(b->text()).isEmpty())
                << b->text().toStdString();
        for (const QGroupBox* g : window.findChildren<QGroupBox*>())
            EXPECT_FALSE(taken.contains(accessKey(g->title()).toString()) && !accessKey(g->title()).isEmpty())
                << g->title().toStdString();
        for (const QLabel* l : window.findChildren<QLabel*>())
            EXPECT_FALSE(taken.contains(accessKey(l->text()).toString()) && !accessKey(l->text()).isEmpty())
                << l->text().toStdString();
    }
}
