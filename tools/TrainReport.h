// The trainer's printed texts: report rows on the terminal and as CSV, and the summary line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Trainer.h"

// The first line: "seed=S", and with a loaded machine where its settings come from,
// "seed=S load=FILE settings=file" or "... settings=file,--win,--loss".
std::string StartLine(uint64_t seed, const std::string& loadPath,
                      const std::vector<std::string>& beadOptions);

// The text with its line breaks (CR and LF) made blanks: one line of the trainer's errors.
std::string OneLine(std::string text);

// Percent of part in whole, 0 when whole is 0.
double PercentOf(int64_t part, int64_t whole);

std::string ReportHeader();
std::string ReportLine(const ReportRow& row);

inline constexpr const char* CsvHeader = "game,machine_win_pct,draw_pct,opponent_win_pct";
std::string CsvLine(const ReportRow& row);
// The header and one line per row, each ended by LF.
void WriteCsv(std::ostream& out, const std::vector<ReportRow>& rows);

// "games=N machine_wins=M opponent_wins=O draws=D seconds=T games_per_second=G"
std::string SummaryLine(const GameCounts& totals, double seconds);

// "1-3, 5 and 7-9": numbers in the order given, each run of consecutive ones as a range.
std::string NumberRanges(const std::vector<uint64_t>& numbers);
// The line after a stop by signalName ("SIGINT"): for which runs, and seeds from seed on,
// the machine files are written (written holds a flag per run) and for which not.
std::string StoppedLine(const std::string& signalName, const std::vector<bool>& written,
                        uint64_t seed);
