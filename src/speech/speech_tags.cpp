/*
 * Parses text carrying backslash tags. parseSpeechTags() reads only the prosody tags at the very
 * start and returns the text after them. parseSpeechScript() passes the whole text through a
 * ScriptBuilder, which produces speech steps, the shown text and runs that link the shown text
 * back to the tagged source. sourceOf() uses those runs to map a shown span back to the source,
 * and splitOutsideTags() cuts the text at separators that lie outside tags.
 */
#include "speech/speech_tags.h"

#include <algorithm>

namespace {

// A value of a numeric tag: a whole number, optionally with a fraction that is rounded.
std::optional<int> parseNumber(QStringView value)
{
    // Example: "12.6" gives 13 and "7" gives 7. A negative, unreadable or above-1e9 value gives
    // nullopt, which also keeps the int conversion in range.
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || number < 0 || number > 1e9)
        return std::nullopt;
    return int(number + 0.5);
}

struct TagSpan {
    qsizetype end = 0;  // after the closing backslash, or after what an unterminated tag drops
    bool terminated = false;
};

// The tag opened by the backslash at `at` (not one of "\\"). Blanks and backslashes inside
// double quotes belong to the tag; an unterminated tag (a blank outside quotes, or the end)
// runs to the next blank.
TagSpan scanTag(const QString& text, qsizetype at)
{
    const qsizetype n = text.size();
    bool quoted = false;
    for (qsizetype j = at + 1; j < n; ++j) {
        const QChar c = text[j];
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\')
            return {j + 1, true};
        else if (c.isSpace())
            break;
    }
    // An unterminated tag, including one with an unclosed quote, is dropped up to the first blank
    // after the backslash: "\vol=5 rest" loses "\vol=5" and keeps " rest".
    qsizetype j = at + 1;
    while (j < n && !text[j].isSpace())
        ++j;
    return {j, false};
}

bool isEscapedBackslash(const QString& text, qsizetype at)
{
    return at + 1 < text.size() && text[at + 1] == u'\\';
}

// A tag's name and its values: `name`, `name=value`, `name="a b"="c"`. Quoted values hold
// anything but a double quote; nullopt when the values are malformed.
struct Tag {
    QString name;  // lower case
    QStringList values;
};

std::optional<Tag> readTag(QStringView body)
{
    Tag tag;
    qsizetype k = 0;
    // The name is the leading letters only, so "pau300" has no '=' after "pau" and is rejected.
    while (k < body.size() && body[k].isLetter())
        ++k;
    if (k == 0)
        return std::nullopt;
    tag.name = body.left(k).toString().toLower();
    while (k < body.size()) {
        if (body[k] != u'=')
            return std::nullopt;
        ++k;
        // Each value begins after an '='. "map="a b"="c"" yields the values "a b" and "c", and
        // "vol=" yields one empty value.
        if (k < body.size() && body[k] == u'"') {
            const qsizetype close = body.indexOf(u'"', k + 1);
            if (close < 0)
                return std::nullopt;
            tag.values.append(body.mid(k + 1, close - k - 1).toString());
            k = close + 1;
        } else {
            qsizetype end = k;
            while (end < body.size() && body[end] != u'=' && body[end] != u'"')
                ++end;
            if (end < body.size() && body[end] == u'"')
                return std::nullopt;
            tag.values.append(body.mid(k, end - k).toString());
            k = end;
        }
    }
    return tag;
}

// \vol\, \pit\ and \spd\ change the settings; true when the tag was one of them.
bool applyProsody(const Tag& tag, VoiceSettings& settings)
{
    const bool prosody = tag.name == u"vol" || tag.name == u"pit" || tag.name == u"spd";
    // A prosody tag with the wrong number of values or an unreadable number is still reported as
    // handled, so apply() ignores it instead of trying the other tag names.
    if (!prosody || tag.values.size() != 1)
        return prosody;
    const std::optional<int> value = parseNumber(tag.values[0]);
    if (!value)
        return true;
    // Volume may be 0; a pitch or rate of 0 leaves the setting as it was.
    if (tag.name == u"vol")
        settings.volume = value;
    else if (tag.name == u"pit" && *value > 0)
        settings.pitchHz = value;
    else if (tag.name == u"spd" && *value > 0)
        settings.wordsPerMinute = value;
    return true;
}

