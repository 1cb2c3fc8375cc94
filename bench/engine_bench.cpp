// Speed of the engine on the kinds of content that make naive versions slow:
// long runs of zeros, short repeated patterns, random bytes, and a mutated copy.
// Each case indexes both files and runs both passes, as one target comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/exact_pass.h"
#include "engine/window_sum_index.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Zeros(std::size_t n) { return Bytes(n, 0); }

Bytes Pattern(std::size_t n) {
  Bytes b(n);
  for (std::size_t k = 0; k < n; ++k) b[k] = static_cast<std::uint8_t>("ZENTOR!!"[k % 8]);
  return b;
}

Bytes Random(std::size_t n, unsigned seed = 1) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

Bytes Mutated(Bytes b) {
  std::mt19937 rng(2);
  for (std::size_t k = 0; k < b.size(); k += 4096) b[k + rng() % 4096 % (b.size() - k)] ^= 0x5a;
  return b;
}

void Index(CWindowSumIndex& index, const Bytes& b, std::uint16_t n) {
  index.Build(b.data(), static_cast<std::uint32_t>(b.size()), n);
  index.SortBySum();
  index.SortTies(b.data(), static_cast<std::uint32_t>(b.size()), n, nullptr);
}

void Compare(benchmark::State& state, const Bytes& source, const Bytes& target) {
  const auto n = static_cast<std::uint16_t>(state.range(0));
  std::vector<std::uint8_t> coverage(source.size());
  for (auto _ : state) {
    CWindowSumIndex s, t;
    Index(s, source, n);
    Index(t, target, n);
    SegmentArray segments;
    segments.Allocate(static_cast<std::uint32_t>(source.size() / n + 1));
    const ExactPassInput in{&s,  &t, source.data(), static_cast<std::uint32_t>(source.size()),
                            target.data(), static_cast<std::uint32_t>(target.size()), n};
    benchmark::DoNotOptimize(s.QuickPass(t, nullptr));
    state.counters["cc"] = ExactPass(in, coverage.data(), segments, nullptr, nullptr);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(source.size() + target.size()));
}

constexpr std::size_t k16MiB = 16u << 20;

void BM_ZerosWithItself(benchmark::State& state) {
  static const Bytes b = Zeros(k16MiB);
  Compare(state, b, b);
}
void BM_PatternWithItself(benchmark::State& state) {
  static const Bytes b = Pattern(k16MiB);
  Compare(state, b, b);
}
void BM_RandomWithMutatedCopy(benchmark::State& state) {
  static const Bytes a = Random(k16MiB);
  static const Bytes b = Mutated(a);
  Compare(state, a, b);
}
void BM_RandomWithUnrelated(benchmark::State& state) {
  static const Bytes a = Random(k16MiB, 1);
  static const Bytes b = Random(k16MiB, 9);
  Compare(state, a, b);
}

BENCHMARK(BM_ZerosWithItself)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PatternWithItself)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RandomWithMutatedCopy)->Arg(1000)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RandomWithUnrelated)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
