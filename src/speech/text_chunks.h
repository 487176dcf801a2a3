#pragma once

#include <QString>
#include <vector>

// A piece of a text that is synthesized in one call.
struct TextChunk {
    int start = 0;
    int length = 0;
};

// Splits a text into pieces for synthesis, at sentence ends where possible, so that the
// worker can stream long texts and interleave several of them without a pause inside a
// sentence. The first piece is kept short so that sound starts quickly. Chunks cover the
// text without gaps; surrogate pairs are never split.
std::vector<TextChunk> splitIntoChunks(const QString& text, int firstTarget = 80, int target = 400,
                                       int hardLimit = 1200);

// Where the first `words` words of [start, start + length) end, with the blanks after them
// (exclusive); start + length when the piece has no more words than that. Starting on a
// few words makes the first sound as quick for a long sentence as for a short one.
int afterFirstWords(const QString& text, int start, int length, int words);
