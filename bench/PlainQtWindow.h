#pragma once
// The plain-Qt baseline of the window build: the same 100 widgets, with the
// same geometry, texts, cue texts and help tags taken from the control table,
// and the same menus, made by direct Qt calls. No property lists, no lookups
// by name, no event bindings beyond what a hand-written window would connect.
// Its fields and areas hold as many characters as the game's (TextLimit.h).
#include <QMainWindow>

class PlainPictures;

class PlainQtWindow : public QMainWindow {
public:
    explicit PlainQtWindow(PlainPictures& pictures);
};
