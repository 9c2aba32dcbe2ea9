/*
 * Builds each narration message piece by piece and shows the finished text in one message box.
 * Each name is read from its field at the moment its piece is appended.
 */
#include "battle/Narration.h"

#include "platform/core/Conversions.h"

namespace battle {

namespace {

QString nameText(GameWindow& window, Field field, NameReading reading) {
    if (reading == NameReading::ThroughVariant)
        return platform::Str(platform::StringToVariant(window.text(field)));
    return window.text(field);
}

} // namespace

void narrate(GameWindow& window, std::span<const Piece> pieces, NameReading reading) {
    QString message;
    for (const Piece& piece : pieces) {
        // A field that appears twice in the pieces is read twice.
        if (const auto* field = std::get_if<Field>(&piece))
            message += nameText(window, *field, reading);
        else if (const auto* phrase = std::get_if<QStringView>(&piece))
            message += *phrase;
        else
            message += platform::Str(std::get<std::int32_t>(piece));
    }
    window.msgBox(message);
}

} // namespace battle
