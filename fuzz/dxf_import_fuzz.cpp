// The DXF import: any input ends with a drawing that reads cleanly to its
// 0 word, or with a one-line reason and no drawing or layer file left.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/database_context.h"
#include "database/drawing_file.h"
#include "fuzz_support.h"
#include "importing/import.h"
#include "platform/headless/headless_host.h"

using namespace tess;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EmptyScratchDir();
    const std::string input = fuzz::PutFile("in.dxf", data, size);
    const std::string dir = fuzz::ScratchDir();
    ImportJob job{input, dir + "/OUT.gvf", "", ""};
    std::string message, leftOut;
    const int code = ImportDxfFile(job, message, leftOut);
    TESS_FUZZ_CHECK(code == 0 || code == 1);
    if (code == 1) {
        TESS_FUZZ_CHECK(!message.empty() && message.find('\n') == std::string::npos);
        TESS_FUZZ_CHECK(fuzz::ReadHostFileBytes(dir + "/OUT.gvf").empty());
        TESS_FUZZ_CHECK(fuzz::ReadHostFileBytes(dir + "/OUT.lyr").empty());
        return 0;
    }
    HeadlessHost quiet({});
    Machine m{quiet, Screen{}, MakeFileSystem(dir), {}};
    DatabaseContext p(m);
    std::vector<std::string> layers;
    TESS_FUZZ_CHECK(OpenDrawingForReading(p, dir + "/OUT.gvf", layers) == 0);
    TESS_FUZZ_CHECK(!layers.empty() && layers.size() <= 256);
    CloseDrawingFile(p);
    return 0;
}