// Builds the steps and the shown text while the tagged text is read.
class ScriptBuilder
{
public:
    // The stretch of the tagged text that what is added next comes from.
    void setSource(qsizetype start, qsizetype end)
    {
        m_sourceStart = int(start);
        m_sourceLength = int(end - start);
    }

    void addChar(QChar c)
    {
        if (m_stressPending && !c.isSpace()) {
            m_stressPending = false;
            m_stressing = true;
        } else if (m_stressing && c.isSpace()) {
            m_stressing = false;
        }
        const int at = int(m_script.shown.size());
        m_script.shown.append(c);
        noteSource(at, 1);
        SpeechStep* last = m_script.steps.empty() ? nullptr : &m_script.steps.back();
        // A new Say step starts when the previous step is of another kind or is mapped, when
        // stress or settings changed, or when the shown text is not contiguous with it.
        if (!last || last->kind != SpeechStep::Say || last->mapped || last->stressed != m_stressing
            || !(last->settings == m_settings) || last->shownStart + last->shownLength != at) {
            SpeechStep step;
            step.settings = m_settings;
            step.stressed = m_stressing;
            step.shownStart = at;
            m_script.steps.push_back(step);
            last = &m_script.steps.back();
        }
        last->spoken.append(c);
        ++last->shownLength;
    }

    // Characters without a tag among them, from `sourceStart` on in the tagged text, taken as
    // addChar() takes them one by one.
    void addRun(QStringView run, qsizetype sourceStart)
    {
        // While a stress is pending or running, characters go in one at a time, so the stress
        // starts and stops at the right character.
        while (!run.isEmpty() && (m_stressPending || m_stressing)) {
            setSource(sourceStart, sourceStart + 1);
            addChar(run[0]);
            run = run.mid(1);
            ++sourceStart;
        }
        if (run.isEmpty())
            return;
        // Outside a stressed word no character changes the step: after the first, the rest
        // joins it in one piece (a long text is read in a fraction of the time).
        setSource(sourceStart, sourceStart + 1);
        addChar(run[0]);
        const QStringView rest = run.mid(1);
        if (rest.isEmpty())
            return;
        const int at = int(m_script.shown.size());
        m_script.shown.append(rest);
        setSource(sourceStart + 1, sourceStart + 1 + rest.size());
        noteSource(at, int(rest.size()));
        // addChar() has just left the step holding the first character last, so the rest joins
        // that step.
        SpeechStep& last = m_script.steps.back();
        last.spoken.append(rest);
        last.shownLength += int(rest.size());
    }

    void addMapped(const QString& spoken, const QString& shown)
    {
        SpeechStep step;
        // Both texts are cut to kMaxMappedLength. A step whose spoken text is blank is not added,
        // but its shown text and source are still recorded.
        step.spoken = spoken.left(kMaxMappedLength);
        step.settings = m_settings;
        step.shownStart = int(m_script.shown.size());
        step.shownLength = int(std::min<qsizetype>(shown.size(), kMaxMappedLength));
        step.mapped = true;
        // A stressed mapped entry is stressed whole.
        step.stressed = m_stressPending;
        m_stressPending = false;
        m_stressing = false;
        m_script.shown.append(shown.left(kMaxMappedLength));
        noteSource(step.shownStart, step.shownLength);
        if (!step.spoken.trimmed().isEmpty())
            m_script.steps.push_back(step);
    }

    void addStep(SpeechStep::Kind kind, int value)
    {
        SpeechStep step;
        step.kind = kind;
        step.value = value;
        step.shownStart = int(m_script.shown.size());
        m_script.steps.push_back(step);
    }

