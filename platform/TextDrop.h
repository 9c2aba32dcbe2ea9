#pragma once
// Where text dropped from another program goes: into the editable text
// control under the drop, at the drop's point, following the edits made
// while it is read (as a paste's place does: TextPaste.h). The drop itself,
// read in the background and bounded like a paste, is the X layer's
// (platform/x11/XDropHandler.h); drags inside the game stay Qt's.

namespace platform {

// Lets the text controls take text dropped from other programs, on X;
// nothing elsewhere. Every text control calls it when made; it waits on
// nothing.
void acceptForeignTextDrops();

} // namespace platform
