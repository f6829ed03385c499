// The tables a lesson takes away as CSV files: the learning curve's points, one box's bead
// counts over the games, and every box of a machine with its start and current counts.
#pragma once

#include <span>
#include <string>

#include "BoxPicture.h"
#include "Catalog.h"
#include "LearningCurve.h"

// "game,machine wins,draws,opponent wins", then a row a point (shares in percent).
std::string CurveCsv(std::span<const CurvePoint> curve);
// "game,cell 1,cell 2,...": the chart's lines of the box, a row per point.
std::string BoxHistoryCsv(const BoxPicture& picture);
// "box,position,move,start 1..start 9,beads 1..beads 9": a row a box in catalog order, the
// numbers as the listing gives them.
std::string AllBoxesCsv(const Catalog& positions);
