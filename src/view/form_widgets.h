#pragma once

#include <QLabel>
#include <QSlider>
#include <QString>

namespace form_widgets {

// A horizontal slider that moves one unit per key press, so each value can be reached.
inline QSlider* stepSlider(int min, int max, int value, int minimumWidth, QWidget* parent)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(min, max);
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setValue(value);
    s->setMinimumWidth(minimumWidth);
    return s;
}

// The number beside a slider, right-aligned and wide enough for four digits so the row
// does not jump while the slider moves.
inline QLabel* valueLabel(int value, QWidget* parent)
{
    auto* l = new QLabel(QString::number(value), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    return l;
}

} // namespace form_widgets
