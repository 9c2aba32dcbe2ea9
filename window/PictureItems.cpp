#include "window/PictureItems.h"

#include "platform/ApplicationBundleResources.h"
#include "platform/FolderItem.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace window::pictures {

namespace {

constexpr std::array<std::string_view, 12> kNames{
    "isyuto", "girudesu", "garahad", "kurea",  "zarumek",   "rudora",
    "adon",   "boinsan",  "ririsu",  "kisaku", "kihatiroo", "saki",
};

// Index of a name in kNames, at compile time, so that a misspelt item name
// fails the build.
consteval std::size_t indexOf(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return i;
    }
    throw "unknown picture item";
}

struct ItemState {
    bool used = false;          // set by the first call
    platform::PictureRef cache; // the loaded picture, once there is one
};

// Never destroyed: a loaded picture stays held until the process ends, with
// no teardown at exit.
std::array<ItemState, kNames.size()>& states() {
    static auto* s = new std::array<ItemState, kNames.size()>();
    return *s;
}

platform::PictureRef load(std::size_t index) {
    ItemState& state = states()[index];
    if (!state.used) {
        state.used = true;
        state.cache = nullptr;
    }
    if (state.cache)
        return state.cache;

    // Looked up on every attempt: the folder may appear later.
    const std::optional<platform::FolderItem> resources = platform::GetApplicationBundleResources();
    if (!resources)
        return nullptr;
    const std::string_view name = kNames[index];
    const QString fileName = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
                             QStringLiteral(".jpg");
    state.cache = resources->Child(fileName).OpenAsPicture();
    return state.cache;
}

template <std::size_t Index> platform::PictureRef item() {
    return load(Index);
}

// One item function per row of kNames, for the lookup by name.
template <std::size_t... Index>
constexpr std::array<PictureItem, sizeof...(Index)> itemsOf(std::index_sequence<Index...>) {
    return {&item<Index>...};
}
constexpr auto kItems = itemsOf(std::make_index_sequence<kNames.size()>());

} // namespace

platform::PictureRef isyuto() {
    return load(indexOf("isyuto"));
}
platform::PictureRef girudesu() {
    return load(indexOf("girudesu"));
}
platform::PictureRef garahad() {
    return load(indexOf("garahad"));
}
platform::PictureRef kurea() {
    return load(indexOf("kurea"));
}
platform::PictureRef zarumek() {
    return load(indexOf("zarumek"));
}
platform::PictureRef rudora() {
    return load(indexOf("rudora"));
}
platform::PictureRef adon() {
    return load(indexOf("adon"));
}
platform::PictureRef boinsan() {
    return load(indexOf("boinsan"));
}
platform::PictureRef kisaku() {
    return load(indexOf("kisaku"));
}
platform::PictureRef ririsu() {
    return load(indexOf("ririsu"));
}
platform::PictureRef kihatiroo() {
    return load(indexOf("kihatiroo"));
}
platform::PictureRef saki() {
    return load(indexOf("saki"));
}

PictureItem pictureItemNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return kItems[i];
    }
    return nullptr;
}

std::span<const std::string_view> pictureItemNames() {
    return kNames;
}

void resetPictureItemsForTesting() {
    for (ItemState& state : states())
        state = ItemState{};
}

} // namespace window::pictures
