/*
 * Shared bodies of the table-driven fight tests. FightPath checks each Fight row's messages,
 * writes and quit. FightOrder checks a FightLog row's full operation log.
 */
#include "Fight.h"

#include <ostream>

// Turns a wanted blow into a scripted draw, using fractionFor with 10000 as the scale.
double bossDraw(int damage) {
    return fractionFor(damage, 10000.0);
}

void PrintTo(const Fight& fight, std::ostream* os) {
    *os << fight.name;
}

void PrintTo(const FightLog& fight, std::ostream* os) {
    *os << fight.name;
}

TEST_P(FightPath, ShowsItsMessagesWritesItsFieldsAndQuitsOnlyOnAFall) {
    const Fight& fight = GetParam();
    MemoryWindow window;
    for (const auto& [field, text] : fight.preset)
        window.put(field, text);
    // Each listed blow is scripted in turn, and drawsLeft() of 0 later proves that the handler
    // consumed every one.
    for (int draw : fight.draws)
        window.scriptDraws({bossDraw(draw)});

    runHandler(window, fight.handler);

    EXPECT_EQ(window.messages(), fight.messages);
    // Reads are dropped from the log, so rows list only writes, in their order.
    std::vector<MemoryWindow::Operation> writes;
    for (const MemoryWindow::Operation& operation : window.log())
        if (operation.kind == MemoryWindow::Kind::Write)
            writes.push_back(operation);
    EXPECT_EQ(writes, fight.writes);
    EXPECT_EQ(window.drawsLeft(), 0u);
    if (fight.quits) {
        EXPECT_EQ(window.quitCodes(), std::vector<int>{0});
        // Quitting must be the handler's last step: nothing is read or written after it.
        EXPECT_EQ(window.log().back(), quitOp());
    } else {
        EXPECT_TRUE(window.quitCodes().empty());
    }
}

TEST_P(FightOrder, ReachesTheFieldsInTheOrderOfTheFight) {
    MemoryWindow window;
    window.scriptDraws({bossDraw(GetParam().draw)});

    runHandler(window, GetParam().handler);

    EXPECT_EQ(window.log(), GetParam().log);
}
