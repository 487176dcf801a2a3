#include "bench.h"

#include "platform/real/pbkdf2_sha1.h"

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

// The database's key from its password, as every start derives it (32 bytes, 64,000
// rounds): with the processor's SHA instructions where it has them, and without.
LEXORAMA_BENCH(database)
{
    const QByteArray salt = QByteArray::fromHex("01bc8fc2befa79f22a258b5e7854d0c7");
    for (const auto& [name, blocks] : {std::pair{"database_key_ms", Sha1Blocks::Fastest},
                                       std::pair{"database_key_portable_ms", Sha1Blocks::Portable}}) {
        std::vector<double> runs;
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer t;
            t.start();
            pbkdf2HmacSha1("password", salt, 64000, 32, blocks);
            runs.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(runs.begin(), runs.end());
        report(name, runs[runs.size() / 2]);
    }
}
