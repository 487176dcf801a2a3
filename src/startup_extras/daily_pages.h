#pragma once

struct FormContext;

// Once a day, at the first start of that day, two pages open in the user's browser: the first
// at the end of the main window's load, the second six seconds later.
class DailyPages
{
public:
    explicit DailyPages(FormContext& context) : m_ctx(context) {}

    // The end of the load: nothing when the pages were opened today already.
    void atLoad();
    // The second page timer's one tick.
    void openSecondPage();

private:
    void open(const char* key, const char* page);

    FormContext& m_ctx;
};
