// The script vocabulary reaches the item it names from wherever the menus
// were left, and refuses names the menus do not have.
#include "support/session_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/side_menu.h"
#include "platform/host.h"
#include "shell/menus.h"
#include "shell/shell.h"
#include "support/test_support.h"

namespace tess {
namespace {

// One script walks, for every ordered pair of pull-downs and every item of the target, from the
// present pull-down to that item; the cases then replay it through PullDown, each from the worst
// starting highlight.
TEST(SessionScript, PullDownItemsAreReachedFromAnyPullDown) {
    struct Case {
        int present, menu, item;  // 1-based
    };
    std::vector<Case> cases;
    std::string script;
    const auto menus = PullDownMenus();
    for (size_t present = 0; present < menus.size(); ++present)
        for (size_t menu = 0; menu < menus.size(); ++menu)
            for (size_t item = 0; item < menus[menu].Items.size(); ++item) {
                // Stored 1-based because MenuIndex and Selected are compared against them, while
                // the menu tables are 0-based.
                cases.push_back({int(present) + 1, int(menu) + 1, int(item) + 1});
                script += test::PullDownItem(menus[present].Title, menus[menu].Title, menus[menu].Items[item].Name);
            }
    test::ProgramRig r(script);
    DrawMenuBar(r.p);
    for (const Case& c : cases) {
        // Every pull-down left with its last item highlighted.
        r.p.shell.MenuIndex = c.present;
        // Selected set to ItemCount puts every highlight on its last item, the farthest from the
        // top the script's Up keys first climb to.
        for (BoxRecord& b : r.p.shell.Boxes) b.Selected = b.ItemCount;
        // PullDown is repeated until it answers true; the checks then read the menu index and
        // highlight that run left.
        while (!PullDown(r.p)) {
        }
        EXPECT_EQ(r.p.shell.MenuIndex, c.menu) << c.present << " " << c.menu << " " << c.item;
        EXPECT_EQ(r.p.shell.Boxes[c.menu - 1].Selected, c.item) << c.present << " " << c.menu << " " << c.item;
    }
}

TEST(SessionScript, SideMenuItemsAreReachedFromAnyHighlight) {
    for (int row = 1; row <= kSideMenuRows; ++row)
        for (int column : {kSideLeftColumn, kSideRightColumn}) {
            const SideHeading& h = SideHeadingAt(row, column);
            const size_t n = h.Items.size();
            // The first and the last item of each sub-menu.
            for (size_t item : {size_t{0}, n - 1}) {
                if (n == 0) continue;
                SCOPED_TRACE(std::string(h.Name) + " " + h.Items[item].Name);
                // All but the last Enter: the item is highlighted, not run.
                std::string script = test::SideMenuItem(h.Name, h.Items[item].Name);
                script.resize(script.size() - std::string("key Enter\n").size());
                test::ProgramRig r(script);
                r.p.drawing.DrawingOpen = true;
                // The highlight left on a heading far away, every sub-menu on
                // its last item.
                r.p.side.Row = row <= kSideMenuRows / 2 ? kSideMenuRows : 1;
                r.p.side.Column = column == kSideLeftColumn ? kSideRightColumn : kSideLeftColumn;
                for (int k = 0; k < kSideHeadingCount; ++k) {
                    // Heading k sits at row k / 2 + 1 and column kSideLeftColumn + k % 2; k = 5
                    // gives row 3 and column kSideLeftColumn + 1.
                    const size_t count = SideHeadingAt(k / 2 + 1, k % 2 + kSideLeftColumn).Items.size();
                    // The row of the sub-menu's last listed item, with twelve items at most, so a
                    // sub-menu of 15 items starts on kSubMenuFirstRow + 11.
                    r.p.side.ItemRow[k] = kSubMenuFirstRow + static_cast<int>(std::min<size_t>(count, 12)) - 1;
                }
                // The script runs out before any further key, so the editor ends by throwing
                // ScriptExhausted and the side-menu state is inspected afterwards.
                EXPECT_THROW(RunDrawingEditor(r.p), ScriptExhausted);
                EXPECT_EQ(r.p.side.Row, row);
                EXPECT_EQ(r.p.side.Column, column);
                EXPECT_TRUE(r.p.side.Run);
                EXPECT_EQ(CurrentSideItem(r.p), static_cast<int>(item) + 1);
            }
        }
}

TEST(SessionScript, NamesTheMenusDoNotHaveThrow) {
    EXPECT_THROW(test::PullDownItem("File", "Edit", "Load"), std::invalid_argument);
    EXPECT_THROW(test::PullDownItem("File", "Draw", "Load"), std::invalid_argument);
    EXPECT_THROW(test::PullDownItem("Fil", "File", "Load"), std::invalid_argument);
    EXPECT_THROW(test::SideHeading("Lines"), std::invalid_argument);
    EXPECT_THROW(test::SideMenuItem("Line", "Circle"), std::invalid_argument);
    EXPECT_THROW(test::SubMenuItem("Exit", "Line"), std::invalid_argument);
}

}  // namespace
}  // namespace tess
