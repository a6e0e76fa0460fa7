// Helpers shared by the tests.
#pragma once

#include <string>

namespace tess::test {

// A fresh empty directory for one test, under the build's test-output
// folder, named after the running test. Kept after the test so its files
// can be looked at.
std::string FreshDir();
// Reads a whole host file ("" when missing).
std::string ReadHostFile(const std::string& path);
void WriteHostFile(const std::string& path, const std::string& bytes);

}  // namespace tess::test
