// The shares of a pair by their definition, the plainest way: the set of the
// other file's windows as strings, and a mark on every byte of a window found
// in it. The reference for the exact shares (engine/window_shares.h) and the
// all-pairs index (engine/pair_index.h).
#pragma once

#include <cstdint>
#include <vector>

namespace zentor::reference {

// The bytes of x that lie inside at least one n-byte window whose bytes also
// occur somewhere in y (0 when either is shorter than n, or n is 0).
std::uint32_t CoveredBytes(const std::vector<std::uint8_t>& x, const std::vector<std::uint8_t>& y,
                           std::size_t n);

}  // namespace zentor::reference
