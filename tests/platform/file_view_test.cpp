// Bytes seen in place in a file's read cache always agree with what was
// written, pending writes included, and are refused rather than invented.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/files.h"
#include "support/test_support.h"

namespace tess {
namespace {

TEST(HostFileView, AgreesWithAModelWhileWritesArePending) {
    test::TempDir d;
    HostFile f;
    ASSERT_EQ(f.OpenHost(d.path + "/v.bin", OpenMode::ReadWrite), 0);
    const size_t K = HostFile::kCacheSize;
    const size_t sizes[] = {1, 2, 30, 1000, K - 1, K};
    std::mt19937 rng(3);
    std::vector<uint8_t> model;
    size_t lastWrite = 0;
    int seen = 0;
    for (int step = 0; step < 3000; ++step) {
        const int op = static_cast<int>(rng() % 8);
        const size_t n = sizes[rng() % std::size(sizes)];
        if (op < 3) {  // appended, rewritten after the last write, or anywhere
            const size_t off = op == 0 ? model.size() : op == 1 ? lastWrite : rng() % (model.size() + 1);
            std::vector<uint8_t> data(n % 97 + 1);
            for (auto& b : data) b = static_cast<uint8_t>(rng());
            ASSERT_EQ(f.Write(static_cast<int64_t>(off) + 1, data.data(), data.size()), 0);
            lastWrite = off + data.size();
            if (model.size() < lastWrite) model.resize(lastWrite, 0);
            std::copy(data.begin(), data.end(), model.begin() + static_cast<std::ptrdiff_t>(off));
        } else if (op == 3) {
            ASSERT_EQ(f.Flush(), 0);
        } else {  // seen in place, near the last write or anywhere, possibly past the end
            const size_t off = op < 6 ? lastWrite - std::min(lastWrite, static_cast<size_t>(rng() % 200))
                                      : rng() % (model.size() + 10);
            const uint8_t* v = f.View(static_cast<int64_t>(off) + 1, n);
            if (off + n > model.size()) {
                ASSERT_EQ(v, nullptr) << "step " << step;
                continue;
            }
            ASSERT_NE(v, nullptr) << "step " << step;
            ASSERT_TRUE(std::equal(v, v + n, model.begin() + static_cast<std::ptrdiff_t>(off))) << "step " << step;
            ++seen;
        }
    }
    EXPECT_GT(seen, 500);
    // More than the cache holds, and positions before the file, are never seen in place.
    std::vector<uint8_t> big(K + 1, 7);
    ASSERT_EQ(f.Write(1, big.data(), big.size()), 0);
    EXPECT_EQ(f.View(1, K + 1), nullptr);
    EXPECT_EQ(f.View(0, 1), nullptr);
    HostFile closed;
    EXPECT_EQ(closed.View(1, 1), nullptr);
}

}  // namespace
}  // namespace tess
