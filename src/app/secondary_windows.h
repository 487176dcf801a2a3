#pragma once

// The two windows the main window opens besides itself: the speech engine window and the
// help window. Each opens without owner or modality and is brought forward when open already.
class SecondaryWindows
{
public:
    virtual ~SecondaryWindows() = default;
    virtual void openEngineWindow() = 0;
    virtual void openHelpWindow() = 0;
    // A window that is not open stays closed.
    virtual void closeEngineWindow() = 0;
    virtual void closeHelpWindow() = 0;
};
