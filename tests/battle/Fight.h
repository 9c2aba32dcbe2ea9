#pragma once
// Tables of clicks on the fight buttons. Each fight's test file lists its own
// rows; the checks that every row goes through are in Fight.cpp.
#include "MemoryWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <vector>

// One click from given field texts, and all it must show and write.
struct Fight {
    const char* name;
    std::string_view handler;                // the push button handler's name
    std::map<battle::Field, QString> preset; // the other fields hold their opening texts
    std::vector<int> draws;                  // the boss's blows, every one taken
    QStringList messages;
    std::vector<MemoryWindow::Operation> writes; // every write, in order
    bool quits;
};

class FightPath : public ::testing::TestWithParam<Fight> {};

// One click on the opening window, with every operation it does in order.
struct FightLog {
    const char* name;
    std::string_view handler; // the push button handler's name
    int draw;
    std::vector<MemoryWindow::Operation> log;
};

class FightOrder : public ::testing::TestWithParam<FightLog> {};

// The fraction for which the boss strikes for exactly `damage`.
double bossDraw(int damage);

void PrintTo(const Fight& fight, std::ostream* os);
void PrintTo(const FightLog& fight, std::ostream* os);
