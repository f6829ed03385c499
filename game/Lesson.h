// What a finished game taught a machine, in one line for the matchbox view:
// "Game 12: X wins - 4 boxes gained 3 beads each (last box 2 more)".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MatchBox.h"

class Game;

// One box the machine drew from in the game, in the order used: the cell drawn (1..9 in the
// box's own orientation, as its listing line counts), what the game's end did to that cell's
// count and the count after it.
struct LessonStep {
    int Box = 0;
    int Cell = 0;
    int32_t Change = 0;
    int32_t After = 0;
};

// The line for game number `game` that ended as `result` (the result caption: "X wins!"),
// in the words of the settings' amounts for that result (intended), then each box whose
// drawn cell has no bead left. whose names the machine's boxes ("O's " for the second).
std::string LessonLine(int32_t game, std::string_view result, BeadChange intended,
                       const std::vector<LessonStep>& steps, std::string_view whose = {});

// The steps of the game just ended for the machine playing mark, from its bead record.
std::vector<LessonStep> LessonSteps(const Game& game, char mark);
// The line of the game just ended, for the machine playing mark.
std::string GameLesson(const Game& game, char mark, std::string_view result);
