// The four lines of the run statistics.
#pragma once

#include <string>
#include <vector>

// 100 * x / d truncated toward zero; a divisor of 0 counts as 1.
int Percent(int x, int d);

struct StatCounts {
    int TotalGames = 0, MachineWins = 0, OpponentWins = 0;
    int LastTotalGames = 0, LastMachineWins = 0, LastOpponentWins = 0;
};
std::vector<std::string> StatsLines(const StatCounts& counts);

// The five lines that start-up writes: positions per machine move 1, 3, 5 and 7.
std::vector<std::string> StartupReportLines(int move1, int move3, int move5, int move7);
