/*
 * Measures how long the real main window takes to paint a spoken word's highlight. A text at
 * ReadingCommands' length limit is loaded and read to a fake character. Words spread across it are
 * then reported as spoken, one at a time, and each is timed until the text box's viewport next
 * paints. ReadingWindow builds the window and its reading logic, PaintWatch flags the paint, and
 * the median and the worst lag are reported.
 */
#include "bench.h"

#include "app/main_window.h"
#include "app/speak_text_edit.h"
#include "platform/fakes/fake_agent.h"
#include "platform/fakes/fake_clipboard.h"
#include "platform/fakes/fake_dialogs.h"
#include "platform/fakes/fake_timer.h"
#include "reading/reading_commands.h"
#include "view/program_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <algorithm>
#include <vector>

namespace {

// Notes when the text box's viewport has been painted.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // The base filter runs first and its answer is passed back, so the paint still reaches
            // the viewport. painted is only ever set here, so the caller clears it before each
            // word.
            const bool handled = QObject::eventFilter(watched, event);
            painted = true;
            return handled;
        }
        return false;
    }
};

// The real main window reading its box to a fake character.
struct ReadingWindow {
    ReadingWindow()
    {
        agent.loadable.insert(QStringLiteral("bench.acs"));
        agent.load(QStringLiteral("bench"), QStringLiteral("bench.acs"));
        state.character = agent.character(QStringLiteral("bench"));
        view.setEnabled(Control::SpeakText, true);
        view.show();
        QApplication::processEvents();
    }
    MainWindow view;
    ProgramState state;
    FakeDialogs dialogs;
    FakeAgentControl agent;
    FakeClipboard clipboard;
    FakeTimer animatePauseTimer;
    // Declared last: members are built in declaration order, so everything it takes by reference
    // exists before it does.
    ReadingCommands reading{view, state, agent, animatePauseTimer, [] { return 0.0; }};
};

} // namespace

// From a word heard to the box painted with it marked, through a text at the length limit
// (long lines held with soft breaks), the box following the words.
LEXORAMA_BENCH(highlight)
{
    ReadingWindow w;
    QString text;
    for (int i = 0; text.size() < ReadingCommands::kMaxTextLength; ++i)
        text += QStringLiteral("Wort%1 ").arg(i);
    w.view.setText(text);
    w.reading.speakTextChanged();
    auto* box = w.view.findChild<SpeakTextEdit*>();
    // Waits until the box has taken in the whole text before reading starts.
    while (box && box->isLoading())
        QApplication::processEvents();
    w.reading.read();
    auto* character = static_cast<FakeCharacter*>(w.state.character);
    if (!box || !character || character->spoken.isEmpty())
        return;
    const QString spoken = character->spoken.last();
    // The spoken string may carry tags ahead of the text. Their length is the difference in size,
    // so box offset at maps to spoken offset tags + at.
    const int tags = int(spoken.size() - w.view.text().size());

    PaintWatch watch;
    box->viewport()->installEventFilter(&watch);
    std::vector<double> lags;
    const QString shown = w.view.text();
    std::vector<int> wordStarts{0};
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i] == u' ' && i + 1 < shown.size())
            wordStarts.push_back(i + 1);
    // At most about 400 words are timed. For example, 6,000 words give a step of 15, so 400 words
    // are timed; with fewer than 400 words the step is 1.
    const std::size_t step = std::max<std::size_t>(1, wordStarts.size() / 400);
    for (std::size_t k = 0; k < wordStarts.size(); k += step) {
        const int at = wordStarts[k];
        // The word ends at the next space. For the last word indexOf gives -1, so the length falls
        // back to one character.
        const int end = std::max(int(shown.indexOf(u' ', at)), at + 1);
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        w.reading.wordSpoken(spoken, tags + at, end - at);
        // Gives up after a second, so a word that never repaints is recorded as about 1000 ms
        // instead of hanging.
        while (!watch.painted && timer.elapsed() < 1000)
            QApplication::processEvents();
        lags.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    box->viewport()->removeEventFilter(&watch);
    std::sort(lags.begin(), lags.end());
    report("highlight_lag_ms", lags[lags.size() / 2]);
    report("highlight_lag_max_ms", lags.back());
}
