#pragma once

#include <functional>
#include <string>
#include <vector>

// lexorama-bench: each figure is printed as "name: value" on its own line.
namespace bench {

using Report = std::function<void(const std::string& name, double value)>;
using Benchmark = std::function<void(const Report& report)>;

struct Entry {
    std::string name;
    Benchmark run;
};

std::vector<Entry>& registry();

struct Registrar {
    Registrar(std::string name, Benchmark run) { registry().push_back({std::move(name), std::move(run)}); }
};

} // namespace bench

// LEXORAMA_BENCH(group) { report("figure_name", value); }
#define LEXORAMA_BENCH(group)                                                         \
    static void bench_##group(const bench::Report& report);                          \
    static bench::Registrar registrar_##group(#group, bench_##group);                \
    static void bench_##group(const bench::Report& report)
