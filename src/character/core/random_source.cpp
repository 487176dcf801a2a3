/*
 * Backs RandomSource with a QRandomGenerator seeded securely when each SystemRandom is made.
 */
#include "character/core/random_source.h"

#include <QRandomGenerator>

namespace {

class SystemRandom : public RandomSource
{
public:
    // n <= 1 returns 0 without drawing, so bounded() never gets 0 or a negative cast to a huge
    // quint32.
    int below(int n) override { return n <= 1 ? 0 : int(m_generator.bounded(quint32(n))); }

private:
    QRandomGenerator m_generator{QRandomGenerator::securelySeeded()};
};

}  // namespace

std::unique_ptr<RandomSource> createSystemRandom()
{
    return std::make_unique<SystemRandom>();
}
