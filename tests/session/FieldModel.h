#pragma once
// What one text field should hold, predicted from what was done to it: keys
// typed (with QLineEdit's rule for which key texts it inserts), the Edit
// commands, and writes by the battle rules. Undo cannot be predicted to the
// step, so the model keeps every text the field has held since its history
// was last cleared; an undone field must hold one of them.
#include <QSet>
#include <QString>

class FieldModel {
public:
    explicit FieldModel(QString text = {});

    const QString& text() const { return text_; }
    // Whether the rules wrote the text last (then it must be plain decimal).
    bool writtenByRules() const { return writtenByRules_; }

    // Whether QLineEdit inserts the text of a key event that it has no
    // binding for: a text that starts with a printable or formatting
    // character, a private-use one, or a whole surrogate pair.
    static bool insertsKeyText(const QString& keyText);

    // The selection, as the session sets it up before it edits: all of the
    // text, or none with the caret at the end.
    void selectAll() { selected_ = !text_.isEmpty(); }
    void caretToEnd() { selected_ = false; }

    // One key event with that text, whatever its key code.
    void typeKeyText(const QString& keyText);
    void backspace();
    // The Edit commands; the clipboard is the session's.
    void cut(QString& clipboard);
    void copy(QString& clipboard) const;
    void paste(const QString& clipboard);
    void clear();
    // After Undo the field holds a text it held before; adopt it. False when
    // it is none of them.
    bool adoptUndone(const QString& shown);

    // A write by the rules: QLineEdit drops its undo history, unless the text
    // is the one it already holds (the framework then leaves the field alone).
    void writeByRules(const QString& text);

private:
    void change(QString text);

    QString text_;
    QSet<QString> history_;
    bool selected_ = false;
    bool writtenByRules_ = false;
};
