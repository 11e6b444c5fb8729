// The 66 tile orders of the explanation picture's reveal.
#pragma once

#include <array>

namespace dlt {

inline constexpr int PermutationTableCount = 66;
inline constexpr int RevealTiles = 100;

// Table t (1..66) at index i (0..99) is the step 1..100 at which tile i is painted; tile i is
// column i mod 10, row i div 10 of a 10 x 10 grid counted from the top left.
using PermutationTable = std::array<int, RevealTiles>;
using PermutationTableSet = std::array<PermutationTable, PermutationTableCount + 1>; // index 0 unused

const PermutationTableSet &PermutationTables();

} // namespace dlt
