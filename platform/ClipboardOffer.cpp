#include "platform/ClipboardOffer.h"

#include "platform/TextPaste.h"
#include "platform/core/ClipboardChild.h"
#include "platform/x11/XSelectionReader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

ClipboardOffer* ClipboardOffer::instance() {
    return clipboardChild<ClipboardOffer>(
        [](QClipboard* clipboard) { return new ClipboardOffer(clipboard); });
}

ClipboardOffer::ClipboardOffer(QObject* parent)
    : QObject(parent), x_(XSelectionReader::instance()) {
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode mode) {
                if (mode == QClipboard::Clipboard)
                    update();
            });
    if (x_) {
        // Made while the window is built: the owner is asked once the event
        // loop runs, when the X layer's atoms have arrived, so the build
        // never waits on the server.
        QMetaObject::invokeMethod(this, &ClipboardOffer::update, Qt::QueuedConnection);
    } else {
        update();
    }
}

// Made a child of the QClipboard, which Qt deletes while its X connection
// is still open.
ClipboardOffer::~ClipboardOffer() = default;

void ClipboardOffer::refresh() {
    if (!known_)
        update();
}

void ClipboardOffer::update() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // On X, even asking Qt whether another program holds the clipboard waits
    // on the server; what this process holds, Qt knows without asking.
    if (x_ && !clipboard->ownsClipboard()) {
        ask();
        return;
    }
    const QMimeData* data = clipboard->mimeData();
    if (!data) {
        if (x_)
            x_->dropQuestion();
        set(false, true);
        return;
    }
    // Reading another program's data, and on X even its list of formats,
    // waits on it.
    if (!isForeign(data)) {
        if (x_)
            x_->dropQuestion();
        set(data->hasText() && !data->text().isEmpty(), true);
    } else if (x_) {
        ask();
    } else {
        set(data->hasText(), true);
    }
}

void ClipboardOffer::ask() {
    set(false, false);
    x_->askClipboardOffer([self = QPointer<ClipboardOffer>(this)](bool text) {
        if (self)
            self->set(text, true);
    });
}

void ClipboardOffer::set(bool text, bool known) {
    known_ = known;
    if (text == text_)
        return;
    text_ = text;
    emit changed();
}

} // namespace platform
