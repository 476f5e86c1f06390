// Pictures compared dot for dot. A failing comparison writes both pictures
// and their difference (differing dots in white on black) as PNG files, and
// names them in the failure message.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "vga/screen_picture.h"

namespace quadrell::test {

// The folder beside the test's output where the pictures go.
std::string PictureFolder();

::testing::AssertionResult SamePicture(const std::string& name, const Picture& expected,
                                       const Picture& actual);

}  // namespace quadrell::test
