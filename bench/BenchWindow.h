#pragma once
// A window held in memory for timing the battle commands: the twenty field
// texts, a message box that returns at once, a fixed random fraction, and a
// quit request that is only counted. Nothing here waits.
#include "battle/GameWindow.h"

#include <QString>
#include <array>

class BenchWindow : public battle::GameWindow {
public:
    explicit BenchWindow(double fraction) : fraction_(fraction) {}

    QString text(battle::Field field) override { return texts_.at(index(field)); }
    void setText(battle::Field field, const QString& text) override {
        texts_.at(index(field)) = text;
    }
    void msgBox(const QString& text) override {
        ++messages_;
        lastMessage_ = text;
    }
    double rnd() override { return fraction_; }
    void quit(int) override { ++quits_; }

    int messages() const { return messages_; }
    int quits() const { return quits_; }
    const QString& lastMessage() const { return lastMessage_; }

private:
    static std::size_t index(battle::Field field) { return static_cast<std::size_t>(field); }

    double fraction_;
    std::array<QString, battle::kFieldCount> texts_;
    QString lastMessage_;
    int messages_ = 0;
    int quits_ = 0;
};
