// beadlore-train: trains matchbox machines without a window and prints how they learn.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "MachineFile.h"
#include "Positions.h"
#include "TrainOptions.h"
#include "TrainReport.h"
#include "Trainer.h"

namespace {

using Clock = std::chrono::steady_clock;

void Error(const std::string& text) {
    std::cerr << "beadlore-train: " << text << '\n';
}

// Reads --catalog FILE, or generates the catalog; false after the error line.
bool LoadCatalog(const std::string& path, Catalog& catalog) {
    if (path.empty()) {
        catalog = GenerateCatalog();
        return true;
    }
    const CatalogRead read = ReadCatalogFile(path, catalog);
    if (!read.ok) {
        std::string message = read.error.empty() ? "cannot read " + path : read.error;
        if (message.find(path) == std::string::npos) message = path + ": " + message;
        Error(message);
        return false;
    }
    if (catalog.Count() == 0) {
        Error(path + ": holds no board position");
        return false;
    }
    if (read.badLines > 0)
        Error("warning: " + path + ": passed over " + std::to_string(read.badLines) +
              " line(s) that are not board positions; the first is line " +
              std::to_string(read.firstBadLine));
    catalog.BuildLookupTable();
    return true;
}

// Draws a bar on standard error once the work has lasted a second; erases it at the end.
class ProgressBar {
public:
    explicit ProgressBar(int64_t total) : total(total), start(Clock::now()) {}
    void Show(int64_t done) {
        if (Clock::now() - start < std::chrono::seconds(1)) return;
        constexpr int width = 40;
        const int filled = static_cast<int>(width * done / std::max<int64_t>(total, 1));
        std::fprintf(stderr, "\r[%s%s] %3d%%  %lld of %lld games",
                     std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(width - filled), ' ').c_str(),
                     static_cast<int>(100 * done / std::max<int64_t>(total, 1)),
                     static_cast<long long>(done), static_cast<long long>(total));
        std::fflush(stderr);
        shown = true;
    }
    ~ProgressBar() {
        if (shown) std::fprintf(stderr, "\r\033[K");
    }

private:
    int64_t total;
    Clock::time_point start;
    bool shown = false;
};

TrainResult TrainWithProgress(const Catalog& catalog, const TrainPlan& plan, bool showProgress) {
    if (!showProgress) return Train(catalog, plan);
    std::atomic<int64_t> gamesDone{0};
    std::atomic<bool> finished{false};
    TrainResult result;
    std::thread worker([&] {
        result = Train(catalog, plan, &gamesDone);
        finished = true;
    });
    {
        ProgressBar bar(plan.games * plan.runs);
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!finished) bar.Show(gamesDone);
        }
    }
    worker.join();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed = ParseTrainOptions(std::vector<std::string>(argv + 1, argv + argc),
                                                   std::thread::hardware_concurrency());
    if (!parsed.options) {
        std::ostream& out = parsed.exitCode == 0 ? std::cout : std::cerr;
        out << parsed.text;
        if (!parsed.text.ends_with('\n')) out << '\n';
        return parsed.exitCode;
    }
    const TrainOptions& options = *parsed.options;

    std::ofstream csv;
    if (!options.csvPath.empty()) {
        csv.open(options.csvPath, std::ios::binary);
        if (!csv) {
            Error("cannot write " + options.csvPath + ": " + std::strerror(errno));
            return 2;
        }
    }
    Catalog catalog;
    if (!LoadCatalog(options.catalogPath, catalog)) return 2;
    TrainPlan plan = options.plan;
    std::optional<Machine> loaded;
    if (!options.loadPath.empty()) {
        MachineRead read = ReadMachineFile(options.loadPath, catalog);
        if (!read.machine) {
            Error(read.error);
            return 2;
        }
        loaded = std::move(read.machine);
        plan.beads = WithGivenBeads(loaded->Settings, options);
        plan.start = &*loaded;
    }
    plan.savePath = options.savePath;

    std::cout << StartLine(plan.seed, options.loadPath, options.beadOptions) << std::endl;
    const auto start = Clock::now();
    const TrainResult result =
        TrainWithProgress(catalog, plan, !options.quiet && isatty(STDERR_FILENO));
    const std::chrono::duration<double> seconds = Clock::now() - start;

    if (!options.quiet && !result.rows.empty()) {
        std::cout << ReportHeader() << '\n';
        for (const ReportRow& row : result.rows) std::cout << ReportLine(row) << '\n';
    }
    int status = 0;
    if (csv.is_open()) {
        WriteCsv(csv, result.rows);
        csv.close();
        if (!csv) {
            Error("cannot write " + options.csvPath);
            status = 1;
        }
    }
    for (const std::string& failure : result.failures) Error(failure);
    if (!result.failures.empty()) status = 1;
    std::cout << SummaryLine(result.totals, seconds.count()) << std::endl;
    return status;
}
