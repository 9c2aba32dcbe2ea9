/*
 * Stands in for the window's message box: each call is only counted and its latest text kept, and
 * it returns without showing anything.
 */
#include "QuietMein.h"

void QuietMein::msgBox(const QString& text) {
    ++messages_;
    lastMessage_ = text;
}
