/*
 * Checks that BinFile writes integers and floats low byte first, pads or cuts fixed-width text,
 * and reads the same values back. It also checks that errors go to a field that keeps the first
 * failure until ClearError is called.
 */
#include "database/binfile.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tess {
namespace {

namespace stdfs = std::filesystem;

TEST(BinFile, ValuesAreLittleEndianAndRoundTrip) {
    test::TempDir d;
    DosFileSystem fs = MakeFileSystem(d.path);
    BinFile f;
    ASSERT_EQ(f.Open(fs, "VALUES.BIN", OpenMode::ReadWrite), 0);
    f.WriteI16(0x1234);
    f.WriteI16(-2);
    f.WriteI32(-123456789);
    f.WriteF32(1.5f);
    f.WriteF64(-0.1);
    f.WriteFixed("No name", 9);
    f.WriteFixed("Truncated", 4);
    f.WriteBytes(std::string("\0\xff", 2));
    EXPECT_EQ(f.error, 0);
    // Positions start at 1, so after 35 bytes of writes Pos is 36; WriteFixed pads "No name" to 9
    // bytes and cuts "Truncated" to 4.
    EXPECT_EQ(f.Pos(), 1 + 2 + 2 + 4 + 4 + 8 + 9 + 4 + 2);
    ASSERT_EQ(f.Flush(), 0);

    std::string bytes = test::ReadHostFile(d.path + "/VALUES.BIN");
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x34\x12\xfe\xff\xeb\x32\xa4\xf8", 8));
    EXPECT_EQ(bytes.substr(8, 4), std::string("\x00\x00\xc0\x3f", 4));
    EXPECT_EQ(bytes.substr(12, 8), std::string("\x9a\x99\x99\x99\x99\x99\xb9\xbf", 8));
    EXPECT_EQ(bytes.substr(20, 13), "No name  Trun");

    f.Seek(1);
    EXPECT_EQ(f.ReadI16(), 0x1234);
    EXPECT_EQ(f.ReadI16(), -2);
    EXPECT_EQ(f.ReadI32(), -123456789);
    EXPECT_EQ(f.ReadF32(), 1.5f);
    EXPECT_EQ(f.ReadF64(), -0.1);
    EXPECT_EQ(f.ReadBytes(13), "No name  Trun");
    EXPECT_EQ(f.ReadBytes(2), std::string("\0\xff", 2));
    EXPECT_EQ(f.error, 0);
    EXPECT_EQ(f.Close(), 0);
}

TEST(BinFile, ReadsPastTheEndGiveZerosAndKeepTheFirstError) {
    test::TempDir d;
    DosFileSystem fs = MakeFileSystem(d.path);
    BinFile f;
    ASSERT_EQ(f.Open(fs, "SHORT.BIN", OpenMode::Write), 0);
    f.WriteI16(7);
    f.WriteI16(9);
    f.WriteI16(11);
    ASSERT_EQ(f.Close(), 0);

    // The lower-case name opens the file written as SHORT.BIN, so names are matched without regard
    // to case.
    ASSERT_EQ(f.Open(fs, "short.bin", OpenMode::Read), 0);
    f.Seek(5);
    // The six bytes occupy positions 1 to 6; a four-byte read at 5 finds only two of them, yields
    // 0 and sets error 62.
    EXPECT_EQ(f.ReadI32(), 0) << "half a value is not delivered";
    EXPECT_EQ(f.error, 62);
    f.Seek(1);
    EXPECT_EQ(f.ReadI16(), 7) << "the file is still readable";
    f.WriteI16(1);
    EXPECT_EQ(f.error, 62) << "the first error is kept";
    f.ClearError();
    f.Seek(0);
    EXPECT_EQ(f.ReadF64(), 0.0);
    EXPECT_EQ(f.error, 62);
    f.ClearError();
    f.Seek(3);
    f.WriteI16(1);
    EXPECT_EQ(f.error, 54) << "opened for reading";

    // A reader going value by value until the end always stops.
    f.ClearError();
    f.Seek(1);
    int values = 0;
    // The loop ends only because a failed read still moves Pos past Length: the read at 1 reaches
    // 5, and the read at 5 fails and is counted as the second.
    while (f.Pos() <= f.Length()) {
        f.ReadF32();
        ++values;
    }
    EXPECT_EQ(values, 2);
    EXPECT_EQ(f.error, 62);
}

}  // namespace
}  // namespace tess
