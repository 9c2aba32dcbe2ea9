#pragma once
// Undo after a paste or a drop, one table of text control x gesture. What
// comes in is an undo step of its own, as Qt's own paste is: after typing
// "abc", the text coming in and typing "de", Ctrl+Z in a field takes back
// what was typed after it, then what came in, then what was typed before; in
// an area what is typed right after joins what came in (as it joins Qt's own
// paste there) and goes with it. The rows whose gesture needs another X
// program to hold the clipboard run in x_clipboard_test, the others in
// platform_tests, each binary playing them its own way. Header-only.
#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

enum class UndoControl { Field, Area };

enum class UndoGesture {
    CtrlV,                  // Ctrl+V at the caret, from the game's own clipboard
    CtrlVOverASelection,    // the same over "b"
    Drop,                   // a drop at the caret, as from another control of the game
    CtrlVFromAnotherProgram // Ctrl+V at the caret, another X program holding the clipboard
};

// What comes in.
inline const QString kPasteUndoText = QStringLiteral("名前");

// Texts after the control's own text, which is empty but for the X rows'.
struct PasteUndoCase {
    const char* name;
    UndoControl control;
    UndoGesture gesture;
    const char* arrived;             // after typing "abc" and the text coming in
    const char* held;                // after typing "de" next
    std::vector<const char*> undone; // after each Ctrl+Z in turn
};

inline void PrintTo(const PasteUndoCase& c, std::ostream* out) {
    *out << c.name;
}

inline bool needsAnotherProgram(const PasteUndoCase& c) {
    return c.gesture == UndoGesture::CtrlVFromAnotherProgram;
}

inline const std::vector<PasteUndoCase>& pasteUndoCases() {
    using enum UndoControl;
    using enum UndoGesture;
    // clang-format off
    static const std::vector<PasteUndoCase> cases = {
        // name                            control gesture                  came in    then held    after each Ctrl+Z
        {"Field_CtrlV",                    Field,  CtrlV,                   "abc名前", "abc名前de", {"abc名前", "abc", ""}},
        {"Field_CtrlVOverASelection",      Field,  CtrlVOverASelection,     "a名前c",  "a名前dec",  {"a名前c", "abc", ""}},
        {"Field_Drop",                     Field,  Drop,                    "abc名前", "abc名前de", {"abc名前", "abc", ""}},
        {"Field_CtrlVFromAnotherProgram",  Field,  CtrlVFromAnotherProgram, "abc名前", "abc名前de", {"abc名前", "abc", ""}},
        {"Area_CtrlV",                     Area,   CtrlV,                   "abc名前", "abc名前de", {"abc", ""}},
        {"Area_CtrlVOverASelection",       Area,   CtrlVOverASelection,     "a名前c",  "a名前dec",  {"abc", ""}},
        {"Area_Drop",                      Area,   Drop,                    "abc名前", "abc名前de", {"abc", ""}},
        {"Area_CtrlVFromAnotherProgram",   Area,   CtrlVFromAnotherProgram, "abc名前", "abc名前de", {"abc", ""}},
    };
    // clang-format on
    return cases;
}

// The rows that need another program, or those that do not.
inline std::vector<PasteUndoCase> pasteUndoCases(bool anotherProgram) {
    std::vector<PasteUndoCase> rows;
    for (const PasteUndoCase& c : pasteUndoCases()) {
        if (needsAnotherProgram(c) == anotherProgram)
            rows.push_back(c);
    }
    return rows;
}

inline std::string pasteUndoCaseName(const ::testing::TestParamInfo<PasteUndoCase>& info) {
    return info.param.name;
}

// Plays the rows on one control, the keyboard focus in it and nothing
// selected; a binary's player does each step its way.
class PasteUndoPlayer {
public:
    virtual ~PasteUndoPlayer() = default;
    virtual QString text() = 0;
    // Keys typed at the caret.
    virtual void type(const char* keys) = 0;
    virtual void select(int start, int length) = 0;
    // kPasteUndoText coming in by the gesture.
    virtual void bringIn(UndoGesture gesture) = 0;
    virtual void undo() = 0;
    // Whether the control holds `text`, or comes to within the time a paste
    // may take.
    virtual bool comesToHold(const QString& text) = 0;
};

inline void playPasteUndo(const PasteUndoCase& c, PasteUndoPlayer& player) {
    const QString before = player.text();
    player.type("abc");
    ASSERT_TRUE(player.comesToHold(before + QStringLiteral("abc")))
        << "typed: " << player.text().toStdString();
    if (c.gesture == UndoGesture::CtrlVOverASelection)
        player.select(int(before.size()) + 1, 1);
    player.bringIn(c.gesture);
    ASSERT_TRUE(player.comesToHold(before + QString::fromUtf8(c.arrived)))
        << "came in: " << player.text().toStdString();
    player.type("de");
    ASSERT_TRUE(player.comesToHold(before + QString::fromUtf8(c.held)))
        << "typed after: " << player.text().toStdString();

    for (const char* undone : c.undone) {
        player.undo();
        const QString expected = before + QString::fromUtf8(undone);
        EXPECT_TRUE(player.comesToHold(expected)) << "after Ctrl+Z: " << player.text().toStdString()
                                                  << ", not " << expected.toStdString();
    }
}
