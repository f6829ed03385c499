// The bead record: how each box's bead counts moved over the games since the statistics
// were last reset, kept in a bounded number of points per box, and the cell last drawn
// from each box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "MatchBox.h"

class Catalog;

// A box's counts after game Game (0: before the first game since the reset).
struct BeadPoint {
    int32_t Game = 0;
    BeadCounts Beads{};
};

class BeadRecord {
public:
    // The most points a box keeps; when it is full, every other point goes and the box keeps
    // one update in twice as many from then on, so a long run still shows its whole shape.
    static constexpr size_t MaxPoints = 256;
    // All boxes together stay below this many bytes of points, whatever the catalog.
    static constexpr size_t MaxBytes = 8u << 20;

    // Off: games are not recorded (the trainer shows no box; the window's benchmark weighs
    // the record's cost so).
    bool Enabled = true;

    // Forgets everything and starts every box of the catalog at game with its counts now.
    void Restart(const Catalog& positions, int32_t game);
    // Every box's counts at game (the boxes were refilled or rebuilt).
    void RecordAll(const Catalog& positions, int32_t game);
    // Box's counts after game, from which cell drawn (1..9 in the box's orientation) was drawn.
    void Record(int box, int32_t game, const BeadCounts& beads, int drawn);

    int BoxCount() const { return static_cast<int>(tracks.size()); }
    // The points of a box, oldest first; the last is always its latest update.
    const std::vector<BeadPoint>& Points(int box) const;
    // The cell last drawn from box since the restart, 0 when none.
    int LastDrawn(int box) const;
    // Points a box keeps at most with the current catalog.
    size_t Capacity() const { return capacity; }
    // Bytes the points hold now (their vectors' capacity).
    size_t Bytes() const;

private:
    struct Track {
        std::vector<BeadPoint> points;
        int64_t updates = 0; // points offered since the restart
        int64_t stride = 1;  // updates kept: every stride-th, counting from 0; a power of two
        bool loose = false;  // the last point is the latest update, not a kept one
        uint8_t drawn = 0;
    };
    void Add(Track& track, int32_t game, const BeadCounts& beads);

    std::vector<Track> tracks;
    size_t capacity = MaxPoints;
};
