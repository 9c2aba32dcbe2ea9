#pragma once
// The application's one object of a kind, made on first use as a child of
// Qt's clipboard. Qt deletes the clipboard while its platform (on X, its
// connection) is still open, so such an object may still speak to it as it
// goes; and an application object made later gets new ones.
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace platform {

// Where the one of a kind is kept.
template <class T> QPointer<T>& clipboardChildSlot() {
    static QPointer<T> one;
    return one;
}

// The object, made by `make` with the clipboard as its parent if there is
// none yet; `make` may return nullptr where there is nothing to make (and
// is asked again at the next call). nullptr without a QGuiApplication.
template <class T, class Make> T* clipboardChild(Make make) {
    QPointer<T>& one = clipboardChildSlot<T>();
    if (!one && qGuiApp) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            one = make(clipboard);
    }
    return one;
}

} // namespace platform
