#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// A compact navigator over a list of records: first, previous, next, last and a
// "position/count" caption. A mouse press on the caption reports pressed().
class RecordBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit RecordBrowser(const QString& accessibleName, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;

signals:
    void first();
    void previous();
    void next();
    void last();
    void pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* button(const QString& text, const QString& name);

    QLabel* m_caption;
};
