// Speed of the collection index's sampler (engine/collection_anchors.h) on
// random bytes, text-like bytes of a few letters and zeros, at the windows a
// collection is usually indexed with: bytes per second of one thread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/collection_anchors.h"

using namespace zentor;  // the engine names under test

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kLength = std::size_t{16} << 20;

Bytes Content(int nKind) {
  std::mt19937 random(5);
  Bytes bytes(kLength, 0);
  if (nKind == 0) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  } else if (nKind == 1) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(" etaoinshrdlu"[random() % 13]);
  }
  return bytes;
}

// range(0): the window; range(1): 0 random, 1 text-like, 2 zeros.
void BM_AnchorsInOrder(benchmark::State& state) {
  const auto nWindow = static_cast<std::uint32_t>(state.range(0));
  const Bytes bytes = Content(static_cast<int>(state.range(1)));
  CAnchorSampler sampler;
  std::vector<std::uint32_t> anchors;
  for (auto _ : state) {
    sampler.CollectInOrder(bytes.data(), bytes.size(), nWindow, AnchorPieceLength(nWindow),
                           anchors);
    benchmark::DoNotOptimize(anchors.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  state.counters["anchors"] = static_cast<double>(anchors.size());
}

}  // namespace

BENCHMARK(BM_AnchorsInOrder)
    ->ArgsProduct({{64, 1000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3);

BENCHMARK_MAIN();
