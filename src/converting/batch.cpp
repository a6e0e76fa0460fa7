/*
 * Plans and runs a batch of file conversions. PlanBatch pairs each input with an output path in
 * one directory and refuses an input whose output is already taken, and BatchWorkers settles how
 * many workers run. RunBatch hands files out through a shared atomic index to that many workers,
 * the calling thread being one of them; each worker makes one scratch directory, converts files
 * until the index passes the end, then removes it. The counts, the current file and every event
 * callback sit under one mutex, so callbacks never run at once. ImportConversion and
 * ExportConversion wrap the import and export routines as Conversion functions.
 */
#include "converting/batch.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "importing/import.h"
#include "platform/files.h"
#include "platform/headless/headless_host.h"
#include "platform/machine.h"

namespace tess {

namespace {

// The part after the last '/', or the whole path when it has none: "a/b.dxf" gives "b.dxf".
std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return path.substr(slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

std::vector<BatchFile> PlanBatch(const std::vector<std::string>& inputs, const std::string& dir,
                                 const std::string& extension, std::vector<std::string>& refused) {
    std::vector<BatchFile> files;
    std::map<std::string, std::string> owner;  // output -> the input that has it
    for (const std::string& input : inputs) {
        std::string stem = NameOf(input);
        const size_t dot = stem.find_last_of('.');
        // Only the last extension is dropped and a leading dot is kept: "v.2.dxf" gives "v.2",
        // ".profile" stays ".profile".
        if (dot != std::string::npos && dot > 0) stem.resize(dot);
        // An empty dir means the current directory, and '/' is added only when missing, so "out"
        // and "out/" give the same paths.
        std::string output = dir.empty() ? "." : dir;
        if (output.back() != '/') output += '/';
        output += stem + extension;
        // Outputs are compared as exact strings; the first input keeps an output, and a later one
        // with the same stem (b/plan.dwg after a/plan.dxf) is refused and not planned.
        const auto [it, fresh] = owner.emplace(output, input);
        if (!fresh) {
            refused.push_back(input + ": its output " + output + " is already that of " + it->second);
            continue;
        }
        files.push_back({input, output});
    }
    return files;
}

std::string ProgressLine(const BatchProgress& p) {
    // The done count is padded to the digits of the total: with 120 files, 3 shows as "[  3/120]
    // ".
    const int width = static_cast<int>(std::to_string(p.total).size());
    char count[48];
    std::snprintf(count, sizeof count, "[%*d/%d] ", width, p.done, p.total);
    std::string line = count + NameOf(p.current);
    // Shown only once an estimate exists and is finite: 3725 seconds gives "1:02:05 left", 42
    // gives "0:42 left".
    if (p.secondsLeft >= 0 && std::isfinite(p.secondsLeft)) {
        const long s = std::lround(p.secondsLeft);
        char left[48];
        if (s >= 3600) std::snprintf(left, sizeof left, "  %ld:%02ld:%02ld left", s / 3600, s / 60 % 60, s % 60);
        else std::snprintf(left, sizeof left, "  %ld:%02ld left", s / 60, s % 60);
        line += left;
    }
    return line;
}

int BatchWorkers(int asked, size_t files) {
    // Zero or a negative count asks for one per core; hardware_concurrency may answer 0, which the
    // clamp below turns into 1.
    size_t n = asked > 0 ? static_cast<size_t>(asked) : std::thread::hardware_concurrency();
    // At least one worker even for no files, and no more than the files: asking 8 for 3 files
    // gives 3.
    n = std::min(std::max<size_t>(n, 1), std::max<size_t>(files, 1));
    return static_cast<int>(n);
}

int RunBatch(const std::vector<BatchFile>& files, int workers, const Conversion& convert,
             const BatchEvents& events) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // Each worker takes an index with next++, so every file goes to exactly one worker.
    std::atomic<size_t> next{0};
    std::mutex lock;  // over the events and the counts below
    int done = 0, failed = 0;
    std::string current;  // the file started last
    // Called only with the lock held, since it reads done and current.
    auto showProgress = [&]() {
        if (!events.progress) return;
        BatchProgress p{done, static_cast<int>(files.size()), current, -1};
        if (done > 0) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            // Average time per finished file times the files left: 30 s for 3 of 120 files gives
            // 10 x 117 = 1170 s.
            p.secondsLeft = elapsed / done * static_cast<double>(files.size() - static_cast<size_t>(done));
        }
        events.progress(p);
    };
    auto work = [&]() {
        // One scratch directory per worker, shared by every file it converts.
        const std::string workDir = MakeTemporaryDirectory();
        for (size_t k = next++; k < files.size(); k = next++) {
            const BatchFile& f = files[k];
            {
                std::lock_guard<std::mutex> hold(lock);
                current = f.input;
                showProgress();
            }
            std::string message, note;
            // Starts as a failure, so a file whose conversion throws is counted as failed with the
            // exception's text.
            int code = 1;
            try {
                code = convert(f.input, f.output, workDir, message, note);
            } catch (const std::exception& e) {
                message = f.input + ": " + e.what();
            }
            std::lock_guard<std::mutex> hold(lock);
            ++done;
            if (code != 0) {
                ++failed;
                // A failure with no message still gets a line naming the input.
                if (events.failure) events.failure(message.empty() ? f.input + ": failed" : message);
            } else if (!note.empty() && events.note) {
                events.note(note);
            }
            showProgress();
        }
        RemoveTemporaryDirectory(workDir);
    };
    std::vector<std::thread> pool;
    // workers - 1 threads are started and the calling thread works as the last one, so one worker
    // starts no thread.
    for (int k = 1; k < workers; ++k) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Every thread has joined, so failed is read without the lock.
    return failed;
}

Conversion ImportConversion(const std::string& units) {
    return [units](const std::string& input, const std::string& output, const std::string&, std::string& message,
                   std::string& note) {
        std::string leftOut;
        // What the import left out comes back in leftOut and becomes a note only on success.
        const int code = ImportDxfFile({input, output, units, ""}, message, leftOut);
        if (code == 0 && !leftOut.empty()) note = input + ": left out " + leftOut;
        return code;
    };
}

Conversion ExportConversion(const ExportOptions& options, int64_t listMemory) {
    return [options, listMemory](const std::string& input, const std::string& output, const std::string& workDir,
                                 std::string& message, std::string&) {
        // The drawing and the picture are host paths; drive C: only holds
        // the display list's page files, apart from the other workers'.
        HeadlessHost quiet({});
        // Each file gets a host and machine of its own, whose file system is rooted in the
        // worker's scratch directory, or the current directory when that name is empty.
        Machine machine{quiet, Screen{}, MakeFileSystem(workDir.empty() ? "." : workDir), {}, listMemory};
        try {
            return ExportDrawingFile(machine, {input, output, options}, message);
        } catch (const ScriptExhausted&) {
            message = input + ": the run stopped on a question that needs an answer";
            return 1;
        }
    };
}

}  // namespace tess
