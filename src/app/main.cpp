#include "app/deployment_config.h"
#include "app/file_drop.h"
#include "app/form_context.h"
#include "app/main_form.h"
#include "app/main_window.h"
#include "app/secondary_windows.h"
#include "app/shown_report.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "character/desktop/agent_engine.h"
#include "character/desktop/desktop_platform.h"
#include "character/desktop/desktop_stage.h"
#include "engine_window/engine_form.h"
#include "help_window/help_form.h"
#include "platform/ahead_opened_database.h"
#include "platform/real/desktop_browser.h"
#include "platform/real/qt_clipboard.h"
#include "platform/real/qt_dialogs.h"
#include "platform/real/qt_settings_store.h"
#include "platform/real/qt_timer.h"
#include "platform/real/sqlcipher_proverb_database.h"
#include "platform/real/system_clock.h"
#include "platform/real/xdg_autostart.h"
#include "platform/speech_control.h"
#include "speech/audio_module.h"
#include "speech/speech_engine.h"
#include "view/program_state.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <dlfcn.h>
#include <future>
#include <random>
#include <thread>

namespace {

class QtSecondaryWindows : public SecondaryWindows
{
public:
    QtSecondaryWindows(EngineWindowHost& engine, HelpWindowHost& help) : m_engine(engine), m_help(help) {}
    void openEngineWindow() override { m_engine.open(); }
    void openHelpWindow() override { m_help.open(); }
    void closeEngineWindow() override { m_engine.close(); }
    void closeHelpWindow() override { m_help.close(); }

private:
    EngineWindowHost& m_engine;
    HelpWindowHost& m_help;
};

// The file named on the command line (Qt's own options are already taken out), as an
// absolute path: a running program with another working folder may open it.
QStringList filesFromCommandLine(int argc, char** argv)
{
    QStringList paths;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QStringLiteral("--") && paths.isEmpty())
            continue;
        // Menus of some desktops hand over a file:// address.
        const QString path = arg.startsWith(QStringLiteral("file:")) ? QUrl(arg).toLocalFile() : arg;
        paths.append(path.isEmpty() ? arg : QDir::current().absoluteFilePath(path));
    }
    return paths;
}

void comeToFront(MainWindow& window)
{
    if (window.isMinimized())
        window.setWindowState(window.QWidget::windowState() & ~Qt::WindowMinimized);
    // A window manager may refuse the activation: then the window at least asks for attention.
    window.bringToFront();
    QApplication::alert(&window);
}

} // namespace

int main(int argc, char** argv)
{
    desktop_platform::prepare();
    // Fontconfig reads its configuration and font caches at the window's first text; on a
    // thread of its own that runs while Qt connects to the display, so Qt's own call finds it
    // done. Qt brings the library along; it is not ours to link. It reads the environment:
    // it is done before the environment changes again.
    std::jthread fontsAhead([] {
        if (const auto init = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit")))
            init();
    });
    QApplication app(argc, argv);
    fontsAhead.join();
    desktop_platform::reportLimits();
    QApplication::setApplicationName(QStringLiteral("Lexorama"));
    QApplication::setApplicationVersion(QStringLiteral(LEXORAMA_VERSION));
    // Before anything is shown: a second start only hands its file to the running program.
    const QStringList files = filesFromCommandLine(argc, argv);
    SingleInstance instance(SingleInstance::socketPath());
    if (!instance.claim(files))
        return 0;
    holdAudioModule();
    // The database's key derivation is the longest piece of a start: it runs from here on,
    // while the window is built.
    const DeploymentConfig deployment = DeploymentConfig::load(QCoreApplication::applicationDirPath());
    AheadOpenedDatabase database(std::make_unique<SqlcipherProverbDatabase>());
    database.openAhead(QDir(deployment.programDir()).filePath(QStringLiteral("zgb.mdb")),
                       deployment.value(QStringLiteral("DatabasePassword"), QString()));
    // One synthesizer for the whole program: the character's voice, the recording control and
    // the speech engine window's own control, which tries voices. Its voices load on its own
    // thread once the window is shown (or are first needed): nothing before waits for them,
    // and the loading does not take a processor from the start.
    const std::shared_ptr<SpeechEngine> speechEngine = SpeechEngine::shared();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Reading an image has Qt load all its image plugins first: on a thread, while the window is built.
    const QString iconPath = QDir(deployment.programDir()).filePath(QStringLiteral("lexorama.png"));
    std::future<QImage> iconLoading = std::async(std::launch::async, [iconPath] { return QImage(iconPath); });
    QtSettingsStore settings;
    QtDialogs dialogs;
    const std::optional<StartupValues> start =
        runStartupSequence(settings, dialogs, deployment.programDir(), deployment.charsDir());
    if (!start)
        return 1;

    ProgramState state;
    state.programDir = deployment.programDir();
    state.charsDir = start->charsDir;
    state.characterPath = start->characterPath;
    state.languageCode = start->languageCode;
    state.languageIndex = start->languageIndex;

    SystemClock clock;
    AgentEngine agent;
    QtClipboard clipboard;
    QtTimer animatePauseTimer(6000), greetingTimer(500), recordingStatusTimer(1000), secondPageTimer(6000);
    std::mt19937 generator(unsigned(clock.secondsSinceMidnight()));
    std::uniform_real_distribution<double> uniform(0.0, 1.0);

    MainWindow window;
    dialogs.setParent(&window);
    const std::unique_ptr<SpeechControl> speech = createSpeechControl(speechEngine);
    const std::unique_ptr<SpeechControl> engineSpeech = createSpeechControl(speechEngine);
    XdgAutostart autostart;
    DesktopBrowser browser;
    FormContext context{window, state, settings, dialogs, agent, *speech, clipboard, clock, database, autostart, browser,
                        [&](const QString& key, const QString& fallback) { return deployment.value(key, fallback); },
                        [&] { return uniform(generator); },
                        [](int code) { std::_Exit(code); },
                        animatePauseTimer, greetingTimer, recordingStatusTimer, secondPageTimer};
    EngineWindowHost engineWindow(*engineSpeech, *speech, state);
    HelpWindowHost helpWindow(state, browser, context.deploymentValue);
    QtSecondaryWindows windows(engineWindow, helpWindow);
    MainForm form(context, &windows);
    window.setEvents(&form);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(iconLoading.get())));
    form.load();
    if (EngineCharacter* character = agent.engineCharacter(kCharacterId); character && character->stage())
        window.placeBeside(character->stage()->window().geometry());
    window.show();
    reportWhenShown(window);
    // The voices load and sound (Qt Multimedia, the sound server) is opened once the window is
    // on the screen; what would sound before waits for it.
    whenFirstDrawn(window, [speechEngine] {
        speechEngine->loadVoices();
        QTimer::singleShot(20, &releaseAudioModule);
    });
    // A window that is not drawn soon (started minimized, say) does not keep the sound waiting.
    QTimer::singleShot(2000, &releaseAudioModule);
    // Text files are read and written away from the window, which shows meanwhile that work goes on.
    form.textFiles().setBusyIndicator([](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    const auto openFiles = [&form](const QStringList& paths) { form.textFiles().openFromOutside(paths); };
    FileDrop drop(&window, qobject_cast<QAbstractScrollArea*>(window.widget(Control::SpeakText)), openFiles);
    if (!files.isEmpty())
        QTimer::singleShot(0, &window, [&] { openFiles(files); });
    instance.setHandler([&](const QStringList& paths) {
        comeToFront(window);
        openFiles(paths);
    });
    return app.exec();
}
