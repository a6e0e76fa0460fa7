// Whole-screen checks against expected images kept in tests/data.
//
// The expected image of a check NAME is tests/data/NAME.png: the screen as it
// shows through its palette, 640 pixels wide and as high as the screen mode.
// When the screen differs, the check writes what it shows to the build's
// test-output folder as NAME.actual.png, says where, and fails.
//
// To make or renew expected images, run the tests with TESS_UPDATE_IMAGES=1
// in the environment: each check then writes the screen as its expected
// image (tests/data/NAME.png) and passes. Look at every image
// written that way before keeping it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"

namespace tess::test {

::testing::AssertionResult ScreenMatchesImage(const Screen& s, const std::string& name);

}  // namespace tess::test
