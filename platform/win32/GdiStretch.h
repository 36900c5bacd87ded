// The pixel mapping of a stretched block copy, one axis at a time.
#pragma once

#include <cstdint>

// One axis of a stretched copy. A positive extent covers origin, origin + 1,
// ..., origin + extent - 1; a negative one covers origin, origin - 1, ...,
// origin + extent + 1. The k-th destination pixel along the way copies the
// source pixel floor(k * |sourceExtent| / |extent|) steps along the source's
// way, so opposite signs mirror and each source pixel becomes a run whose
// lengths differ by at most one.
struct TStretchAxis {
    int64_t origin, extent, sourceOrigin, sourceExtent;

    bool Empty() const { return extent == 0 || sourceExtent == 0; }
    // The destination coordinates covered: [Begin(), End()).
    int64_t Begin() const { return extent >= 0 ? origin : origin + extent + 1; }
    int64_t End() const { return extent >= 0 ? origin + extent : origin + 1; }
    // The source coordinate copied to destination coordinate d (in range).
    int64_t SourceOf(int64_t d) const;
};
