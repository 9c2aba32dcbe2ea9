#include "ModelWindow.h"

#include "window/ControlTable.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// The control of each game-state field, in battle::Field order.
constexpr std::array<const char*, 20> kFieldControls = {
    "TextField1", "isyutohp",    "TextField3",  "bosshp",      "TextField2",
    "garahadhp",  "TextField5",  "garahadhp1",  "TextField6",  "garahadhp3",
    "TextField7", "garahadhp4",  "TextField8",  "garahadhp5",  "TextField9",
    "garahadhp6", "TextField10", "TextField11", "TextField12", "TextField13",
};

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ModelWindow::ModelWindow() {
    reset();
}

void ModelWindow::reset() {
    fields_.clear();
    for (const window::ControlRow& row : window::controlTable()) {
        if (row.controlClass == platform::ControlClass::TextField)
            fields_.emplace(qs(row.name), FieldModel(qs(row.text)));
    }
}

QString ModelWindow::controlOf(battle::Field field) {
    return QString::fromLatin1(kFieldControls.at(static_cast<std::size_t>(field)));
}

void ModelWindow::startCommand(std::vector<double> fractions) {
    fractions_ = std::move(fractions);
    drawsTaken_ = 0;
    messages_.clear();
    quitCode_.reset();
}

QString ModelWindow::text(battle::Field field) {
    return fields_.at(controlOf(field)).text();
}

void ModelWindow::setText(battle::Field field, const QString& text) {
    fields_.at(controlOf(field)).writeByRules(text);
}

void ModelWindow::msgBox(const QString& text) {
    messages_ << text;
}

double ModelWindow::rnd() {
    if (drawsTaken_ >= fractions_.size()) {
        ADD_FAILURE() << "a command drew more often than the session allowed for";
        return 0.0;
    }
    return fractions_[drawsTaken_++];
}

void ModelWindow::quit(int exitCode) {
    quitCode_ = exitCode;
}
