#pragma once

#include "platform/deployment_value.h"

#include <QString>

class Browser;
class HelpView;
struct ProgramState;

// The help window's logic: help text, tool tip and download hint in the interface language,
// and three buttons that open pages in the browser (the author, the program's home page, where
// to find characters).
class HelpWindow
{
public:
    HelpWindow(HelpView& view, const ProgramState& state, Browser& browser, DeploymentValue deploymentValue);

    // Once per creation: the download hint and the title with the program's version.
    void load();
    // Every time the Info item opens or raises the window: the panel, text and tool tip of the
    // current language. Any other code leaves the window as it is.
    void applyLanguage();
    void openAuthorPage();
    void openHomePage();
    void openCharactersPage();

    // "Lexorama, 1.3.0" from the application's name and version.
    static QString titleAndVersion(const QString& name, const QString& version);

private:
    void open(const QString& key, const QString& page);

    HelpView& m_view;
    const ProgramState& m_state;
    Browser& m_browser;
    DeploymentValue m_deploymentValue;
};
