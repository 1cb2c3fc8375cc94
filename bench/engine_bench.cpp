// Speed of the engine on the kinds of content that make naive versions slow:
// long runs of zeros, short repeated patterns, random bytes, and a mutated copy.
// The Index cases index both files and run both passes over the indexes, as the
// reference comparison does; the Prepare cases prepare a source once, and the
// Target cases compare one more target with a source prepared beforehand.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/comparer.h"
#include "engine/exact_pass.h"
#include "engine/window_sum_index.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Zeros(std::size_t n) {
  return Bytes(n, 0);
}

Bytes Pattern(std::size_t n) {
  Bytes b(n);
  // The index never reaches the literal's closing zero. A window of 1000 bytes holds 125 whole
  // repeats wherever it starts, so every window has the same sum while the contents differ in
  // eight ways, one for each start modulo 8.
  for (std::size_t k = 0; k < n; ++k) b[k] = static_cast<std::uint8_t>("ZENTOR!!"[k % 8]);
  return b;
}

// The generator starts from a given seed, so equal seeds give equal bytes on every run. Only the
// low eight bits of each draw are kept.
Bytes Random(std::size_t n, unsigned seed = 1) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

Bytes Mutated(Bytes b) {
  std::mt19937 rng(2);
  // Changes one byte in each block of 4096. The second modulo keeps the place inside a short last
  // block: with 5000 bytes and k at 4096, the offset is at most 903 and the index at most 4999.
  // XOR with a value other than zero changes the byte for certain.
  for (std::size_t k = 0; k < b.size(); k += 4096) b[k + rng() % 4096 % (b.size() - k)] ^= 0x5a;
  return b;
}

// The order of calls matters: the sums are built, then sorted, and only then are the ties among
// equal sums put in order. That last step takes the bytes again, as a sum alone does not tell its
// windows apart.
void Index(CWindowSumIndex& index, const Bytes& b, std::uint16_t n) {
  index.Build(b.data(), static_cast<std::uint32_t>(b.size()), n);
  index.SortBySum();
  index.SortTies(b.data(), static_cast<std::uint32_t>(b.size()), n, nullptr);
}

void Compare(benchmark::State& state, const Bytes& source, const Bytes& target) {
  const auto n = static_cast<std::uint16_t>(state.range(0));
  // One byte for each source byte, allocated before the loop so that this stays out of the
  // measured time.
  std::vector<std::uint8_t> coverage(source.size());
  for (auto _ : state) {
    // Both indexes are made anew in each iteration, so building, sorting and freeing them all
    // count towards the time.
    CWindowSumIndex s, t;
    Index(s, source, n);
    Index(t, target, n);
    SegmentArray segments;
    // A source of 16777216 bytes holds 16777 windows of 1000 bytes side by side; with the one
    // added, there is room for 16778 segments.
    segments.Allocate(static_cast<std::uint32_t>(source.size() / n + 1));
    const ExactPassInput in{&s,
                            &t,
                            source.data(),
                            static_cast<std::uint32_t>(source.size()),
                            target.data(),
                            static_cast<std::uint32_t>(target.size()),
                            n};
    // The result is not used otherwise, so without this the compiler could drop work that should
    // be measured.
    benchmark::DoNotOptimize(s.QuickPass(t, nullptr));
    state.counters["cc"] = ExactPass(in, coverage.data(), segments, nullptr, nullptr);
  }
  // Both files are indexed in every iteration, so the bytes of both count: 32 MiB for two files of
  // 16 MiB.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(source.size() + target.size()));
}

void Prepare(benchmark::State& state, const Bytes& source) {
  const auto n = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    CPreparedSource prepared;
    benchmark::DoNotOptimize(
        prepared.Prepare(source.data(), static_cast<std::uint32_t>(source.size()), n, nullptr));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(source.size()));
}

void Target(benchmark::State& state, const Bytes& source, const Bytes& target) {
  const auto n = static_cast<std::uint32_t>(state.range(0));
  // Prepared before the loop, so its cost is not measured. It is declared ahead of the comparer
  // and therefore outlives it.
  CPreparedSource prepared;
  prepared.Prepare(source.data(), static_cast<std::uint32_t>(source.size()), n, nullptr);
  CComparer comparer(prepared, ComparerSettings{}, nullptr, nullptr);
  for (auto _ : state) {
    const ComparisonResult result =
        comparer.Compare(target.data(), static_cast<std::uint32_t>(target.size()));
    state.counters["cc"] = result.dCc;
  }
  // Only the target counts here, as the source is not prepared again in the loop.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(target.size()));
}

constexpr std::size_t k16MiB = 16u << 20;

void BM_IndexZerosWithItself(benchmark::State& state) {
  static const Bytes b = Zeros(k16MiB);
  Compare(state, b, b);
}
void BM_IndexPatternWithItself(benchmark::State& state) {
  static const Bytes b = Pattern(k16MiB);
  Compare(state, b, b);
}
void BM_IndexRandomWithMutatedCopy(benchmark::State& state) {
  // Static, so the content is made once even though the function runs for several windows. The
  // copy is made from the finished first buffer, which stays unchanged because Mutated takes its
  // argument by value.
  static const Bytes a = Random(k16MiB);
  static const Bytes b = Mutated(a);
  Compare(state, a, b);
}
void BM_IndexRandomWithUnrelated(benchmark::State& state) {
  static const Bytes a = Random(k16MiB, 1);
  static const Bytes b = Random(k16MiB, 9);
  Compare(state, a, b);
}

void BM_PrepareRandom(benchmark::State& state) {
  static const Bytes a = Random(k16MiB);
  Prepare(state, a);
}
void BM_PreparePattern(benchmark::State& state) {
  static const Bytes b = Pattern(k16MiB);
  Prepare(state, b);
}
void BM_TargetMutatedCopy(benchmark::State& state) {
  static const Bytes a = Random(k16MiB);
  static const Bytes b = Mutated(a);
  Target(state, a, b);
}
void BM_TargetUnrelated(benchmark::State& state) {
  static const Bytes a = Random(k16MiB, 1);
  static const Bytes b = Random(k16MiB, 9);
  Target(state, a, b);
}

// Each Arg is a case of its own and arrives as range(0), the window. Iterations fixes the number
// of loop passes, which the library would otherwise choose by running time.
BENCHMARK(BM_PrepareRandom)->Arg(1000)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PreparePattern)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TargetMutatedCopy)->Arg(1000)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TargetUnrelated)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IndexZerosWithItself)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IndexPatternWithItself)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IndexRandomWithMutatedCopy)
    ->Arg(1000)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_IndexRandomWithUnrelated)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
