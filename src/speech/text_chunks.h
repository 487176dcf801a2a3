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
