#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The words of one speech laid out for the word balloon: wrapped into lines of at most
// a character's characters per line, grouped into pages of its number of lines. The
// balloon shows the page of the word being spoken, up to that word, so a long text
// pages through as it is read. Laid out once, in linear time, so a text of tens of
// thousands of characters costs nothing noticeable.
class BalloonText
{
public:
    BalloonText() = default;
    BalloonText(const QString& words, int charsPerLine, int linesPerPage);

    struct View {
        int page = -1;          // -1 before the first word
        QStringList pageLines;  // the whole page, for sizing the balloon
        QStringList shownLines; // the page up to the end of the current word
    };

    // The view once the word at [position, position + length) of the words is spoken.
    View reveal(int position, int length) const;
    // Every word of the last page shown (the end of the speech).
    View revealAll() const;

    int lineCount() const { return int(m_lines.size()); }
    int pageCount() const;
    bool isEmpty() const { return m_lines.empty(); }

private:
    struct Line {
        int start;  // offset into m_words
        int end;    // exclusive, trailing blanks dropped
    };
    View viewOfPage(int page, int revealEnd) const;

    QString m_words;
    int m_linesPerPage = 1;
    std::vector<Line> m_lines;
};
