#pragma once
// The twelve character pictures. Each item loads its picture file from the
// application's resources folder on first use and keeps it for the rest of
// the run; a missing folder or a file that is no readable picture gives no
// picture (an empty reference), and the next call tries again. Each item
// stands alone: what one file holds never decides whether another shows.
// A picture is kept at most picturefile::kMaxPictureSide pixels a side (4 MiB
// of pixels), so the twelve keep at most 48 MiB together, whatever the files.
#include "platform/Picture.h"

#include <span>
#include <string_view>

namespace window::pictures {

platform::PictureRef isyuto();
platform::PictureRef girudesu();
platform::PictureRef garahad();
platform::PictureRef kurea();
platform::PictureRef zarumek();
platform::PictureRef rudora();
platform::PictureRef adon();
platform::PictureRef boinsan();
platform::PictureRef kisaku();
platform::PictureRef ririsu();
platform::PictureRef kihatiroo();
platform::PictureRef saki();

using PictureItem = platform::PictureRef (*)();

// The item of that name ("isyuto"), or nullptr when there is none.
PictureItem pictureItemNamed(std::string_view name);

// The twelve item names, in the order the window shows their pictures.
std::span<const std::string_view> pictureItemNames();

// Tests only: forget every cached picture, as at process start.
void resetPictureItemsForTesting();

} // namespace window::pictures
