#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace reading {

// Where the sentences of a shown text begin: at its first letter, and after every end mark
// (. ! ? …) followed by a blank, and after every line break, at the next non-blank.
std::vector<int> sentenceStarts(const QString& shown);

// The place to read on from, as an offset into `text` (which may hold speech tags), when the
// reader steps to the next (step 1) or previous (step -1) sentence. The speech began at offset
// `from` of `text` and was last heard at `heard` in its own shown text. Previous from the first
// sentence is the first sentence again; there is nothing after the last, nor in a text of
// "|" alternatives.
std::optional<int> sentenceStep(const QString& text, int from, int heard, int step);

// Whether `text` is said as one of its "|" alternatives, chosen by chance.
bool hasAlternatives(const QString& text);

// What to say when the reader steps a sentence in a text of "|" alternatives: the rest of the
// alternative being said, from the target sentence on, after the text's leading tags (they
// hold for every alternative). `heardAt` is the offset in `text` of the word last heard; a
// position p in `said` stands at `offset` + p in `text`. Nothing after the alternative's
// last sentence.
struct StepText {
    QString said;
    int offset = 0;
};
std::optional<StepText> sentenceStepInAlternative(const QString& text, int heardAt, int step);

} // namespace reading
