/*
 * Predicts a text field's contents from the edits done to it. Each edit goes through change, which
 * adds the new text to history_ and clears writtenByRules_; writeByRules instead resets the
 * history to the one written text. selected_ stands for a whole-text selection: typing, paste and
 * backspace first replace it with an empty text, while cut and clear do nothing without it.
 */
#include "FieldModel.h"

// The history starts with the initial text, so an Undo back to it is adopted.
FieldModel::FieldModel(QString text) : text_(std::move(text)), history_{text_} {}

bool FieldModel::insertsKeyText(const QString& keyText) {
    if (keyText.isEmpty())
        return false;
    const QChar first = keyText.front();
    // A tab key text is not printable, so it inserts nothing; a lone high surrogate inserts
    // nothing either.
    return first.isPrint() || first.category() == QChar::Other_Format ||
           first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && keyText.size() > 1 && keyText.at(1).isLowSurrogate());
}

void FieldModel::change(QString text) {
    text_ = std::move(text);
    history_.insert(text_);
    writtenByRules_ = false;
}

void FieldModel::typeKeyText(const QString& keyText) {
    if (!insertsKeyText(keyText))
        return;
    if (selected_) {
        // Replacing the selection is recorded as its own step, so an Undo that shows the empty
        // text is adopted too.
        change(QString());
        selected_ = false;
    }
    change(text_ + keyText);
}

void FieldModel::backspace() {
    if (selected_) {
        change(QString());
        selected_ = false;
    } else if (!text_.isEmpty()) {
        // The caret is at the end: one character goes, a surrogate pair whole.
        const qsizetype n = text_.size() > 1 && text_.back().isLowSurrogate() &&
                                    text_.at(text_.size() - 2).isHighSurrogate()
                                ? 2
                                : 1;
        change(text_.left(text_.size() - n));
    }
}

void FieldModel::cut(QString& clipboard) {
    if (!selected_)
        return;
    clipboard = text_;
    change(QString());
    selected_ = false;
}

void FieldModel::copy(QString& clipboard) const {
    if (selected_)
        clipboard = text_;
}

void FieldModel::paste(const QString& clipboard) {
    if (clipboard.isEmpty())
        return;
    if (selected_) {
        change(QString());
        selected_ = false;
    }
    change(text_ + clipboard);
}

void FieldModel::clear() {
    if (!selected_)
        return;
    change(QString());
    selected_ = false;
}

bool FieldModel::adoptUndone(const QString& shown) {
    // The selection is dropped even when the shown text is rejected.
    selected_ = false;
    if (!history_.contains(shown))
        return false;
    if (shown != text_)
        change(shown);
    return true;
}

void FieldModel::writeByRules(const QString& text) {
    // A write of the text already held returns early, keeping both the history and the flag.
    if (text == text_)
        return;
    text_ = text;
    history_ = {text_};
    writtenByRules_ = true;
}
