#include "character/core/lip_sync.h"

#include <array>
#include <utility>

namespace {

// flite speaks in the CMU phone set: lower-case names of one to three letters.
constexpr std::array<std::pair<const char*, Mouth>, 40> kCmuPhones{{
    {"pau", Mouth::Closed}, {"h#", Mouth::Closed}, {"sil", Mouth::Closed},
    {"aa", Mouth::Wide4},   {"ae", Mouth::Wide3},  {"ah", Mouth::Wide3},  {"ao", Mouth::Medium},
    {"aw", Mouth::Wide4},   {"ay", Mouth::Wide4},  {"eh", Mouth::Wide2},  {"er", Mouth::Wide2},
    {"ey", Mouth::Wide2},   {"ih", Mouth::Wide1},  {"iy", Mouth::Wide1},  {"ow", Mouth::Medium},
    {"oy", Mouth::Medium},  {"uh", Mouth::Narrow}, {"uw", Mouth::Narrow},
    {"b", Mouth::Closed},   {"p", Mouth::Closed},  {"m", Mouth::Closed},
    {"f", Mouth::Narrow},   {"v", Mouth::Narrow},  {"w", Mouth::Narrow},
    {"ch", Mouth::Medium},  {"jh", Mouth::Medium}, {"sh", Mouth::Medium}, {"zh", Mouth::Medium},
    {"d", Mouth::Wide1},    {"t", Mouth::Wide1},   {"dh", Mouth::Wide1},  {"th", Mouth::Wide1},
    {"g", Mouth::Wide1},    {"k", Mouth::Wide1},   {"hh", Mouth::Wide1},  {"l", Mouth::Wide1},
    {"n", Mouth::Wide1},    {"ng", Mouth::Wide1},  {"r", Mouth::Wide1},   {"s", Mouth::Wide1},
}};

// espeak-ng mnemonics are case-sensitive and told apart by their first letter; what
// follows (length ":", second vowel of a diphthong, variant digits) keeps the shape.
Mouth espeakMouth(QChar first, QChar second)
{
    switch (first.unicode()) {
    case '_': return Mouth::Closed;  // pauses
    case 'p': case 'b': case 'm': return Mouth::Closed;
    case 'f': case 'v': case 'w': case 'W': return Mouth::Narrow;
    case 'u': case 'U': case 'y': case 'Y': return Mouth::Narrow;
    case 'o': case 'O': case '0': case '2': case '9': return Mouth::Medium;
    case 'S': case 'Z': return Mouth::Medium;
    case 't': return second == u'S' ? Mouth::Medium : Mouth::Wide1;
    case 'd': return second == u'Z' ? Mouth::Medium : Mouth::Wide1;
    case 'a': case 'A': case 'V': case '&': return Mouth::Wide4;
    case 'E': case '3': return Mouth::Wide3;
    case 'e': case '@': return Mouth::Wide2;
    case 'i': case 'I': case 'j': return Mouth::Wide1;
    default: return Mouth::Wide1;  // other consonants: lips slightly apart
    }
}

}  // namespace

Mouth mouthForPhoneme(const QString& phoneme)
{
    QString p = phoneme.trimmed();
    // Stress and syllable marks carry no shape.
    while (!p.isEmpty() && QStringLiteral("'\",%=").contains(p.front()))
        p.remove(0, 1);
    if (p.isEmpty())
        return Mouth::Closed;
    if (p.size() >= 2 || p == u"b" || p == u"p" || p == u"m") {
        const QByteArray ascii = p.toLatin1();
        for (const auto& [name, mouth] : kCmuPhones) {
            if (ascii == name)
                return mouth;
        }
    }
    return espeakMouth(p.at(0), p.size() > 1 ? p.at(1) : QChar());
}

Mouth mouthForLevel(float level)
{
    // Ordered from closed through narrow and medium to the widest opening.
    constexpr std::array<std::pair<float, Mouth>, 6> kSteps{{
        {0.02f, Mouth::Closed}, {0.06f, Mouth::Narrow}, {0.12f, Mouth::Medium},
        {0.20f, Mouth::Wide1},  {0.30f, Mouth::Wide2},  {0.45f, Mouth::Wide3},
    }};
    for (const auto& [limit, mouth] : kSteps) {
        if (level < limit)
            return mouth;
    }
    return Mouth::Wide4;
}
