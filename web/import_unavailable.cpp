// The web page has no command line, and the DXF library of the desktop
// build has no WebAssembly build: drawings come into the page as files
// uploaded into drive C:, so the import answers that it is not here.
#include "importing/import.h"

namespace tess {

int UnitsModeOfName(const std::string&) { return -1; }

int ImportDxfFile(const ImportJob& job, std::string& message, std::string& leftOut) {
    leftOut.clear();
    message = "the DXF import is not part of the web page: " + job.Input;
    return 1;
}

}  // namespace tess
