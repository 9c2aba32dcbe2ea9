// One battle command's own work, with no player to wait for: PushButton6's
// joint fight (two blows, the boss's counterattack with its draw, three
// narrations), run by the rules and, as the plain-Qt twin, by a hand-written
// function doing the same reads, arithmetic, writes and message texts with
// direct Qt calls. Every iteration first puts the boss's and the hero's HP
// back to their opening texts, on both sides, so every click takes the same
// path ("nobody falls").
//   InMemory:   the twenty texts in an array (BenchWindow).
//   RealWindow: the text fields of a built window, shown and painted once
//               on both sides before the timing starts; ours goes through
//               mein's accessors (lookup by name per access), the twin holds
//               QLineEdit pointers found once.
// Both sides read and write the same fields the same number of times and
// compose the same three messages; texts become numbers with CDbl on ours and
// QString::toDouble on the twin, each side's own conversion.
#include "BenchWindow.h"
#include "PlainPictures.h"
#include "PlainQtWindow.h"
#include "QuietMein.h"
#include "battle/Commands.h"
#include "platform/core/Conversions.h"
#include "platform/core/Utf8.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <array>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

using battle::Field;

// The command a click on page "1"'s "VSボス" runs, found by its handler name
// as the window finds it when it binds the button.
const battle::Command& jointFight() {
    const battle::Command* command = battle::findCommand("PushButton6_Action");
    if (!command)
        throw std::logic_error("no handler PushButton6_Action");
    return *command;
}

// A fraction whose draw (10) leaves the hero standing at 20.
constexpr double kFraction = 0.001;

const QString kBossHp = QStringLiteral("10000");
const QString kHeroHp = QStringLiteral("30");

std::int32_t hp(const QString& text) {
    return platform::RuntimeCvtReal64ToSInt32(text.toDouble());
}

// The joint fight of page "1", written out by hand over any field store.
template <class Fields> void plainJointFight(Fields& fields, QString& shown, int& messages) {
    auto show = [&](QString text) {
        shown = std::move(text);
        ++messages;
    };
    std::int32_t boss = hp(fields.text(Field::bosshp));
    const std::int32_t companion = hp(fields.text(Field::garahadhp));
    fields.setText(Field::bosshp, QString::number(platform::wrappingSub(boss, companion)));
    boss = hp(fields.text(Field::bosshp));
    show(fields.text(Field::TextField2) + QStringLiteral("のアイスレクイエム！") +
         fields.text(Field::TextField3) + QString::number(companion) +
         QStringLiteral("ダメージ！"));
    if (boss < 1) {
        show(fields.text(Field::TextField3) + QStringLiteral("を倒した！"));
        return;
    }
    std::int32_t hero = hp(fields.text(Field::isyutohp));
    fields.setText(Field::bosshp, QString::number(platform::wrappingSub(boss, hero)));
    boss = hp(fields.text(Field::bosshp));
    show(fields.text(Field::TextField1) + QStringLiteral("の攻撃！") +
         fields.text(Field::TextField3) + QString::number(hero) + QStringLiteral("ダメージ！"));
    if (boss < 1) {
        show(fields.text(Field::TextField3) + QStringLiteral("を倒した！"));
        return;
    }
    const std::int32_t draw = platform::RuntimeCvtReal64ToSInt32(kFraction * 10000.0);
    hero = platform::wrappingSub(hero, draw);
    show(fields.text(Field::TextField3) + QStringLiteral("の攻撃！") +
         fields.text(Field::TextField1) + QString::number(draw) + QStringLiteral("ダメージ！"));
    fields.setText(Field::isyutohp, QString::number(hero));
    if (hero < 1)
        show(fields.text(Field::TextField1) + QStringLiteral("はやられてしまった・・・・。"));
}

// The opening texts of the fields the fight touches.
template <class Fields> void openingTexts(Fields& fields) {
    fields.setText(Field::TextField1, QStringLiteral("イシュト"));
    fields.setText(Field::isyutohp, kHeroHp);
    fields.setText(Field::TextField3, QStringLiteral("ギルディス"));
    fields.setText(Field::bosshp, kBossHp);
    fields.setText(Field::TextField2, QStringLiteral("ガラハド"));
    fields.setText(Field::garahadhp, QStringLiteral("5000"));
}

struct ArrayFields {
    std::array<QString, battle::kFieldCount> texts;
    QString text(Field field) const { return texts.at(static_cast<std::size_t>(field)); }
    void setText(Field field, const QString& text) {
        texts.at(static_cast<std::size_t>(field)) = text;
    }
};

struct LineEditFields {
    std::array<QLineEdit*, battle::kFieldCount> edits{};
    QString text(Field field) const { return edits.at(static_cast<std::size_t>(field))->text(); }
    void setText(Field field, const QString& text) {
        edits.at(static_cast<std::size_t>(field))->setText(text);
    }
};

void inMemoryRules(benchmark::State& state) {
    BenchWindow window(kFraction);
    openingTexts(window);
    const battle::Command& command = jointFight();
    for (auto _ : state) {
        window.setText(Field::bosshp, kBossHp);
        window.setText(Field::isyutohp, kHeroHp);
        battle::run(command, window);
    }
    if (window.quits() != 0 || window.messages() != 3 * static_cast<int>(state.iterations()))
        state.SkipWithError("the fight took another path");
}

void inMemoryPlain(benchmark::State& state) {
    ArrayFields fields;
    openingTexts(fields);
    QString shown;
    int messages = 0;
    for (auto _ : state) {
        fields.setText(Field::bosshp, kBossHp);
        fields.setText(Field::isyutohp, kHeroHp);
        plainJointFight(fields, shown, messages);
    }
    benchmark::DoNotOptimize(shown);
    if (messages != 3 * static_cast<int>(state.iterations()))
        state.SkipWithError("the fight took another path");
}

void realWindowRules(benchmark::State& state) {
    auto* window = new QuietMein(kFraction);
    window->Constructor();
    QCoreApplication::processEvents();
    battle::GameWindow& game = *window;
    const battle::Command& command = jointFight();
    for (auto _ : state) {
        game.setText(Field::bosshp, kBossHp);
        game.setText(Field::isyutohp, kHeroHp);
        battle::run(command, game);
    }
    if (window->quits() != 0 || window->messages() != 3 * static_cast<int>(state.iterations()))
        state.SkipWithError("the fight took another path");
    delete window;
}

void realWindowPlain(benchmark::State& state) {
    auto* window = new PlainQtWindow(PlainPictures::kept());
    QCoreApplication::processEvents();
    LineEditFields fields;
    for (const battle::FieldControl& row : battle::kFieldControls)
        fields.edits.at(static_cast<std::size_t>(row.field)) =
            window->findChild<QLineEdit*>(platform::qs(row.control));
    QString shown;
    int messages = 0;
    for (auto _ : state) {
        fields.setText(Field::bosshp, kBossHp);
        fields.setText(Field::isyutohp, kHeroHp);
        plainJointFight(fields, shown, messages);
    }
    benchmark::DoNotOptimize(shown);
    if (messages != 3 * static_cast<int>(state.iterations()))
        state.SkipWithError("the fight took another path");
    delete window;
}

BENCHMARK(inMemoryRules)->Name("PushButton6_Action/InMemory/rules");
BENCHMARK(inMemoryPlain)->Name("PushButton6_Action/InMemory/plainQt");
BENCHMARK(realWindowRules)->Name("PushButton6_Action/RealWindow/mein");
BENCHMARK(realWindowPlain)->Name("PushButton6_Action/RealWindow/plainQt");

} // namespace
