#pragma once

struct FormContext;

// The greeting at login: the Extras items that enter the program into the user's autostart
// with a message of their own or take it out again, and the greeting the character speaks
// once, half a second after the main window's load.
class Greeting
{
public:
    explicit Greeting(FormContext& context) : m_ctx(context) {}

    void switchOn();
    void switchOff();
    // The one tick of the greeting timer.
    void greet();

private:
    FormContext& m_ctx;
};
