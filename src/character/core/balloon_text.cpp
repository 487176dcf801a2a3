#include "character/core/balloon_text.h"

#include <algorithm>

BalloonText::BalloonText(const QString& words, int charsPerLine, int linesPerPage)
    : m_words(words), m_linesPerPage(qMax(1, linesPerPage))
{
    const int width = qMax(1, charsPerLine);
    const int n = int(words.size());
    int i = 0;
    while (i < n) {
        // A line starts at its first visible character; a line break ends it early.
        while (i < n && words[i].isSpace() && words[i] != u'\n')
            ++i;
        if (i < n && words[i] == u'\n') {
            ++i;
            continue;
        }
        if (i >= n)
            break;
        const int start = i;
        int lastFit = -1;  // end of the last whole word that fits
        int j = i;
        while (j < n && words[j] != u'\n' && j - start < width) {
            if (words[j].isSpace()) {
                if (lastFit < 0 || !words[j - 1].isSpace())
                    lastFit = j;
            }
            ++j;
        }
        int end;
        if (j >= n || words[j] == u'\n' || words[j].isSpace())
            end = j;  // the text, the line or a word ends right at the limit
        else if (lastFit > start)
            end = lastFit;
        else
            end = j;  // one word longer than a line: break it
        int trimmed = end;
        while (trimmed > start && words[trimmed - 1].isSpace())
            --trimmed;
        m_lines.push_back({start, trimmed});
        i = end;
    }
}

int BalloonText::pageCount() const
{
    return int((m_lines.size() + m_linesPerPage - 1) / m_linesPerPage);
}

BalloonText::View BalloonText::viewOfPage(int page, int revealEnd) const
{
    View view;
    view.page = page;
    const int first = page * m_linesPerPage;
    const int last = qMin(first + m_linesPerPage, int(m_lines.size()));
    for (int l = first; l < last; ++l) {
        const Line& line = m_lines[l];
        view.pageLines.append(m_words.mid(line.start, line.end - line.start));
        if (line.start < revealEnd)
            view.shownLines.append(m_words.mid(line.start, qMin(line.end, revealEnd) - line.start));
    }
    return view;
}

BalloonText::View BalloonText::reveal(int position, int length) const
{
    if (m_lines.empty())
        return {};
    const int end = qBound(0, position + qMax(0, length), int(m_words.size()));
    // The line holding the last character of the word (or the first line at the start).
    const int lastChar = qMax(0, end - 1);
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), lastChar,
                               [](int pos, const Line& line) { return pos < line.start; });
    const int lineIndex = qMax(0, int(it - m_lines.begin()) - 1);
    return viewOfPage(lineIndex / m_linesPerPage, end);
}

BalloonText::View BalloonText::revealAll() const
{
    if (m_lines.empty())
        return {};
    return viewOfPage(pageCount() - 1, int(m_words.size()));
}
