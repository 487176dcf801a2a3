/*
 * Picks a frame rectangle for the main window inside the work area and returns the first of three
 * rounds that succeeds. Eight candidate points, the area's four corners and the four sides of the
 * character, are pulled into the area by clamp. The first round needs the whole window clear of
 * the character. The second cuts the strips beside the character down to the window's size and
 * takes the first one that is at least smallest. The third reuses the points and only needs the
 * text box, given relative to the frame, to be clear.
 */
#include "app/window_placement.h"

#include <algorithm>
#include <vector>

std::optional<QRect> placeWindowBeside(const QRect& available, const QSize& window, const QSize& smallest,
                                       const QRect& textBox, const QRect& character)
{
    // An invalid work area or an empty window size gives no place.
    if (!available.isValid() || window.isEmpty())
        return std::nullopt;
    const int left = available.left(), top = available.top();
    // right and bottom are the last top-left positions at which the window still ends inside the
    // area; QRect's right() and bottom() are inclusive, hence the +1. Example: an area 1920 wide
    // starting at 0 and a window 800 wide give right 1120.
    const int right = available.right() + 1 - window.width(), bottom = available.bottom() + 1 - window.height();
    // A window larger than the work area keeps its top-left corner (title bar) on screen.
    auto clamp = [&](QPoint p) {
        return QPoint(std::max(left, std::min(p.x(), right)), std::max(top, std::min(p.y(), bottom)));
    };
    // The corners of the work area, then beside the character on each side.
    const std::vector<QPoint> corners = {
        {left, top},
        {right, top},
        {left, bottom},
        {right, bottom},
        {character.left() - window.width(), character.top()},
        {character.right() + 1, character.top()},
        {character.left(), character.top() - window.height()},
        {character.left(), character.bottom() + 1},
    };
    for (QPoint p : corners) {
        const QRect r(clamp(p), window);
        if (!r.intersects(character))
            return r;
    }
    // Narrowed or shortened into the room beside the character.
    const QRect whole = QRect(clamp({left, top}), window) & available;
    const std::vector<QRect> beside = {
        QRect(QPoint(character.right() + 1, whole.top()), QPoint(available.right(), whole.bottom())),
        QRect(QPoint(left, whole.top()), QPoint(character.left() - 1, whole.bottom())),
        QRect(QPoint(whole.left(), character.bottom() + 1), QPoint(whole.right(), available.bottom())),
        QRect(QPoint(whole.left(), top), QPoint(whole.right(), character.top() - 1)),
    };
    for (const QRect& r : beside) {
        // Each strip keeps its top-left corner and is cut to at most the window's width and
        // height.
        const QRect fitted(r.topLeft(), r.size().boundedTo(window));
        if (fitted.width() >= smallest.width() && fitted.height() >= smallest.height()
            && !fitted.intersects(character))
            return fitted;
    }
    for (QPoint p : corners) {
        const QRect r(clamp(p), window);
        if (!textBox.translated(r.topLeft()).intersects(character))
            return r;
    }
    return std::nullopt;
}
