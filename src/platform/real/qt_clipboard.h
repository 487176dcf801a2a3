#pragma once

#include "platform/clipboard.h"

class QClipboard;
class QMimeData;

// The desktop clipboard (not the primary selection) through Qt. Reports the changes other
// programs make; our own do not count as a change.
class QtClipboard : public Clipboard
{
    Q_OBJECT
public:
    explicit QtClipboard(QObject* parent = nullptr);

    bool hasText() const override;
    QString text() const override;
    bool isSecret() const override;

    // Password managers mark what they copy: KDE's hint (KeePassXC, Bitwarden and others
    // on Linux), its proposed MIME spelling, and the concealed type of the macOS
    // pasteboard convention that cross-platform programs offer too.
    static bool isSecret(const QMimeData& data);

private:
    QClipboard* m_clipboard;
};
