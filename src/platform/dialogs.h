#pragma once

#include <QString>

// Modal dialogs, message boxes and the input box of the program.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    struct FileRequest {
        QString initialDir;
        // "Description (*.ext)|*.ext" pairs, as the program states them
        QString filter;
        int filterIndex = 1;
        QString fileName;
    };
    enum class Outcome { Chosen, Cancelled, Failed };
    struct FileResult {
        Outcome outcome = Outcome::Cancelled;
        QString path;
    };

    virtual FileResult openFile(const FileRequest& request) = 0;
    virtual FileResult saveFile(const FileRequest& request) = 0;
    // Modal, OK only, titled "Lexorama".
    virtual void message(const QString& text) = 0;
    // Modal Yes/No question titled "Lexorama"; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // The typed text, or an empty string on Cancel.
    virtual QString inputText(const QString& prompt) = 0;
};
