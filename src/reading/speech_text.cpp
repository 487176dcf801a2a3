#include "reading/speech_text.h"

#include <cfenv>
#include <cmath>

namespace reading {

int roundHalfEven(double value)
{
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(previous);
    return int(r);
}

QString buildSpeechText(const QString& text, bool standard, std::int64_t volume, int pitch, int speed)
{
    if (standard)
        return text;
    return QStringLiteral("\\vol=%1\\\\pit=%2\\\\spd=%3\\").arg(volume).arg(pitch).arg(speed) + text;
}

} // namespace reading
