#include "speech/espeak/espeak_backend.h"

#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <espeak-ng/speak_lib.h>
#include <mutex>

Q_LOGGING_CATEGORY(lcEspeak, "speech.espeak")

namespace {

constexpr double kNaturalPitchHz = 103;  // median F0 of the en-us voice at the default pitch 50
constexpr int kNaturalRate = 175;        // the library's default words per minute

int s_sampleRate = 0;  // 0 until the library is initialised

// Per-call state handed through espeak's user_data.
struct CallState {
    SynthOutput* output = nullptr;
    const QString* text = nullptr;
    std::vector<int> codePointToUtf16;  // espeak counts code points from 1
    bool stopped = false;
    int lastWord = -1;
};

int utf16Position(const CallState& state, int textPosition)
{
    const int index = std::clamp(textPosition - 1, 0, int(state.codePointToUtf16.size()) - 1);
    return state.codePointToUtf16[index];
}

// The reported word length is wrong for contractions: take the word from the text.
int wordLength(const QString& text, int start)
{
    int end = start;
    while (end < text.size() && !text[end].isSpace())
        ++end;
    while (end > start && !text[end - 1].isLetterOrNumber())
        --end;
    return end - start;
}

int synthCallback(short* wav, int count, espeak_EVENT* events)
{
    auto* state = static_cast<CallState*>(events->user_data);
    if (!state || state->stopped)
        return 1;
    for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        const std::int64_t sample = std::int64_t(e->audio_position) * s_sampleRate / 1000;
        if (e->type == espeakEVENT_WORD) {
            // Numbers sometimes bring a stray word event pointing back at a blank: skip those.
            const int position = utf16Position(*state, e->text_position);
            const int length = wordLength(*state->text, position);
            if (length > 0 && position > state->lastWord) {
                state->lastWord = position;
                state->output->word(sample, position, length);
            }
        } else if (e->type == espeakEVENT_PHONEME) {
            const QString name = QString::fromUtf8(e->id.string, int(qstrnlen(e->id.string, sizeof e->id.string)));
            if (!name.isEmpty())
                state->output->phoneme(sample, name);
        }
    }
    if (wav && count > 0 && !state->output->audio(wav, count))
        state->stopped = true;
    return state->stopped ? 1 : 0;
}

// The first language of a voice: languages are stored as a priority byte, a
// zero-terminated name, and so on, ending with an empty name.
QString firstLanguage(const espeak_VOICE* v)
{
    if (!v->languages || !v->languages[0])
        return {};
    return QString::fromUtf8(v->languages + 1);
}

QString readableName(const char* name)
{
    return QString::fromUtf8(name).replace(u'_', u' ');
}

} // namespace

std::unique_ptr<EspeakBackend> EspeakBackend::create(QString* error)
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Without DONT_EXIT missing data ends the whole process.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                           espeakINITIALIZE_DONT_EXIT | espeakINITIALIZE_PHONEME_EVENTS);
        if (rate > 0) {
            espeak_SetSynthCallback(synthCallback);
            s_sampleRate = rate;
        }
    });
    if (s_sampleRate <= 0) {
        if (error)
            *error = QStringLiteral("espeak-ng could not be initialised (is espeak-ng-data installed?)");
        return nullptr;
    }
    std::unique_ptr<EspeakBackend> backend(new EspeakBackend);
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (int i = 0; list && list[i]; ++i) {
        const QString id = QString::fromUtf8(list[i]->identifier);
        // mbrola voices need a program that is not installed; variants are not voices.
        if (id.startsWith(u"mb/") || id.startsWith(u"!v/"))
            continue;
        backend->m_voices.push_back({id, QStringLiteral("eSpeak NG %1").arg(readableName(list[i]->name)),
                                     firstLanguage(list[i]), kNaturalPitchHz, 0, s_sampleRate});
    }
    return backend;
}

int EspeakBackend::pitchParameter(double hz)
{
    // Measured: parameter 0, 50, 100 gives about 74, 103, 170 Hz.
    if (hz <= 74)
        return 0;
    if (hz <= 103)
        return int(std::lround((hz - 74) * 50 / (103 - 74)));
    return std::min(100, int(std::lround(50 + (hz - 103) * 50 / (170 - 103))));
}

bool EspeakBackend::synthesize(const QString& voiceId, const QString& text, const SynthParams& params,
                               SynthOutput& output)
{
    // Whispering is a variant of every voice.
    const QString voiceName = params.whisper ? voiceId + QStringLiteral("+whisper") : voiceId;
    if (voiceName != m_currentVoice) {
        const espeak_ERROR result = espeak_SetVoiceByName(voiceName.toUtf8().constData());
        if (result != EE_OK) {
            qCWarning(lcEspeak) << "voice" << voiceName << "not available:" << result;
            return false;
        }
        m_currentVoice = voiceName;
    }
    espeak_SetParameter(espeakRATE, std::clamp(int(std::lround(kNaturalRate * params.rate)), 80, 450), 0);
    espeak_SetParameter(espeakPITCH, pitchParameter(kNaturalPitchHz * params.pitch), 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    espeak_SetParameter(espeakRANGE, params.monotone ? 0 : 50, 0);

    CallState state;
    state.output = &output;
    state.text = &text;
    state.codePointToUtf16.reserve(text.size() + 1);
    for (int i = 0; i < text.size(); ++i) {
        state.codePointToUtf16.push_back(i);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    state.codePointToUtf16.push_back(int(text.size()));

    output.begin(s_sampleRate);
    QString clean = text;
    clean.replace(QChar(0), u' ');  // espeak stops at a zero byte
    const QByteArray utf8 = clean.toUtf8();
    const espeak_ERROR result = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, &state);
    if (result != EE_OK) {
        qCWarning(lcEspeak) << "synthesis failed:" << result;
        return false;
    }
    return true;
}
