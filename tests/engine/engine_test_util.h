// Helpers for the engine tests: byte vectors, a fully prepared index, and a
// status line that records what it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/progress.h"
#include "engine/reference/reference_comparison.h"
#include "engine/segment_array.h"
#include "engine/window_sum_index.h"

using namespace zentor;  // the engine and batch names under test

using Bytes = std::vector<std::uint8_t>;

// length bytes drawn from an alphabet of that many values (all 256, or
// that many multiples of 7).
inline Bytes RandomBytes(std::mt19937& rng, std::size_t length, int alphabet) {
  Bytes bytes(length);
  std::uniform_int_distribution<int> pick(0, alphabet - 1);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(alphabet == 256 ? pick(rng) : pick(rng) * 7);
  return bytes;
}

inline Bytes MakeBytes(std::initializer_list<int> values) {
  Bytes bytes;
  for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

// Builds, orders by sum and orders the ties of an index over bytes.
inline void PrepareIndex(CWindowSumIndex& index, const Bytes& bytes, std::uint32_t n) {
  index.Build(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
              static_cast<std::uint16_t>(n));
  index.SortBySum();
  index.SortTies(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                 static_cast<std::uint16_t>(n), nullptr);
}

// Records every progress report; a hook lets a test act at each.
class RecordingProgress : public CProgressSink {
 public:
  void OnProgress(const WorkProgress& progress) override {
    m_reports.push_back(progress);
    if (m_onSet) m_onSet();
  }

  std::vector<WorkProgress> m_reports;
  std::function<void()> m_onSet;
};

// Result of comparing two byte vectors with the reference passes.
struct EngineResult {
  double dQuick = 0;
  double dCc = 0;
  std::vector<std::uint32_t> segments;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> places;  // (source, target) of each run
};

// The places a segment array kept, in the order the runs were found.
inline std::vector<std::pair<std::uint32_t, std::uint32_t>> PlacesOf(const SegmentArray& segments) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
  for (std::uint32_t k = 0; k < segments.nCount; ++k) {
    places.emplace_back(segments.pPlaces[k].nSource, segments.pPlaces[k].nTarget);
  }
  return places;
}

// Both passes of the reference over the two byte vectors.
inline EngineResult CompareBytes(const Bytes& source, const Bytes& target, std::uint32_t n,
                                 const CRequestFlags* pFlags = nullptr,
                                 CProgressSink* pProgress = nullptr) {
  reference::Result passes = reference::RunPasses(source, target, n, pFlags, pProgress);
  EngineResult result;
  result.dQuick = passes.dQuick;
  result.dCc = passes.dCc;
  result.segments = std::move(passes.anSegments);
  result.places = std::move(passes.places);
  return result;
}
