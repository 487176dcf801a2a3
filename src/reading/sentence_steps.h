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

} // namespace reading
