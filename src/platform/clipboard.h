#pragma once

#include <QObject>
#include <QString>

// The desktop clipboard as text, and its change notification.
class Clipboard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool hasText() const = 0;
    virtual QString text() const = 0;
    // A password manager marked the content as secret: never read it aloud.
    virtual bool isSecret() const = 0;

signals:
    void changed();
};
