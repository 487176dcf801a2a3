#pragma once

#include <QString>
#include <QStringList>

// Every control of the main window that the logic reads or writes.
enum class Control {
    Window, // its caption is the window title
    // buttons
    Animate,
    Stop,
    Read,
    Move,
    ReadClipboard,
    Paste,
    PlayWave,
    RandomProverb,
    RandomTongueTwister,
    ProverbBrowser,
    TongueTwisterBrowser,
    // text
    SpeakText,
    TextFrame,
    // speech parameters: each slider with its caption and value label
    SpeedSlider,
    PitchSlider,
    VolumeSlider,
    SpeedCaption,
    PitchCaption,
    VolumeCaption,
    SpeedValue,
    PitchValue,
    VolumeValue,
    StandardBox,
    BalloonBox,
    SoundEffectsBox,
    StopBeforeNextBox,
    AnimationList,
    // the recording status frame and its text
    RecordingStatus,
    RecordingStatusText,
    // menus, in menu-bar order
    TextMenu,
    OpenTextItem,
    SaveTextItem,
    LanguageMenu,
    GermanItem,
    EnglishItem,
    SpanishItem,
    ItalianItem,
    RussianItem,
    ExtrasMenu,
    OtherCharacterItem,
    RecordItem,
    SpeechEngineItem,
    SpeakAlwaysMenu,
    SpeakAlwaysOnItem,
    SpeakAlwaysOffItem,
    GreetingMenu,
    GreetingOnItem,
    GreetingOffItem,
    HelpItem,
    ExitItem,
    // the reading menu, between Extras and Info
    ReadingMenu,
    PauseItem,
    NextSentenceItem,
    PreviousSentenceItem,
    // in Extras, after RecordItem
    CancelRecordingItem,
};

// What a screen reader says for the controls that show no caption of their own, in the
// interface language.
struct SpokenNames {
    struct Browser {
        QString name;     // the browser as a whole
        QString first, previous, next, last;
        QString position; // the counter: %1 the position, %2 the count
    };
    QString textBox;
    QString animationList;
    Browser proverbs;
    Browser tongueTwisters;
};

// The main window as the logic sees it. Setting a value here never runs a handler: the
// logic calls its own handlers where a change must have effects.
class MainView
{
public:
    enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

    virtual ~MainView() = default;

    virtual QString caption(Control c) const = 0;
    virtual void setCaption(Control c, const QString& text) = 0;
    virtual bool isEnabled(Control c) const = 0;
    virtual void setEnabled(Control c, bool enabled) = 0;
    virtual bool isVisible(Control c) const = 0;
    virtual void setVisible(Control c, bool visible) = 0;
    // Check boxes: 1 ticked, 0 not; sliders: their position.
    virtual int value(Control c) const = 0;
    virtual void setValue(Control c, int value) = 0;

    // The text box SpeakText.
    virtual QString text() const = 0;
    // Checked on every change: a view with a long text answers it without copying the text.
    virtual bool hasText() const { return !text().isEmpty(); }
    virtual void setText(const QString& text) = 0;
    virtual void selectText(int start, int length) = 0;
    virtual int selectionStart() const = 0;
    virtual int selectionLength() const = 0;
    virtual void setTextBackgroundEnabledLook(bool windowColour) = 0;
    // Marks the word being heard, positions as in text(), keeping it in view unless the user
    // scrolled away; the selection and the caret stay as they are.
    virtual void highlightSpokenWord(int start, int length) = 0;
    virtual void clearSpokenWord() = 0;
    virtual void setSpokenNames(const SpokenNames& names) = 0;
    // Qt's own dialogs and buttons: "en", "de", "es" or "it".
    virtual void setDialogLanguage(const QString& language) = 0;

    // Which button Enter presses; Control::Window for none.
    virtual void setDefaultButton(Control button) = 0;
    virtual Control defaultButton() const = 0;
    virtual void setFocus(Control c) = 0;

    // The animation list.
    virtual void setAnimationNames(const QStringList& names) = 0;
    virtual QStringList animationNames() const = 0;

    // Position of a control inside its frame, in twips, and the screen's twips per pixel.
    virtual int leftTwips(Control c) const = 0;
    virtual int topTwips(Control c) const = 0;
    virtual double twipsPerPixelX() const = 0;
    virtual double twipsPerPixelY() const = 0;

    virtual WindowState windowState() const = 0;
    virtual void bringToFront() = 0;
    virtual void closeWindow() = 0;
};
