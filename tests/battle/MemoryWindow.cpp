/*
 * Implements the in-memory battle window. Each overridden accessor first locates its field,
 * throwing NilObjectException when it is absent. It then appends an Operation through record(),
 * and only after that reads, writes, draws or queues a quit code. Scripted reads and draws are
 * taken front first from per-field and shared deques, while put, shown and remove edit the texts
 * without logging. Free helpers build expected Operations, turn a wanted draw into a fraction, run
 * a named handler and print values in gtest failure output.
 */
#include "MemoryWindow.h"

#include "battle/Commands.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

using battle::Field;

// All HP values are held as decimal text, like the names, since the window stores only strings.
MemoryWindow::MemoryWindow()
    : texts_{
          {Field::TextField1, "イシュト"},    {Field::isyutohp, "30"},
          {Field::TextField3, "ギルディス"},  {Field::bosshp, "10000"},
          {Field::TextField2, "ガラハド"},    {Field::garahadhp, "5000"},
          {Field::TextField5, "クレア"},      {Field::garahadhp1, "4000"},
          {Field::TextField6, "ザルメク"},    {Field::garahadhp3, "4000"},
          {Field::TextField7, "ルドラ"},      {Field::garahadhp4, "3000"},
          {Field::TextField8, "アドン"},      {Field::garahadhp5, "2500"},
          {Field::TextField9, "ボインさん"},  {Field::garahadhp6, "2000"},
          {Field::TextField10, "鬼作"},       {Field::TextField11, "リリス"},
          {Field::TextField12, "キハチロー"}, {Field::TextField13, "サキ"},
      } {}

// Shared by text and setText, so a missing or removed field throws before anything is logged and
// leaves no Read or Write entry.
std::map<Field, QString>::iterator MemoryWindow::find(Field field) {
    const auto it = texts_.find(field);
    if (it == texts_.end())
        throw platform::NilObjectException("no field " + std::string(battle::controlName(field)));
    return it;
}

QString MemoryWindow::text(Field field) {
    const auto it = find(field);
    record({Kind::Read, field, {}});
    // operator[] creates an empty deque for a field with no script, so that case returns the
    // stored text. A scripted text is returned without changing the stored one.
    auto& script = scriptedReads_[field];
    if (script.empty())
        return it->second;
    QString scripted = script.front();
    script.pop_front();
    return scripted;
}

void MemoryWindow::setText(Field field, const QString& text) {
    const auto it = find(field);
    record({Kind::Write, field, text});
    it->second = text;
}

void MemoryWindow::msgBox(const QString& text) {
    record({Kind::Message, {}, text});
}

// Logged before the check, so an unscripted draw still appears in the log and in
// count(Kind::Draw). Returning 0.0 lets the handler run on after the failure is reported.
double MemoryWindow::rnd() {
    record({Kind::Draw, {}, {}});
    if (draws_.empty()) {
        ADD_FAILURE() << "a draw was made with no draw scripted";
        return 0.0;
    }
    const double fraction = draws_.front();
    draws_.pop_front();
    return fraction;
}

// record() runs before the code is queued, so the first quit is not flagged, but a second quit is.
void MemoryWindow::quit(int exitCode) {
    record({Kind::Quit, {}, {}});
    quitCodes_.push_back(exitCode);
}

// A queued quit code means a quit was already requested. Any later operation is flagged as a test
// failure but still logged, so the log shows everything that happened.
void MemoryWindow::record(Operation operation) {
    if (!quitCodes_.empty()) {
        ADD_FAILURE() << "an operation after the quit request: "
                      << ::testing::PrintToString(operation);
    }
    log_.push_back(std::move(operation));
}

// operator[] also re-adds a field taken out by remove().
void MemoryWindow::put(Field field, const QString& text) {
    texts_[field] = text;
}

// Gives an empty QString for a removed field instead of throwing, so tests can inspect freely.
QString MemoryWindow::shown(Field field) const {
    const auto it = texts_.find(field);
    return it == texts_.end() ? QString() : it->second;
}

void MemoryWindow::remove(Field field) {
    texts_.erase(field);
}

void MemoryWindow::scriptDraws(std::initializer_list<double> fractions) {
    draws_.insert(draws_.end(), fractions.begin(), fractions.end());
}

void MemoryWindow::scriptReads(Field field, const QStringList& texts) {
    auto& script = scriptedReads_[field];
    script.insert(script.end(), texts.begin(), texts.end());
}

QStringList MemoryWindow::messages() const {
    QStringList result;
    for (const auto& operation : log_)
        if (operation.kind == Kind::Message)
            result << operation.text;
    return result;
}

int MemoryWindow::count(Kind kind) const {
    int n = 0;
    for (const auto& operation : log_)
        n += operation.kind == kind;
    return n;
}

// Aims at the middle of the draw's unit step. With draw 1 and multiplier 10000 the fraction is
// 0.00015, which times 10000 is 1.5. That is half a step from both 1 and 2, so a small rounding
// error cannot move it to a neighbour.
double fractionFor(int draw, double multiplier) {
    return (draw + 0.5) / multiplier;
}

// Throws before touching the window, so an unknown name leaves the log empty.
void runHandler(battle::GameWindow& window, std::string_view handler) {
    const battle::Command* command = battle::findCommand(handler);
    if (!command)
        throw std::invalid_argument("no handler " + std::string(handler));
    battle::run(*command, window);
}

MemoryWindow::Operation readOf(Field field) {
    return {MemoryWindow::Kind::Read, field, {}};
}
MemoryWindow::Operation writeOf(Field field, const QString& text) {
    return {MemoryWindow::Kind::Write, field, text};
}
MemoryWindow::Operation messageOf(const QString& text) {
    return {MemoryWindow::Kind::Message, {}, text};
}
MemoryWindow::Operation drawOp() {
    return {MemoryWindow::Kind::Draw, {}, {}};
}
MemoryWindow::Operation quitOp() {
    return {MemoryWindow::Kind::Quit, {}, {}};
}

// Declared in namespace battle so gtest finds it by argument-dependent lookup for Field values.
void battle::PrintTo(Field field, std::ostream* os) {
    *os << battle::controlName(field);
}

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i)
            *os << ", ";
        // Each item goes through the QString printer, so items appear quoted and comma-separated.
        PrintTo(texts[i], os);
    }
    *os << '}';
}

// Read and Write name the field; Write and Message quote the text; Draw and Quit carry nothing.
void PrintTo(const MemoryWindow::Operation& operation, std::ostream* os) {
    switch (operation.kind) {
    case MemoryWindow::Kind::Read:
        *os << "read " << battle::controlName(operation.field);
        break;
    case MemoryWindow::Kind::Write:
        *os << "write " << battle::controlName(operation.field) << " \""
            << operation.text.toStdString() << '"';
        break;
    case MemoryWindow::Kind::Message:
        *os << "message \"" << operation.text.toStdString() << '"';
        break;
    case MemoryWindow::Kind::Draw:
        *os << "draw";
        break;
    case MemoryWindow::Kind::Quit:
        *os << "quit";
        break;
    }
}
