/*
 * Checks the port layer and the host memory figures. Port names are made canonical and mapped to
 * targets, either from NAME=target text or from the environment. PortStream then opens a port and
 * sends its bytes to a file, to a shell command when the target starts with '|', or to a default
 * file when the port is unmapped. Failures of files or commands show as error codes from Open,
 * Write or Close.
 */
#include "platform/ports.h"
#include "platform/machine.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace tess {
namespace {

namespace stdfs = std::filesystem;

TEST(Ports, NamesAndMappings) {
    struct Case {
        const char* name;
        const char* canonical;
    } cases[] = {{"lpt1", "LPT1"}, {"LPT3:", "LPT3"}, {"Com4", "COM4"}, {"prn", "LPT1"},
                 {"LPT4", ""},     {"COM0", ""},      {"lpt", ""},      {"", ""}};
    // PRN stands for LPT1 and a trailing colon is dropped; LPT4, COM0, a bare name and an empty
    // string give an empty result.
    for (const Case& c : cases) EXPECT_EQ(CanonicalPortName(c.name), c.canonical) << c.name;

    PortMap map;
    // The name is made canonical and the text after '=' is kept verbatim, pipe sign and options
    // included.
    EXPECT_TRUE(MapPort(map, "lpt2:=|lpr -o raw"));
    EXPECT_EQ(map.targets["LPT2"], "|lpr -o raw");
    // Refused for a port name out of range, an empty target, and text with no '='.
    EXPECT_FALSE(MapPort(map, "LPT9=/dev/null"));
    EXPECT_FALSE(MapPort(map, "COM1="));
    EXPECT_FALSE(MapPort(map, "COM1"));

    ::setenv("TESSARINE_COM2", "/dev/ttyS1", 1);
    // The variable is unset right after reading, since the map already holds the value and later
    // tests must not see it.
    MapPortsFromEnvironment(map);
    ::unsetenv("TESSARINE_COM2");
    EXPECT_EQ(map.targets["COM2"], "/dev/ttyS1");
}

TEST(Ports, BytesReachFilesAndCommands) {
    test::TempDir d;
    PortMap map;
    map.startDir = d.path;
    // A relative target is resolved against startDir.
    map.targets["COM1"] = "com1.txt";  // relative to the start directory
    map.targets["LPT2"] = "|cat > '" + d.path + "/piped'";
    std::string bytes("ESC\x1b@\0\xff", 7);

    PortStream p;
    // Opened twice, the unmapped port appends rather than truncates, so lpt1.out holds the bytes
    // twice, NUL and 0xFF unchanged.
    for (int i = 0; i < 2; ++i) {  // unmapped: appended to lpt1.out
        ASSERT_EQ(p.Open(map, "LPT1:"), 0);
        EXPECT_EQ(p.Write(bytes.data(), bytes.size()), 0);
        EXPECT_EQ(p.Close(), 0);
    }
    EXPECT_EQ(test::ReadHostFile(d.path + "/lpt1.out"), bytes + bytes);

    ASSERT_EQ(p.Open(map, "com1"), 0);
    EXPECT_EQ(p.Write("AB", 2), 0);
    EXPECT_EQ(p.Close(), 0);
    EXPECT_EQ(test::ReadHostFile(d.path + "/com1.txt"), "AB");

    ASSERT_EQ(p.Open(map, "lpt2"), 0);
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(p.Write(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(p.Close(), 0);
    EXPECT_FALSE(p.IsOpen());
    EXPECT_EQ(test::ReadHostFile(d.path + "/piped"), bytes);
}

TEST(Ports, FailuresShowAsDeviceErrors) {
    test::TempDir d;
    PortMap map;
    map.startDir = d.path;
    map.targets["LPT1"] = d.path + "/missing/dir/lpt1";
    // true exits without reading, so writes to it fail once its end of the pipe is closed; the
    // loop sends up to 2 MiB so that the failure shows before the loop ends.
    map.targets["LPT2"] = "|true";  // a printer that never takes anything
    map.targets["LPT3"] = "|cat >/dev/null; exit 3";

    PortStream p;
    // A target in a missing directory gives 57 at Open, and a name that is not a port gives 52.
    EXPECT_EQ(p.Open(map, "LPT1"), 57);
    EXPECT_EQ(p.Open(map, "PRINTER"), 52);
    EXPECT_FALSE(p.IsOpen());

    ASSERT_EQ(p.Open(map, "LPT2"), 0);
    std::vector<char> block(64 * 1024, 'x');
    int err = 0;
    for (int i = 0; i < 32 && err == 0; ++i) err = p.Write(block.data(), block.size());
    EXPECT_EQ(err, 57);
    // After a failed write, Close also reports 57.
    EXPECT_EQ(p.Close(), 57);

    ASSERT_EQ(p.Open(map, "LPT3"), 0);
    EXPECT_EQ(p.Write("x", 1), 0);
    // The command reads everything but exits non-zero, which only Close can see.
    EXPECT_EQ(p.Close(), 57) << "the command failed";
}

// For a given figure of 0, 32 and 1024 MB the budget is exactly that figure, whatever is
// available. With no figure the budget is a quarter of what is available, at least 32 MB: 100 MB
// gives 32 MB, 132 MB gives 33 MB, and 8 GiB + 3 bytes gives 2 GiB. An unknown amount (-1) or zero
// also gives 32 MB.
TEST(HostMemory, ListMemoryIsTheGivenFigureOrAQuarterOfWhatIsAvailable) {
    constexpr int64_t MB = int64_t{1} << 20;
    struct Case {
        std::optional<int64_t> givenMb;
        int64_t available;
        int64_t budget;
    };
    for (const Case& c : {
             // Given: taken exactly, whatever the machine has.
             Case{0, 64 * 1024 * MB, 0},
             Case{32, 64 * 1024 * MB, 32 * MB},
             Case{1024, 0, 1024 * MB},
             // Not given: a quarter of what is available, at least 32 MB.
             Case{std::nullopt, -1, 32 * MB},
             Case{std::nullopt, 0, 32 * MB},
             Case{std::nullopt, 100 * MB, 32 * MB},
             Case{std::nullopt, 132 * MB, 33 * MB},
             Case{std::nullopt, 8 * 1024 * MB + 3, 2 * 1024 * MB},
         })
        EXPECT_EQ(ListMemoryBudget(c.givenMb, c.available), c.budget)
            << (c.givenMb ? *c.givenMb : -1) << " MB given, " << c.available << " available";
}

TEST(HostMemory, ReportsWhatTheHostHas) {
    MemoryInfo m = QueryMemory();
    EXPECT_GT(m.freeMemory, 0);
    EXPECT_GT(m.freeStack, 0);
    // Expanded memory is reported as zero.
    EXPECT_EQ(m.freeExpanded, 0);
}

}  // namespace
}  // namespace tess
