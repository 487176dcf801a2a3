#include "app/main_window.h"
#include "common/form_fixture.h"
#include "common/test_support.h"
#include "language/interface_language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

// The longest captions (German, Italian) must show in full in the window as it opens: every
// button, label and frame at least as wide as its text needs.
TEST(CaptionFit, EveryLanguageShowsEveryCaptionInFull)
{
    for (const char* code : {"&H409", "&H407", "&H0C0A", "&H0410"}) {
        SCOPED_TRACE(code);
        FormFixture f;
        MainWindow window;
        f.state.languageCode = code;
        InterfaceLanguage language(window, f.state, f.settings);
        language.applyLanguage();
        window.setVisible(Control::RecordingStatus, true); // the recording status shows while recording
        window.show();
        QApplication::processEvents();

        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            QString text;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                text = b->text();
            else if (auto* l = qobject_cast<QLabel*>(w))
                text = l->text();
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                text = g->title();
            if (text.isEmpty())
                continue;
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << text.toStdString();
            const int textWidth = w->fontMetrics().horizontalAdvance(QString(text).remove('&'));
            EXPECT_GE(w->width(), textWidth) << text.toStdString();
        }
    }
}
