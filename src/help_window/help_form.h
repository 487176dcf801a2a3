#pragma once

#include "help_window/help_view.h"
#include "help_window/help_window.h"

#include <QPointer>
#include <QDialog>

class QLabel;
class QPushButton;
class QTextBrowser;

// The help window ("Info"): widgets only, the behaviour is HelpWindow's. It deletes
// itself when closed.
class HelpForm : public QDialog, public HelpView
{
    Q_OBJECT
public:
    HelpForm(const ProgramState& state, Browser& browser, DeploymentValue deploymentValue);

    HelpWindow& logic() { return m_logic; }

    void setPanelShown(Panel panel, bool shown) override;
    void setGermanPanelTextVisible(GermanPanelText text, bool visible) override;
    void setAuthorToolTip(const QString& text) override;
    void setTitleCaption(const QString& text) override;
    void setDownloadCaption(const QString& text) override;

private:
    QWidget* panel(Panel p) const;

    QLabel* m_title = nullptr;
    QLabel* m_download = nullptr;
    QPushButton* m_author = nullptr;
    QWidget* m_germanPanel = nullptr;
    QWidget* m_englishPanel = nullptr;
    QWidget* m_spanishPanel = nullptr;
    QTextBrowser* m_germanText = nullptr;
    QTextBrowser* m_italianText = nullptr;
    HelpWindow m_logic;
};

// Opens the help window without owner or modality, or brings it forward, and then puts it
// into the current interface language.
class HelpWindowHost
{
public:
    HelpWindowHost(const ProgramState& state, Browser& browser, DeploymentValue deploymentValue)
        : m_state(state), m_browser(browser), m_deploymentValue(std::move(deploymentValue))
    {
    }
    ~HelpWindowHost();

    void open();
    // Nothing when the window is not open.
    void close();
    bool isOpen() const { return !m_form.isNull(); }

private:
    const ProgramState& m_state;
    Browser& m_browser;
    DeploymentValue m_deploymentValue;
    QPointer<HelpForm> m_form;
};