    void apply(const Tag& tag, const QString& lastSpoken)
    {
        const auto& v = tag.values;
        if (applyProsody(tag, m_settings)) {
            return;
        } else if (tag.name == u"chr" && v.size() == 1) {
            if (v[0].compare(u"normal", Qt::CaseInsensitive) == 0)
                m_settings.style = VoiceStyle::Normal;
            else if (v[0].compare(u"monotone", Qt::CaseInsensitive) == 0)
                m_settings.style = VoiceStyle::Monotone;
            else if (v[0].compare(u"whisper", Qt::CaseInsensitive) == 0)
                m_settings.style = VoiceStyle::Whisper;
        } else if (tag.name == u"emp" && v.isEmpty()) {
            m_stressPending = true;
        } else if (tag.name == u"lst" && v.isEmpty()) {
            m_script.repeats = true;
            addMapped(lastSpoken, {});
        } else if (tag.name == u"map" && v.size() == 2) {
            addMapped(v[0], v[1]);
        } else if (tag.name == u"mrk" && v.size() == 1) {
            if (const std::optional<int> n = parseNumber(v[0]))
                addStep(SpeechStep::Mark, *n);
        } else if (tag.name == u"pau" && v.size() == 1) {
            // Pauses are capped at kMaxPauseMs; a zero or unreadable length adds nothing.
            if (const std::optional<int> ms = parseNumber(v[0]); ms && *ms > 0)
                addStep(SpeechStep::Pause, std::min(*ms, kMaxPauseMs));
        } else if (tag.name == u"rst" && v.isEmpty()) {
            m_settings = {};
            m_stressPending = false;
        }
        // \ctx\ is accepted and changes nothing; anything else is dropped.
    }

    SpeechScript take() { return std::move(m_script); }

private:
    void noteSource(int shownStart, int shownLength)
    {
        if (shownLength <= 0)
            return;
        auto& runs = m_script.sources;
        // Runs where each shown character has exactly one source character are merged while both
        // sides stay contiguous. Other runs, such as an escaped backslash that shows one character
        // for two, stand alone.
        const bool oneToOne = shownLength == m_sourceLength;
        if (oneToOne && !runs.empty()) {
            ShownSource& last = runs.back();
            if (last.shownLength == last.sourceLength && last.shownStart + last.shownLength == shownStart
                && last.sourceStart + last.sourceLength == m_sourceStart) {
                last.shownLength += shownLength;
                last.sourceLength += shownLength;
                return;
            }
        }
        runs.push_back({shownStart, shownLength, m_sourceStart, m_sourceLength});
    }

    int m_sourceStart = 0;
    int m_sourceLength = 0;
    SpeechScript m_script;
    VoiceSettings m_settings;
    bool m_stressPending = false;
    bool m_stressing = false;
};

} // namespace

TaggedText parseSpeechTags(const QString& taggedText)
{
    TaggedText result;
    const qsizetype n = taggedText.size();
    qsizetype pos = 0;  // end of the last tag
    qsizetype at = 0;
    while (true) {
        // Only the leading tags are read: blanks between them are skipped, and the first character
        // that is not an unescaped backslash ends the scan.
        while (at < n && taggedText[at].isSpace())
            ++at;
        if (at >= n || taggedText[at] != u'\\' || isEscapedBackslash(taggedText, at))
            break;
        const TagSpan span = scanTag(taggedText, at);
        if (span.terminated) {
            VoiceSettings settings;
            if (const std::optional<Tag> tag = readTag(QStringView(taggedText).mid(at + 1, span.end - at - 2)))
                applyProsody(*tag, settings);
            // Only the values a tag actually set overwrite the result, so a later tag of the same
            // kind wins.
            result.tags.volume = settings.volume ? settings.volume : result.tags.volume;
            result.tags.pitchHz = settings.pitchHz ? settings.pitchHz : result.tags.pitchHz;
            result.tags.wordsPerMinute = settings.wordsPerMinute ? settings.wordsPerMinute : result.tags.wordsPerMinute;
        }
        at = span.end;
        pos = at;
    }
    result.text = taggedText.mid(pos);
    result.tagLength = int(pos);
    return result;
}

double tagVolumeGain(int volume)
{
    // Example: 65535 gives 1.0 and 32768 gives about 0.5; values outside 0 to 65535 are clamped
    // first.
    return std::clamp(volume, 0, 65535) / 65535.0;
}

