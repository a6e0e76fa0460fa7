// RotateXYZ takes the whole turns out of typed angles of any size exactly.
#include <gtest/gtest.h>

#include <string>

#include "display/projection.h"
#include "shell/program.h"
#include "support/test_support.h"
#include "view/view_commands.h"

namespace tess {
namespace {

TEST(RotateXYZ, LargeAnglesAreReducedExactly) {
    struct Case {
        const char* typed;  // the X rotation; the Y prompt is then cancelled
        float stored;
    };
    const Case cases[] = {
        {"3E9", 120},
        {"3000000000", 120},
        {"-3E9", -120},
        {"1E10", 280},
        {"2147483648", 128},   // 2^31: one beyond the 32-bit range
        {"719.5", -0.5f},      // halves round to even before the division
        {"1E39\nkey Enter\nkey Enter\ntype 45", 45},  // beyond the single range: refused, asked again
        {"1E400\nkey Enter\nkey Enter\ntype -450", -90},
    };
    for (const Case& c : cases) {
        test::ProgramRig r(std::string("type ") + c.typed + "\nkey Enter\nkey Esc\n");
        r.PrepareRegenProbe();
        RotateXYZItem(r.p);
        const WindowRecord& w = r.Win();
        EXPECT_EQ(w.AngleX, c.stored) << c.typed;
        EXPECT_EQ(w.SinX, ViewSine(c.stored)) << c.typed;
        EXPECT_EQ(w.CosX, ViewCosine(c.stored)) << c.typed;
    }
}

}  // namespace
}  // namespace tess
