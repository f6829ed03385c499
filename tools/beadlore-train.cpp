// beadlore-train: trains matchbox machines without a window and prints how they learn.
#include <pthread.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "CatalogFile.h"
#include "MachineFile.h"
#include "SaveGuard.h"
#include "TrainOptions.h"
#include "TrainReport.h"
#include "Trainer.h"
#include "WholeFile.h"

namespace {

using Clock = std::chrono::steady_clock;

void Error(const std::string& text) {
    std::cerr << "beadlore-train: " << text << '\n';
}

// Reads --catalog FILE, or generates the catalog; false after the error line. A file that
// lacks positions the machine can meet is a warning: the generated catalog is played.
bool ReadOrGenerateCatalog(const std::string& path, Catalog& catalog) {
    if (path.empty()) {
        catalog = GenerateCatalog();
        return true;
    }
    const CatalogCheck check = CheckCatalogFile(path, catalog);
    switch (check.state) {
    case CatalogState::Missing:
    case CatalogState::Unreadable:
    case CatalogState::NoPositions:
        Error(OneLine(check.finding));
        return false;
    case CatalogState::LacksPositions:
        Error("warning: " + OneLine(check.finding) +
              " The positions are generated for this run instead.");
        catalog = GenerateCatalog();
        return true;
    case CatalogState::BadLines:
        Error("warning: " + check.finding);
        break;
    case CatalogState::Fine:
        break;
    }
    catalog.BuildLookupTable();
    return true;
}

// Writes to standard output, flushed when asked. A failed write (a full disk, say) gives one
// error line with the system's reason; later calls then write nothing and return false.
bool Out(const std::string& text, bool flush = false) {
    if (!std::cout) return false;
    errno = 0;
    std::cout << text;
    if (flush) std::cout.flush();
    if (std::cout) return true;
    Error(std::string("cannot write standard output: ") +
          (errno != 0 ? std::strerror(errno) : "write error"));
    return false;
}

// The CSV replaces the old file in one step, which a stop does not cut short. A device or a
// pipe (/dev/stdout, a FIFO) has no old file to keep: the rows are written into it.
std::string WriteCsvFile(const std::string& path, const std::vector<ReportRow>& rows,
                         SaveGuard& guard) {
    std::ostringstream text;
    WriteCsv(text, rows);
    if (IsWrittenInto(path)) {
        // Appended: /dev/stdout sent to a file must not cut what was printed before.
        std::ofstream out(path, std::ios::binary | std::ios::app);
        errno = 0;
        out << text.str() << std::flush;
        if (out) return {};
        return "Cannot write \"" + path +
               "\": " + (errno != 0 ? std::strerror(errno) : "write error");
    }
    return guard.Write([&] { return WriteFileAtomically(path, text.str()); });
}

// Ends the program by signal, as it would have ended without the watcher.
[[noreturn]] void EndBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal);
}

// While machine files are saved, SIGINT and SIGTERM are held back in every thread (those
// made later take this one's mask) and taken by one watcher thread: it waits for the writes
// under way, says which runs' machine files are written, and ends the program by the
// signal, as the shell expects. A signal that the program was started with ignored stays
// ignored. Returns why the watcher could not start; the signals then act at once, as by
// default.
std::string WatchForStop(const std::shared_ptr<SaveGuard>& guard, uint64_t seed) {
    sigset_t stop;
    sigemptyset(&stop);
    bool any = false;
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
        sigaddset(&stop, signal);
        any = true;
    }
    if (!any) return {};
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    try {
        // It keeps the guard: a signal may come while main returns.
        std::thread([guard, seed, stop] {
            int signal = 0;
            sigwait(&stop, &signal);
            // After the work is done, the program ends as it would have.
            const auto written = guard->Stop();
            if (!written) return;
            const std::string line =
                StoppedLine(signal == SIGINT ? "SIGINT" : "SIGTERM", *written, seed);
            // Over the progress bar and the terminal's "^C".
            std::cerr << (isatty(STDERR_FILENO) ? "\r\033[K" : "") << "beadlore-train: " << line
                      << '\n';
            EndBySignal(signal);
        }).detach();
    } catch (const std::system_error& e) {
        pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
        return e.code().message();
    }
    return {};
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
    std::thread worker;
    try {
        worker = std::thread([&] {
            result = Train(catalog, plan, &gamesDone);
            finished = true;
        });
    } catch (const std::system_error&) {
        return Train(catalog, plan); // no thread for the work: train here, without the bar
    }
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

// Reads the catalog and a --load machine, trains and reports; gives the exit status.
// unwatched: why no thread watches for a stop (empty when one does, or none is needed).
int TrainAndReport(const TrainOptions& options, TrainPlan plan, SaveGuard& guard,
                   const std::string& unwatched) {
    Catalog catalog;
    if (!ReadOrGenerateCatalog(options.catalogPath, catalog)) return 2;
    // The second machine's catalog is made once for all runs, like the first, before the
    // clock starts: the seconds reported are those of the games.
    SecondMachineCatalog();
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

    if (!Out(StartLine(plan.seed, options.loadPath, options.beadOptions) + "\n", true)) return 1;
    const auto start = Clock::now();
    const TrainResult result = TrainWithProgress(
        catalog, plan, !options.quiet && isatty(STDERR_FILENO) && unwatched.empty());
    const std::chrono::duration<double> seconds = Clock::now() - start;

    const std::string threadError = unwatched.empty() ? result.threadError : unwatched;
    if (!threadError.empty() && result.jobsStarted < options.plan.jobs)
        Error("warning: started " + std::to_string(result.jobsStarted) + " of " +
              std::to_string(options.plan.jobs) + " jobs (" + threadError +
              "); they played all the runs");
    if (!options.quiet && !result.rows.empty()) {
        Out(ReportHeader() + '\n');
        for (const ReportRow& row : result.rows)
            if (!Out(ReportLine(row) + '\n')) break;
    }
    for (const std::string& failure : result.failures) Error(failure);
    Out(SummaryLine(result.totals, seconds.count()) + '\n', true);
    const bool ok = result.failures.empty() && std::cout;
    if (!options.csvPath.empty()) {
        if (!ok) {
            Error("\"" + options.csvPath + "\" is left as it was, since the run failed");
            return 1;
        }
        if (const std::string error = WriteCsvFile(options.csvPath, result.rows, guard);
            !error.empty()) {
            Error(error);
            return 1;
        }
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed = ParseTrainOptions(std::vector<std::string>(argv + 1, argv + argc),
                                                   std::thread::hardware_concurrency());
    if (!parsed.options) {
        std::string text = parsed.text;
        if (!text.ends_with('\n')) text += '\n';
        if (parsed.exitCode == 0) return Out(text, true) ? 0 : 1; // --help
        std::cerr << text;
        return parsed.exitCode;
    }
    const TrainOptions& options = *parsed.options;
    if (const std::string refusal = OutputRefusal(options); !refusal.empty()) {
        Error(refusal);
        return 2;
    }
    TrainPlan plan = options.plan;
    const auto guard = std::make_shared<SaveGuard>(plan.runs);
    plan.saves = guard.get();
    // Without a watcher a write holds the signals back in its own thread only: all the work
    // stays on this one, where they end the program between writes.
    const std::string unwatched = options.savePath.empty() ? "" : WatchForStop(guard, plan.seed);
    if (!unwatched.empty()) plan.jobs = 1;

    const int status = TrainAndReport(options, plan, *guard, unwatched);
    // A stop that came first ends the program by its signal, once it has said what is saved.
    if (!guard->Finish())
        for (;;) pause();
    return status;
}
