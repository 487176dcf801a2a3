#pragma once

#include <memory>

// Chance for the engine: "|" alternatives, frame branches, idle picks. Injected so tests
// can replay exact choices.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // Uniform in [0, n); 0 when n <= 1.
    virtual int below(int n) = 0;
};

// Seeded from the system's entropy once per run.
std::unique_ptr<RandomSource> createSystemRandom();
