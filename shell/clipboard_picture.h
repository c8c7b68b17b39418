// "Bild kopieren" and the automatic copy: the shown screen's vector forms, drawn again from its
// answer file as the clipboard asks for them, beside the bitmap the window shows.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/platform/platform.h"
#include "shell/save_picture.h"

namespace shell {

// The form's bytes: an enhanced metafile, or the SVG document the save writes; empty when the
// answer file gives no picture.
std::vector<std::uint8_t> vectorFormBytes(platform::VectorForm form, const ShownScreen& shown);

// Puts the picture and a vector form of it on the clipboard; false when the clipboard is busy.
bool copyToClipboard(const ShownScreen& shown);

}  // namespace shell
