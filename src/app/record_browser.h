#pragma once

#include "view/main_view.h"

#include <QWidget>

class QLabel;
class QToolButton;

// A compact navigator over a list of records: first, previous, next, last and a
// "position/count" caption. A mouse press on the caption reports pressed().
class RecordBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit RecordBrowser(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;
    // What a screen reader says for the buttons and the caption; tool tips say the same.
    void setSpokenNames(const SpokenNames::Browser& names);

signals:
    void first();
    void previous();
    void next();
    void last();
    void pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* button(const QString& text);
    void nameCaption();

    QToolButton* m_first;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_last;
    QLabel* m_caption;
    SpokenNames::Browser m_names;
};
