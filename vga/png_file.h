// A picture as a PNG file: 8-bit RGB, its image data in stored (not
// compressed) deflate blocks, so that no compression library is needed.
#pragma once

#include <string>

#include "vga/screen_picture.h"

namespace quadrell {

// The bytes of the PNG file.
std::string EncodePng(const Picture& picture);
// Writes the PNG file; false when it could not be written whole.
bool WritePng(const std::string& path, const Picture& picture);

}  // namespace quadrell
