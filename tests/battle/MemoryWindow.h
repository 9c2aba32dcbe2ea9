#pragma once
// A window held in memory for the battle commands: the twenty game-state
// texts with their opening values, a log of every operation, messages that
// return at once, draws taken from a script and quit requests recorded.
// Any operation after a quit request fails the running test, and so does a
// draw with an empty script.
#include "battle/GameWindow.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <iosfwd>
#include <map>
#include <string_view>
#include <vector>

class MemoryWindow : public battle::GameWindow {
public:
    enum class Kind { Read, Write, Message, Draw, Quit };
    struct Operation {
        Kind kind;
        battle::Field field = battle::Field::TextField1; // Read, Write
        QString text;                                    // Write, Message
        bool operator==(const Operation&) const = default;
    };

    MemoryWindow();

    QString text(battle::Field field) override;
    void setText(battle::Field field, const QString& text) override;
    void msgBox(const QString& text) override;
    double rnd() override;
    void quit(int exitCode) override;

    // Set-up and inspection, not logged.
    void put(battle::Field field, const QString& text);
    QString shown(battle::Field field) const;
    // From now on the field's accessor finds nothing.
    void remove(battle::Field field);
    // Fractions that rnd() gives, in order.
    void scriptDraws(std::initializer_list<double> fractions);
    // Successive reads of the field give these texts, then the field's own.
    void scriptReads(battle::Field field, const QStringList& texts);
    std::size_t drawsLeft() const { return draws_.size(); }

    const std::vector<Operation>& log() const { return log_; }
    QStringList messages() const;
    std::vector<int> quitCodes() const { return quitCodes_; }
    int count(Kind kind) const;

private:
    void record(Operation operation);
    std::map<battle::Field, QString>::iterator find(battle::Field field);

    std::map<battle::Field, QString> texts_;
    std::map<battle::Field, std::deque<QString>> scriptedReads_;
    std::deque<double> draws_;
    std::vector<Operation> log_;
    std::vector<int> quitCodes_;
};

// The fraction for which a draw with multiplier K gives exactly `draw`.
double fractionFor(int draw, double multiplier);

// Shorthands for expected logs.
MemoryWindow::Operation readOf(battle::Field field);
MemoryWindow::Operation writeOf(battle::Field field, const QString& text);
MemoryWindow::Operation messageOf(const QString& text);
MemoryWindow::Operation drawOp();
MemoryWindow::Operation quitOp();

// Runs the push button handler of that name ("PushButton6_Action"), found
// the way the window finds it. An unknown name throws std::invalid_argument.
void runHandler(battle::GameWindow& window, std::string_view handler);

// Readable test output.
namespace battle {
void PrintTo(Field field, std::ostream* os);
}
void PrintTo(const MemoryWindow::Operation& operation, std::ostream* os);
void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QStringList& texts, std::ostream* os);
