#include "run/permutationtables.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace dlt {

namespace {

using Cell = std::pair<int, int>; // row, column
using Path = std::vector<Cell>;   // tiles in the order they are painted

constexpr int N = 10;

PermutationTable TableFromPath(const Path &path)
{
    PermutationTable table{};
    for (int step = 0; step < RevealTiles; ++step)
        table[path[step].first * N + path[step].second] = step + 1;
    return table;
}

Path RowsPath()
{
    Path p;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            p.push_back({r, c});
    return p;
}

Path SerpentineRowsPath()
{
    Path p;
    for (int r = 0; r < N; ++r)
        for (int i = 0; i < N; ++i)
            p.push_back({r, r % 2 ? N - 1 - i : i});
    return p;
}

Path DiagonalPath(bool serpentine)
{
    Path p;
    for (int d = 0; d < 2 * N - 1; ++d) {
        Path line;
        for (int r = 0; r < N; ++r)
            if (d - r >= 0 && d - r < N)
                line.push_back({r, d - r});
        if (serpentine && d % 2)
            std::reverse(line.begin(), line.end());
        p.insert(p.end(), line.begin(), line.end());
    }
    return p;
}

Path SpiralPath()
{
    Path p;
    int top = 0, bottom = N - 1, left = 0, right = N - 1;
    while (top <= bottom && left <= right) {
        for (int c = left; c <= right; ++c) p.push_back({top, c});
        for (int r = top + 1; r <= bottom; ++r) p.push_back({r, right});
        if (top < bottom)
            for (int c = right - 1; c >= left; --c) p.push_back({bottom, c});
        if (left < right)
            for (int r = bottom - 1; r > top; --r) p.push_back({r, left});
        ++top; --bottom; ++left; --right;
    }
    return p;
}

// Ring by ring from the edge inwards, each ring swept row by row.
Path NestedSquaresPath()
{
    Path p;
    for (int ring = 0; ring < N / 2; ++ring)
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c)
                if (std::min({r, c, N - 1 - r, N - 1 - c}) == ring)
                    p.push_back({r, c});
    return p;
}

Path InterleavedRowsPath()
{
    Path p;
    for (int start : {0, 1})
        for (int r = start; r < N; r += 2)
            for (int c = 0; c < N; ++c)
                p.push_back({r, c});
    return p;
}

Path CheckerboardPath()
{
    Path p;
    for (int colour : {0, 1})
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c)
                if ((r + c) % 2 == colour)
                    p.push_back({r, c});
    return p;
}

// Rows from the middle outwards, each row from its middle outwards.
Path MiddleOutPath()
{
    const int order[N] = {4, 5, 3, 6, 2, 7, 1, 8, 0, 9};
    Path p;
    for (int r : order)
        for (int c : order)
            p.push_back({r, c});
    return p;
}

Cell Transform(Cell cell, int symmetry)
{
    auto [r, c] = cell;
    switch (symmetry) {
    case 0: return {r, c};
    case 1: return {c, N - 1 - r};         // quarter turn
    case 2: return {N - 1 - r, N - 1 - c}; // half turn
    case 3: return {N - 1 - c, r};         // three quarters
    case 4: return {r, N - 1 - c};         // mirrored left to right
    case 5: return {N - 1 - r, c};         // mirrored top to bottom
    case 6: return {c, r};                 // mirrored on the main diagonal
    default: return {N - 1 - c, N - 1 - r}; // mirrored on the other diagonal
    }
}

PermutationTable Table2()
{
    return {45, 28, 13, 4, 1, 6, 17, 34, 53, 73,
            64, 46, 29, 14, 5, 16, 33, 52, 72, 88,
            89, 65, 47, 30, 15, 32, 51, 71, 87, 93,
            99, 90, 66, 48, 31, 50, 70, 86, 94, 98,
            100, 91, 76, 67, 49, 69, 85, 81, 95, 97,
            92, 75, 56, 77, 68, 84, 80, 61, 82, 96,
            74, 55, 37, 57, 78, 79, 60, 42, 62, 83,
            54, 36, 20, 38, 58, 59, 41, 25, 43, 63,
            35, 19, 8, 21, 39, 40, 24, 11, 26, 44,
            18, 7, 2, 9, 22, 23, 10, 3, 12, 27};
}

PermutationTableSet BuildTables()
{
    PermutationTableSet set{};
    for (int i = 0; i < RevealTiles; ++i) {
        const int row = i / N, column = i % N;
        set[1][i] = i + 1;
        set[3][i] = N * (N - 1 - row) + column + 1;
        set[4][i] = RevealTiles - i;
    }
    set[2] = Table2();
    const int rowOrder[N] = {0, 9, 1, 8, 2, 7, 3, 6, 4, 5};
    for (int place = 0; place < N; ++place)
        for (int column = 0; column < N; ++column)
            set[6][rowOrder[place] * N + column] = N * place + N - column;

    // Tables 5 and 7..66: fixed figures (serpentines, diagonal sweeps, spirals, nested squares,
    // interleaved and mirrored patterns) in all their turns and mirror images, forwards and
    // backwards, taken in a fixed order and skipping any table already present.
    std::vector<PermutationTable> taken = {set[1], set[2], set[3], set[4], set[6]};
    std::vector<int> free = {5};
    for (int t = 7; t <= PermutationTableCount; ++t)
        free.push_back(t);
    const std::vector<Path> figures = {SerpentineRowsPath(), DiagonalPath(false), SpiralPath(),
                                       NestedSquaresPath(), DiagonalPath(true), InterleavedRowsPath(),
                                       CheckerboardPath(), MiddleOutPath(), RowsPath()};
    size_t next = 0;
    for (const Path &figure : figures) {
        for (int symmetry = 0; symmetry < 8; ++symmetry) {
            for (bool backwards : {false, true}) {
                if (next == free.size())
                    return set;
                Path path;
                for (const Cell &cell : figure)
                    path.push_back(Transform(cell, symmetry));
                if (backwards)
                    std::reverse(path.begin(), path.end());
                const PermutationTable table = TableFromPath(path);
                if (std::find(taken.begin(), taken.end(), table) != taken.end())
                    continue;
                taken.push_back(table);
                set[free[next++]] = table;
            }
        }
    }
    return set;
}

} // namespace

const PermutationTableSet &PermutationTables()
{
    static const PermutationTableSet tables = BuildTables();
    return tables;
}

} // namespace dlt
