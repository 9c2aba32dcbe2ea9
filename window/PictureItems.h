#pragma once
// The twelve character pictures. Each item loads its JPEG from the
// application's resources folder on first use and keeps it for the rest of
// the run; a missing folder or a file that is no readable picture gives no
// picture (an empty reference), and the next call tries again.
#include "platform/Picture.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace window::pictures {

// The memory that the decoded pictures kept for the run may take together
// (64 MiB, as much as the largest single picture allowed). The shipped
// portraits take 57 to 111 KB each; twelve pictures of 1280 x 960, ten times
// the wells' side, still fit. A picture that would take the kept pictures
// past it is not loaded, and none of its pixels decoded: its item gives no
// picture, as for a file that is no readable picture. So the pictures asked
// for first are shown, that one's well stays empty, and the next call tries
// again.
constexpr std::int64_t kKeptPixelBudgetBytes = 64 * 1024 * 1024;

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
