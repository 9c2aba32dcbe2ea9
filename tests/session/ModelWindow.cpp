/*
 * Keeps the predicted text of every text field, keyed by control name and seeded from the control
 * table, and answers a battle command's calls to read and write fields, show messages, draw
 * fractions and quit by recording each for the session to compare with the real window.
 * startCommand must come before each run, since it rewinds the draws and clears the messages and
 * the quit code.
 */
#include "ModelWindow.h"

#include "platform/core/Utf8.h"
#include "window/ControlTable.h"

#include <gtest/gtest.h>

using platform::qs;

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
    return qs(battle::controlName(field));
}

void ModelWindow::startCommand(std::vector<double> fractions) {
    fractions_ = std::move(fractions);
    drawsTaken_ = 0;
    messages_.clear();
    quitCode_.reset();
}

QString ModelWindow::text(battle::Field field) {
    // std::map::at throws std::out_of_range when the field's control is not a text field of the
    // table.
    return fields_.at(controlOf(field)).text();
}

void ModelWindow::setText(battle::Field field, const QString& text) {
    fields_.at(controlOf(field)).writeByRules(text);
}

void ModelWindow::msgBox(const QString& text) {
    messages_ << text;
}

double ModelWindow::rnd() {
    // A command that draws more than the fractions handed to startCommand fails the test here; it
    // gets 0.0 so that it can still finish.
    if (drawsTaken_ >= fractions_.size()) {
        ADD_FAILURE() << "a command drew more often than the session allowed for";
        return 0.0;
    }
    return fractions_[drawsTaken_++];
}

void ModelWindow::quit(int exitCode) {
    quitCode_ = exitCode;
}
