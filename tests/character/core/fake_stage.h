/*
 * FakeStage records each CharacterStage call as one text line in log, so tests can compare whole
 * call sequences. Moves go to a separate list, and the last position is kept in x_ and y_. take
 * hands back the log and empties it. matching filters the log by prefix without emptying it.
 */
#pragma once

#include "character/core/character_stage.h"

#include <QStringList>

// Writes every stage call as one line: "frame Wave:2", "frame Rest:0 mouth 4",
// "visible 1", "move 10,20", "sound 3", "balloon 0: The quick|brown", "balloon hidden".
class FakeStage : public CharacterStage
{
public:
    void showFrame(const acs::Animation& animation, int frame, std::optional<Mouth> mouth) override
    {
        QString line = QString("frame %1:%2").arg(QString::fromStdString(animation.name)).arg(frame);
        // The mouth suffix is written only when a mouth shape is given, so frames without lip sync
        // read like "frame Wave:2".
        if (mouth)
            line += QString(" mouth %1").arg(int(*mouth));
        log.append(line);
    }
    void setCharacterVisible(bool visible) override { log.append(QString("visible %1").arg(visible)); }
    void moveCharacter(int x, int y) override
    {
        x_ = x;
        y_ = y;
        moves.append(QString("%1,%2").arg(x).arg(y));
    }
    void playSound(int index) override { log.append(QString("sound %1").arg(index)); }
    void showBalloon(const BalloonText::View& view) override
    {
        // Shown lines are joined with '|', so the balloon of page 0 with two lines becomes
        // "balloon 0: The quick|brown".
        log.append(QString("balloon %1: %2").arg(view.page).arg(view.shownLines.join('|')));
    }
    void hideBalloon() override { log.append("balloon hidden"); }

    // Emptying the log lets the next check see only the calls made after this one.
    QStringList take()
    {
        QStringList taken = log;
        log.clear();
        return taken;
    }
    QStringList matching(const QString& prefix) const
    {
        QStringList found;
        for (const QString& line : log) {
            if (line.startsWith(prefix))
                found.append(line);
        }
        return found;
    }

    QStringList log;
    QStringList moves;  // kept apart: a move writes one line per step
    // The last position passed to moveCharacter, starting at 0,0.
    int x_ = 0;
    int y_ = 0;
};
