#include "speech/voice_catalog.h"

#include "speech/language_ids.h"

#include <algorithm>

namespace {

constexpr int kEnglishUs = 0x0409;
// The interface languages and the further speech language, in engine order.
constexpr int kLeadingLanguages[] = {kEnglishUs, 0x0407, 0x040a, 0x0410, 0x0419};
// Then widely spoken languages, so that a short list of engines still offers them: English
// (GB), French, Portuguese (Brazil, Portugal), Dutch, Polish, Swedish, Czech, Greek, Turkish,
// Chinese, Japanese, Arabic, Hindi.
constexpr int kFollowingLanguages[] = {0x0809, kEnglishUs, 0x040c, 0x0416, 0x0816, 0x0413, 0x0415, 0x041d,
                                       0x0405, 0x0408, 0x041f, 0x0804, 0x0411, 0x0401, 0x0439};

} // namespace

VoiceCatalog::VoiceCatalog(const std::vector<std::vector<SynthVoice>>& voicesByBackend)
{
    std::vector<EngineVoice> all;
    for (int b = 0; b < int(voicesByBackend.size()); ++b)
        for (const SynthVoice& v : voicesByBackend[b])
            all.push_back({b, v, languageIdForTag(v.language)});
    // Better voices first; among equals the synthesizers' own order.
    std::stable_sort(all.begin(), all.end(),
                     [](const EngineVoice& a, const EngineVoice& b) { return a.voice.quality > b.voice.quality; });

    std::vector<bool> taken(all.size(), false);
    for (int language : kLeadingLanguages) {
        for (size_t i = 0; i < all.size(); ++i) {
            if (!taken[i] && all[i].languageId == language) {
                m_engines.push_back(all[i]);
                taken[i] = true;
                break;
            }
        }
    }
    // Further voices of the same synthesizer quality come next (the other good English voices).
    for (size_t i = 0; i < all.size(); ++i) {
        if (!taken[i] && all[i].voice.quality > 0) {
            m_engines.push_back(all[i]);
            taken[i] = true;
        }
    }
    for (int language : kFollowingLanguages) {
        for (size_t i = 0; i < all.size(); ++i) {
            if (!taken[i] && all[i].languageId == language) {
                m_engines.push_back(all[i]);
                taken[i] = true;
                break;
            }
        }
    }
    for (size_t i = 0; i < all.size(); ++i)
        if (!taken[i])
            m_engines.push_back(all[i]);
}

const EngineVoice* VoiceCatalog::engine(int number) const
{
    if (number < 1 || number > count())
        return nullptr;
    return &m_engines[number - 1];
}

int VoiceCatalog::engineForLanguage(int languageId) const
{
    for (int i = 0; i < count(); ++i)
        if (m_engines[i].languageId == languageId)
            return i + 1;
    for (int i = 0; i < count(); ++i)
        if (m_engines[i].languageId != 0 && primaryLanguage(m_engines[i].languageId) == primaryLanguage(languageId))
            return i + 1;
    for (int i = 0; i < count(); ++i)
        if (m_engines[i].languageId == kEnglishUs)
            return i + 1;
    return count() > 0 ? 1 : 0;
}
