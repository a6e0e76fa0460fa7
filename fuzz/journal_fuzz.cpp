// The journal of a group edit, found beside a drawing when it is opened:
// rolled back, dropped or left. The drawing never changes length, changes
// only when the journal is rolled back, and a journal that was used or
// dropped is gone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/journal.h"
#include "fuzz_support.h"

using namespace tess;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EmptyScratchDir();
    std::string drawing(2048, '\0');
    for (size_t i = 0; i < drawing.size(); ++i) drawing[i] = char(i * 7 + 3);
    const std::string host = fuzz::PutFile("D.GVF", reinterpret_cast<const uint8_t*>(drawing.data()), drawing.size());
    fuzz::PutFile("D.GVJ", data, size);
    const DosFileSystem fs = MakeFileSystem(fuzz::ScratchDir());

    JournalOutcome out = JournalOutcome::None;
    const int err = RollBackJournal(fs, "C:\\D.GVF", out);
    const std::string after = fuzz::ReadHostFileBytes(host);
    TESS_FUZZ_CHECK(after.size() == drawing.size());
    if (out != JournalOutcome::RolledBack) TESS_FUZZ_CHECK(after == drawing);
    if (err == 0) TESS_FUZZ_CHECK(out != JournalOutcome::None);
    if (out != JournalOutcome::None) TESS_FUZZ_CHECK(!FileExists(fs, "C:\\D.GVJ"));
    return 0;
}
