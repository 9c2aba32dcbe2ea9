// A long random session on the real window (see Session.h). The seed is
// printed; BRINDLEMOOR_SESSION_SEED replays one, and
// BRINDLEMOOR_SESSION_ACTIONS sets the number of steps (e.g. 100000 for a
// long run; the default keeps the test short).
#include "Session.h"

#include "support/GuiTest.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr long kDefaultActions = 2000;

std::optional<unsigned long long> fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::stoull(value, nullptr, 0);
}

// The fixture deletes the last window and restores the random source.
using SessionTest = GuiTest;

TEST_F(SessionTest, RandomPlayKeepsEveryFieldMessageAndQuitAsTheRulesSay) {
    const quint64 seed = fromEnvironment("BRINDLEMOOR_SESSION_SEED")
                             .value_or(QRandomGenerator::system()->generate64());
    const long actions =
        static_cast<long>(fromEnvironment("BRINDLEMOOR_SESSION_ACTIONS").value_or(kDefaultActions));
    std::cout << "session seed " << seed << " (BRINDLEMOOR_SESSION_SEED=" << seed
              << " replays it), " << actions << " steps" << std::endl;
    RecordProperty("seed", std::to_string(seed));

    Session session(seed);
    if (HasFatalFailure())
        return;
    session.play(actions);
    std::cout << session.actionsPlayed() << " steps, " << session.clicks() << " clicks, "
              << session.messagesSeen() << " message boxes, " << session.gamesEnded()
              << " games ended" << std::endl;
}

} // namespace
