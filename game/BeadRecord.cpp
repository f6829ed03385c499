// Recording the boxes' bead counts, thinned by halves when a box's record is full.
#include "BeadRecord.h"

#include <algorithm>

#include "Positions.h"

namespace {
const std::vector<BeadPoint> NoPoints;
} // namespace

void BeadRecord::Restart(const Catalog& positions, int32_t game) {
    tracks.assign(static_cast<size_t>(positions.Count()), Track{});
    const size_t perBox = MaxBytes / sizeof(BeadPoint) / std::max<size_t>(tracks.size(), 1);
    // An even number of points, at least a few: thinning keeps every other one.
    capacity = std::max<size_t>(std::min(MaxPoints, perBox) & ~size_t{1}, 4);
    RecordAll(positions, game);
}

void BeadRecord::RecordAll(const Catalog& positions, int32_t game) {
    if (static_cast<int>(tracks.size()) != positions.Count()) {
        Restart(positions, game);
        return;
    }
    for (int i = 0; i < positions.Count(); ++i)
        if (const auto& box = positions[i].Box)
            Add(tracks[static_cast<size_t>(i)], game, box->Beads);
}

void BeadRecord::Record(int box, int32_t game, const BeadCounts& beads, int drawn) {
    if (!Enabled || box < 0 || box >= BoxCount()) return;
    Track& track = tracks[static_cast<size_t>(box)];
    Add(track, game, beads);
    track.drawn = static_cast<uint8_t>(drawn);
}

void BeadRecord::Add(Track& track, int32_t game, const BeadCounts& beads) {
    std::vector<BeadPoint>& points = track.points;
    // Kept points stand at updates 0, stride, 2 stride, ... (stride a power of two); the
    // latest update, when it is not one of them, takes the one place left free.
    bool keep = (track.updates & (track.stride - 1)) == 0;
    if (keep && track.loose) {
        points.pop_back();
        track.loose = false;
    }
    if (keep && points.size() + 1 >= capacity) {
        size_t kept = 0;
        for (size_t i = 0; i < points.size(); i += 2) points[kept++] = points[i];
        points.resize(kept);
        track.stride *= 2;
        keep = (track.updates & (track.stride - 1)) == 0;
    }
    if (track.loose)
        points.back() = {game, beads};
    else
        points.push_back({game, beads});
    track.loose = !keep;
    ++track.updates;
}

const std::vector<BeadPoint>& BeadRecord::Points(int box) const {
    if (box < 0 || box >= BoxCount()) return NoPoints;
    return tracks[static_cast<size_t>(box)].points;
}

int BeadRecord::LastDrawn(int box) const {
    if (box < 0 || box >= BoxCount()) return 0;
    return tracks[static_cast<size_t>(box)].drawn;
}

size_t BeadRecord::Bytes() const {
    size_t bytes = 0;
    for (const Track& track : tracks) bytes += track.points.capacity() * sizeof(BeadPoint);
    return bytes;
}
