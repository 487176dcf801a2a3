#pragma once

#include "platform/clipboard.h"

class FakeClipboard : public Clipboard
{
public:
    bool hasText() const override { return textPresent; }
    QString text() const override { return textPresent ? content : QString(); }
    bool isSecret() const override { return secret; }

    // Sets the content and raises the change notification, as the desktop would.
    void change(const QString& newText, bool isText = true, bool isSecretContent = false)
    {
        content = newText;
        textPresent = isText;
        secret = isSecretContent;
        emit changed();
    }

    QString content;
    bool textPresent = false;
    bool secret = false;
};
