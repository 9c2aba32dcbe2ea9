// Not a comparison with plain Qt but a fact about this machine that the
// window build runs into: Qt 6.4's qHash of a byte array or string key
// shorter than 16 bytes (property names such as "Name" or "Left", control
// names such as "bosshp") is far slower here than that of a longer key, so
// every QHash lookup by a short name is costly. std::hash is shown beside.
#include <QByteArray>
#include <QHash>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

void qtHash(benchmark::State& state, QByteArray key) {
    std::size_t seed = 1;
    for (auto _ : state) {
        seed = qHash(key, seed);
        benchmark::DoNotOptimize(seed);
    }
}

void stdHash(benchmark::State& state, std::string key) {
    std::size_t sum = 0;
    for (auto _ : state) {
        sum += std::hash<std::string>{}(key);
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK_CAPTURE(qtHash, short_key_Name, QByteArray("Name"));
BENCHMARK_CAPTURE(qtHash, short_key_TabPanelIndex, QByteArray("TabPanelIndex"));
BENCHMARK_CAPTURE(qtHash, key_of_26_bytes, QByteArray("AutomaticallyCheckSpelling"));
BENCHMARK_CAPTURE(stdHash, short_key_Name, std::string("Name"));

} // namespace
