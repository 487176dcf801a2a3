/*
 * Declares the main window, a QMainWindow that also implements MainView, so the logic drives every
 * control through one interface keyed by Control. Widgets and actions are kept in two hashes under
 * their Control, so a control is reached by its key rather than by a named member. The text box
 * and the animation list are also held directly for the calls that need their own types. User
 * input goes the other way, to the MainWindowEvents object given through setEvents.
 */
#pragma once

#include "view/main_view.h"
#include "app/qt_translations.h"

#include <QHash>
#include <QMainWindow>

class MainWindowEvents;
class QAction;
class QListWidget;
class RecordBrowser;
class SpeakTextEdit;

// The main window: every control with its built-in caption, range, initial value and
// availability. It only converts between widgets and the logic (MainView / MainWindowEvents).
class MainWindow : public QMainWindow, public MainView
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Stores the pointer as given, and the window never deletes it. It stays nullptr until this is
    // called.
    void setEvents(MainWindowEvents* events) { m_events = events; }
    // QHash::value gives nullptr for a control with no widget.
    QWidget* widget(Control c) const { return m_widgets.value(c); }
    // Gives nullptr for a control with no action, as for widget().
    QAction* action(Control c) const { return m_actions.value(c); }
    // Moves the window where the character's window does not cover it, or at least not its
    // text box; stays put when the screen has no such place.
    void placeBeside(const QRect& character);

    // MainView's operations, each addressing a control by its Control key.
    QString caption(Control c) const override;
    void setCaption(Control c, const QString& text) override;
    bool isEnabled(Control c) const override;
    void setEnabled(Control c, bool enabled) override;
    bool isVisible(Control c) const override;
    void setVisible(Control c, bool visible) override;
    int value(Control c) const override;
    void setValue(Control c, int value) override;
    QString text() const override;
    bool hasText() const override;
    void setText(const QString& text) override;
    void selectText(int start, int length) override;
    void highlightSpokenWord(int start, int length) override;
    void clearSpokenWord() override;
    int selectionStart() const override;
    int selectionLength() const override;
    void setTextBackgroundEnabledLook(bool windowColour) override;
    void setSpokenNames(const SpokenNames& names) override;
    void setDialogLanguage(const QString& language) override;
    void setDefaultButton(Control button) override;
    Control defaultButton() const override { return m_default; }
    void setFocus(Control c) override;
    void setAnimationNames(const QStringList& names) override;
    QStringList animationNames() const override;
    int leftTwips(Control c) const override;
    int topTwips(Control c) const override;
    double twipsPerPixelX() const override;
    double twipsPerPixelY() const override;
    WindowState windowState() const override;
    void bringToFront() override;
    void closeWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void fitToScreen();
    QWidget* buildTextArea();
    QWidget* buildCommandRow();
    QWidget* buildSpeechPanel();
    QWidget* buildCharacterPanel();
    QWidget* buildProverbPanel();
    QWidget* buildRecordingStatus();
    template <typename W> W* add(Control c, W* w);
    QAction* addAction(Control c, QAction* a);
    void connectEvents();

    MainWindowEvents* m_events = nullptr;
    // A control may have a widget, an action or neither, so both lookups can come back empty.
    QHash<Control, QWidget*> m_widgets;
    QHash<Control, QAction*> m_actions;
    SpeakTextEdit* m_text = nullptr;
    QListWidget* m_animations = nullptr;
    // Starts as Control::Window and is returned by defaultButton() until setDefaultButton records
    // another.
    Control m_default = Control::Window;
    bool m_unloaded = false;
    // As a member, it is destroyed with the window, and its destructor then removes any Qt
    // translator it installed.
    QtTranslations m_qtTexts;
};
