#pragma once
// A delegate: a function to call, with its target object. Kind 1 holds the
// target weakly: once the target is gone, invoking raises NilObjectException
// and calls nothing. Kind 0 holds no target and passes nullptr for it.
#include "platform/core/Exceptions.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <variant>

namespace platform {

class PushButton;
class TextField;

// The function shapes a delegate can hold. The first argument of the event
// forms is the delegate's target.
using PlainFunction = std::function<void()>;        // "(  )"
using PointerFunction = std::function<void(void*)>; // "( Ptr )"
using ActionFunction = std::function<void(QObject* target, PushButton* button)>;
using KeyDownFunction = std::function<bool(QObject* target, TextField* field, const QString& key)>;
using DelegateFunction =
    std::variant<PlainFunction, PointerFunction, ActionFunction, KeyDownFunction>;

class Delegate {
public:
    static constexpr int kNoTarget = 0;
    static constexpr int kWeakTarget = 1;

    // Throws RuntimeException for a kind other than 0 or 1.
    Delegate(DelegateFunction function, QObject* target, QString signature, int kind);

    const DelegateFunction& function() const { return function_; }
    const QString& signature() const { return signature_; }
    int kind() const { return kind_; }
    // The target, or nullptr when it is gone or the kind holds none.
    QObject* target() const { return target_.data(); }

    // Each call needs the matching function shape, else RuntimeException.
    void invoke() const;
    void invoke(void* argument) const;
    void invokeAction(PushButton* button) const;
    bool invokeKeyDown(TextField* field, const QString& key) const;

private:
    QObject* resolveTarget() const;
    template <class F> const F& as() const;

    DelegateFunction function_;
    QPointer<QObject> target_;
    QString signature_;
    int kind_;
};

std::shared_ptr<Delegate> RuntimeCreateDelegate(DelegateFunction function, QObject* target,
                                                const QString& signature, int kind);

// A method of the target's class as the handler of a push button's Action.
template <class W>
std::shared_ptr<Delegate> RuntimeCreateDelegate(void (W::*handler)(PushButton*), W* target,
                                                const QString& signature, int kind) {
    ActionFunction call = [handler](QObject* t, PushButton* button) {
        auto* window = dynamic_cast<W*>(t);
        if (!window)
            throw NilObjectException("the handler's target is gone");
        (window->*handler)(button);
    };
    return RuntimeCreateDelegate(DelegateFunction(std::move(call)), target, signature, kind);
}

// A method of the target's class as the handler of a text field's KeyDown.
template <class W>
std::shared_ptr<Delegate> RuntimeCreateDelegate(bool (W::*handler)(TextField*, const QString&),
                                                W* target, const QString& signature, int kind) {
    KeyDownFunction call = [handler](QObject* t, TextField* field, const QString& key) {
        auto* window = dynamic_cast<W*>(t);
        if (!window)
            throw NilObjectException("the handler's target is gone");
        return (window->*handler)(field, key);
    };
    return RuntimeCreateDelegate(DelegateFunction(std::move(call)), target, signature, kind);
}

} // namespace platform
