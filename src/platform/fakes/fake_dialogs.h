#pragma once

#include "platform/dialogs.h"

#include <QStringList>
#include <deque>

// Answers come from queues the test fills; what was shown is recorded.
class FakeDialogs : public Dialogs
{
public:
    // Open and save share one queue and one log, so a test orders its answers by call, whichever
    // dialog is asked.
    FileResult openFile(const FileRequest& request) override { return next(request); }
    FileResult saveFile(const FileRequest& request) override { return next(request); }
    void message(const QString& text) override { messages.append(text); }
    bool askYesNo(const QString& text) override
    {
        questions.append(text);
        return yesNoAnswer;
    }
    QString inputText(const QString& prompt) override
    {
        prompts.append(prompt);
        return inputAnswer;
    }

    std::deque<FileResult> fileAnswers;
    std::deque<FileRequest> fileRequests;
    QStringList messages;
    QStringList questions;
    QStringList prompts;
    // The same answer is given to every question until the test changes it.
    bool yesNoAnswer = true;
    // Empty by default, which the interface describes as Cancel.
    QString inputAnswer;

private:
    FileResult next(const FileRequest& request)
    {
        // The request is recorded before any answer is taken, even when the queue is empty.
        fileRequests.push_back(request);
        // An empty queue answers Cancelled with no path, as if the user had backed out.
        if (fileAnswers.empty())
            return {Outcome::Cancelled, {}};
        FileResult r = fileAnswers.front();
        fileAnswers.pop_front();
        return r;
    }
};
