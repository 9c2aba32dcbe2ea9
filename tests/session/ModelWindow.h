#pragma once
// The session's prediction of the window: every text field of mein as a
// FieldModel, by control name, starting from the control table's texts. As a
// battle::GameWindow it runs the same battle command a click runs, against
// the predicted texts, so the messages, draws, writes and quit request that
// the real window must show are known before the click. Its draws come from
// the same fractions the session hands to the real window.
#include "FieldModel.h"
#include "battle/GameWindow.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

class ModelWindow : public battle::GameWindow {
public:
    ModelWindow();

    // Back to the texts of a newly opened window.
    void reset();

    // The text fields, by control name.
    std::map<QString, FieldModel>& fields() { return fields_; }
    FieldModel& field(const QString& name) { return fields_.at(name); }

    // Before a command: the fractions its draws take, in order.
    void startCommand(std::vector<double> fractions);
    const QStringList& messages() const { return messages_; }
    std::size_t drawsTaken() const { return drawsTaken_; }
    std::optional<int> quitCode() const { return quitCode_; }

    QString text(battle::Field field) override;
    void setText(battle::Field field, const QString& text) override;
    void msgBox(const QString& text) override;
    double rnd() override;
    void quit(int exitCode) override;

    // The control that holds a game-state field.
    static QString controlOf(battle::Field field);

private:
    std::map<QString, FieldModel> fields_;
    std::vector<double> fractions_;
    std::size_t drawsTaken_ = 0;
    QStringList messages_;
    std::optional<int> quitCode_;
};
