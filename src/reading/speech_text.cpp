/*
 * Rounds values, puts speech tags before a text and maps heard positions back into the untagged
 * text.
 */
#include "reading/speech_text.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace reading {

int roundHalfEven(double value)
{
    // The caller's rounding mode is restored afterwards. Under FE_TONEAREST, nearbyint turns 2.5
    // into 2 and 3.5 into 4.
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

std::optional<TextRange> wordInText(int position, int length, int tagLength, int textLength)
{
    // 64-bit arithmetic keeps the sums from overflowing, and a negative length counts as 0.
    const std::int64_t start = std::max<std::int64_t>(std::int64_t(position) - tagLength, 0);
    const std::int64_t end = std::min<std::int64_t>(std::int64_t(position) + std::max(length, 0) - tagLength, textLength);
    if (end <= start)
        return std::nullopt;
    return TextRange{int(start), int(end - start)};
}

} // namespace reading