bool SpeechScript::isSilent() const
{
    // A script of marks alone counts as silent; a repeating script never does.
    return !repeats && std::none_of(steps.begin(), steps.end(), [](const SpeechStep& s) {
        return (s.kind == SpeechStep::Say && !s.spoken.trimmed().isEmpty()) || s.kind == SpeechStep::Pause;
    });
}

QString SpeechScript::spokenText() const
{
    QString text;
    for (const SpeechStep& s : steps)
        if (s.kind == SpeechStep::Say)
            text += s.spoken;
    return text;
}

SpeechScript parseSpeechScript(const QString& taggedText, const QString& lastSpoken)
{
    ScriptBuilder builder;
    const qsizetype n = taggedText.size();
    for (qsizetype at = 0; at < n;) {
        // Plain text up to the next backslash is added as a single run, together with its offset
        // in the tagged text.
        if (taggedText[at] != u'\\') {
            qsizetype end = taggedText.indexOf(u'\\', at);
            if (end < 0)
                end = n;
            builder.addRun(QStringView(taggedText).mid(at, end - at), at);
            at = end;
            continue;
        }
        if (isEscapedBackslash(taggedText, at)) {
            builder.setSource(at, at + 2);
            builder.addChar(u'\\');
            at += 2;
            continue;
        }
        const TagSpan span = scanTag(taggedText, at);
        // The whole tag is the source of whatever it adds, so a mapped entry's shown text maps
        // back to its tag. Unterminated or malformed tags add nothing.
        builder.setSource(at, span.end);
        if (span.terminated) {
            if (const std::optional<Tag> tag = readTag(QStringView(taggedText).mid(at + 1, span.end - at - 2)))
                builder.apply(*tag, lastSpoken);
        }
        at = span.end;
    }
    return builder.take();
}

std::optional<TextSpan> SpeechScript::sourceOf(int position, int length) const
{
    // Negative positions and lengths are clamped, and the span is cut at the end of the shown
    // text; an empty span gives nullopt.
    const qint64 from = std::max(position, 0);
    const qint64 to = std::min<qint64>(qint64(position) + std::max(length, 0), shown.size());
    if (to <= from || sources.empty())
        return std::nullopt;
    // The run holding a shown character.
    auto runOf = [this](qint64 at) {
        // upper_bound finds the first run that starts after the character, and the run before it
        // holds the character. Every non-empty append to the shown text records a run starting at
        // shown 0, so prev() stays inside the list.
        return std::prev(std::upper_bound(sources.begin(), sources.end(), at,
                                          [](qint64 p, const ShownSource& r) { return p < r.shownStart; }));
    };
    const auto first = runOf(from);
    const auto last = runOf(to - 1);
    const bool firstExact = first->shownLength == first->sourceLength;
    const bool lastExact = last->shownLength == last->sourceLength;
    // Inside a one-to-one run the offset carries over; otherwise the run's whole source is used.
    // Example: "ab\\c" has runs shown 0–2 from 0–2, shown 2 from 2–4 and shown 3 from 4, so
    // sourceOf(1, 3) gives start 1 and end 4 + (4 − 3) = 5.
    const qint64 start = first->sourceStart + (firstExact ? from - first->shownStart : 0);
    const qint64 end = lastExact ? last->sourceStart + (to - last->shownStart) : last->sourceStart + last->sourceLength;
    return TextSpan{int(start), int(end - start)};
}

QStringList splitOutsideTags(const QString& taggedText, QChar separator)
{
    QStringList pieces;
    const qsizetype n = taggedText.size();
    qsizetype start = 0;
    for (qsizetype at = 0; at < n;) {
        // Separators inside a tag, including its quoted values, never split the text, and neither
        // do escaped backslashes.
        if (taggedText[at] == separator) {
            pieces.append(taggedText.mid(start, at - start));
            start = ++at;
        } else if (taggedText[at] != u'\\') {
            ++at;
        } else if (isEscapedBackslash(taggedText, at)) {
            at += 2;
        } else {
            at = scanTag(taggedText, at).end;
        }
    }
    // The last piece is always added: an empty text gives one empty piece, and a trailing
    // separator gives an empty last piece.
    pieces.append(taggedText.mid(start));
    return pieces;
}
