#pragma once

#include "view/main_view.h"

// What the main window reports of the user's doings; the form logic implements it.
class MainWindowEvents
{
public:
    virtual ~MainWindowEvents() = default;
    // Buttons, check boxes (after their value changed) and menu items.
    virtual void onClicked(Control c) = 0;
    // Sliders.
    virtual void onValueChanged(Control c) = 0;
    virtual void onTextChanged() = 0;
    virtual void onFocusIn(Control c) = 0;
    virtual void onDoubleClicked(Control c) = 0;
    // A record browser's navigation: -2 first, -1 previous, +1 next, +2 last.
    virtual void onBrowse(Control browser, int step) = 0;
    virtual void onBrowserPressed(Control browser) = 0;
    virtual void onResize() = 0;
    // The window closes: by the menu, its close box or the system.
    virtual void onUnload() = 0;
};
