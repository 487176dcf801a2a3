#pragma once

#include "platform/dialogs.h"

class QWidget;

// The program's dialogs as Qt dialogs, parented to a window of the program.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    FileResult openFile(const FileRequest& request) override;
    FileResult saveFile(const FileRequest& request) override;
    void message(const QString& text) override;
    bool askYesNo(const QString& text) override;
    QString inputText(const QString& prompt) override;

    // "Text (*.txt)|*.txt" becomes "Text (*.txt)" for Qt; each description already names its patterns.
    static QStringList qtFilters(const QString& filter);

private:
    FileResult run(const FileRequest& request, bool save);

    QWidget* m_parent;
};
