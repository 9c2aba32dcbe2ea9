#include "platform/TextPaste.h"

#include "platform/EditableText.h"
#include "platform/TextArea.h"
#include "platform/core/TextLimit.h"
#include "platform/x11/XSelectionReader.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTextEdit>
#include <algorithm>
#include <memory>
#include <utility>

namespace platform {

namespace {

// A point of a text kept in step with an edit that replaced [from, to) with
// `added` characters: one in the replaced stretch or at either end goes
// before what came in.
qsizetype follow(qsizetype point, qsizetype from, qsizetype to, qsizetype added) {
    if (point < from)
        return point;
    return point <= to ? from : point + added - (to - from);
}

} // namespace

PendingInsert::PendingInsert(QWidget* edit, int start, int end) : edit_(edit) {
    const auto moved = [this] { moved_ = true; };
    if (auto* area = qobject_cast<TextArea*>(edit)) {
        areaStart_ = QTextCursor(area->document());
        areaStart_.setPosition(start);
        areaStart_.setKeepPositionOnInsert(true);
        areaEnd_ = areaStart_;
        areaEnd_.setPosition(end);
        connections_ << QObject::connect(area, &QTextEdit::textChanged, moved)
                     << QObject::connect(area, &QTextEdit::cursorPositionChanged, moved)
                     << QObject::connect(area, &QTextEdit::selectionChanged, moved);
    } else if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        start_ = start;
        end_ = end;
        lineText_ = line->text();
        connections_ << QObject::connect(line, &QLineEdit::textChanged,
                                         [this](const QString& text) { follow(text); })
                     << QObject::connect(line, &QLineEdit::cursorPositionChanged, moved)
                     << QObject::connect(line, &QLineEdit::selectionChanged, moved);
    }
}

PendingInsert::PendingInsert(QWidget* edit) : PendingInsert(edit, 0, 0) {
    if (auto* area = qobject_cast<TextArea*>(edit)) {
        const QTextCursor caret = area->textCursor();
        areaStart_.setPosition(caret.selectionStart());
        areaEnd_.setPosition(caret.selectionEnd());
    } else if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        start_ = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        end_ = line->hasSelectedText() ? line->selectionEnd() : start_;
    }
}

PendingInsert::~PendingInsert() {
    for (const QMetaObject::Connection& connection : connections_)
        QObject::disconnect(connection);
}

// The line edit's text changed: what changed is what lies between the
// longest common start and end of the old text and the new.
void PendingInsert::follow(const QString& text) {
    moved_ = true;
    const QString old = std::exchange(lineText_, text);
    const qsizetype shorter = std::min(old.size(), text.size());
    qsizetype from = 0;
    while (from < shorter && old[from] == text[from])
        ++from;
    qsizetype after = 0;
    while (after < shorter - from && old[old.size() - 1 - after] == text[text.size() - 1 - after])
        ++after;
    const qsizetype to = old.size() - after;
    const qsizetype added = text.size() - after - from;
    start_ = platform::follow(start_, from, to, added);
    end_ = platform::follow(end_, from, to, added);
}

bool PendingInsert::insert(const QString& text) {
    // What follows is this insert's own doing.
    for (const QMetaObject::Connection& connection : std::exchange(connections_, {}))
        QObject::disconnect(connection);
    if (!isEditableText(edit_))
        return false;
    if (auto* area = qobject_cast<TextArea*>(edit_.data())) {
        // Only the positions are kept in step: an insert at a cursor's
        // position moves its anchor.
        QTextCursor at(area->document());
        at.setPosition(areaStart_.position());
        at.setPosition(areaEnd_.position(), QTextCursor::KeepAnchor);
        if (moved_) {
            area->insertWithinLimit(text, at);
        } else {
            area->setTextCursor(at);
            area->insertWithinLimit(text);
        }
        return true;
    }
    auto* line = qobject_cast<QLineEdit*>(edit_.data());
    if (!line)
        return false;
    const qsizetype before = line->text().size();
    const qsizetype start = std::min(start_, before);
    const qsizetype end = std::clamp(end_, start, before);
    const int caret = line->cursorPosition();
    const int anchor = !line->hasSelectedText()          ? caret
                       : caret == line->selectionStart() ? line->selectionEnd()
                                                         : line->selectionStart();
    line->setSelection(static_cast<int>(start), static_cast<int>(end - start));
    insertPlainText(line, text);
    if (moved_) {
        // As the caret of an area moves along when another hand edits its text.
        const qsizetype added = line->text().size() - before + (end - start);
        const auto kept = [&](int point) {
            return static_cast<int>(point < start ? point
                                    : point < end ? start + added
                                                  : point + added - (end - start));
        };
        line->setSelection(kept(anchor), kept(caret) - kept(anchor));
    }
    return true;
}

bool isForeign(const QMimeData* data) {
    // Qt's own class for data another program holds.
    return data && data->inherits("QInternalMimeData");
}

bool readsForeignDataInBackground() {
    return XSelectionReader::instance() != nullptr;
}

// A line edit starts a new undo step when its caret moves, and has no public
// call for that alone: the caret goes a character and back. Over a selection
// the insert starts one itself.
void startUndoStep(QLineEdit& edit) {
    if (edit.hasSelectedText())
        return;
    const int caret = edit.cursorPosition();
    const int other = caret > 0 ? caret - 1 : caret + 1;
    if (other > edit.text().size())
        return; // empty: no step to keep apart
    edit.setCursorPosition(other);
    edit.setCursorPosition(caret);
}

void insertPlainText(QWidget* widget, const QString& text) {
    if (!isEditableText(widget))
        return;
    if (auto* area = qobject_cast<TextArea*>(widget)) {
        area->insertWithinLimit(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        startUndoStep(*edit);
        const qsizetype room = edit->maxLength() - (edit->text().size() - edit->selectionLength());
        edit->insert(text.left(fittingLength(text, room)));
        startUndoStep(*edit);
    }
}

bool pasteOnKey(QWidget* widget, QKeyEvent* event) {
    if (!event->matches(QKeySequence::Paste) || !isEditableText(widget))
        return false;
    pasteInto(widget, QClipboard::Clipboard);
    event->accept();
    return true;
}

bool pasteOnMiddleRelease(QWidget* widget, QMouseEvent* event) {
    if (event->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
        return false;
    if (isEditableText(widget)) {
        // A line edit's press has put the caret there; an area's caret goes
        // there now, as Qt's text edit pastes.
        if (auto* area = qobject_cast<TextArea*>(widget))
            area->setTextCursor(area->cursorForPosition(event->position().toPoint()));
        pasteInto(widget, QClipboard::Selection);
    }
    event->accept();
    return true;
}

void pasteInto(QWidget* widget, QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!widget || !clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection()))
        return;
    const QMimeData* data = clipboard->mimeData(mode);
    if (!data)
        return;
    if (!isForeign(data)) {
        if (data->hasText())
            insertPlainText(widget, data->text());
        return;
    }
    XSelectionReader* reader = XSelectionReader::instance();
    if (!reader) {
        // Elsewhere Qt's own reader is all there is.
        insertPlainText(widget, clipboard->text(mode));
        return;
    }
    reader->read(mode,
                 [place = std::make_shared<PendingInsert>(widget)](std::optional<QString> text) {
                     if (text)
                         place->insert(*text);
                 });
}

} // namespace platform
