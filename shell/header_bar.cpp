/*
 * Stops the build unless the header text fills exactly 80 columns.
 */
#include "shell/header_bar.h"

static_assert(quadrell::kHeaderBar.size() == 80);
