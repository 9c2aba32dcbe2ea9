#pragma once
// The real window mein, built with all its controls, except that its message
// box returns at once, its draws are one fixed fraction and a quit request is
// only counted: a battle command run on it times the command's own work on
// the real fields, with no waiting for a player.
#include "window/mein.h"

class QuietMein : public window::mein {
public:
    explicit QuietMein(double fraction) : fraction_(fraction) {}

    int messages() const { return messages_; }
    int quits() const { return quits_; }

private:
    void msgBox(const QString& text) override;
    double rnd() override { return fraction_; }
    void quit(int) override { ++quits_; }

    double fraction_;
    QString lastMessage_;
    int messages_ = 0;
    int quits_ = 0;
};
