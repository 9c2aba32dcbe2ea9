/*
 * Builds delegates and calls them in two steps: as() picks the stored function shape, raising
 * RuntimeException when the shape differs or the function is empty, and then resolveTarget() gives
 * nullptr for kind 0, or the live target for kind 1, raising NilObjectException when that target
 * is gone.
 */
#include "platform/Delegate.h"

#include "platform/core/Exceptions.h"

namespace platform {

Delegate::Delegate(DelegateFunction function, QObject* target, QString signature, int kind)
    : function_(std::move(function)), signature_(std::move(signature)), kind_(kind) {
    if (kind != kNoTarget && kind != kWeakTarget)
        throw RuntimeException("unknown delegate kind " + std::to_string(kind));
    // Kind 0 keeps no target, so target() returns nullptr even when one was passed.
    if (kind == kWeakTarget)
        target_ = target;
}

template <class F> const F& Delegate::as() const {
    const F* function = std::get_if<F>(&function_);
    // An empty std::function of the right shape is rejected as well.
    if (!function || !*function)
        throw RuntimeException("the delegate \"" + signature_.toStdString() +
                               "\" cannot be called this way");
    return *function;
}

QObject* Delegate::resolveTarget() const {
    if (kind_ != kWeakTarget)
        return nullptr;
    QObject* target = target_.data();
    if (!target)
        throw NilObjectException("the delegate's target is gone");
    return target;
}

void Delegate::invoke() const {
    const auto& function = as<PlainFunction>();
    // The result is dropped: the call runs only so that a gone target raises before the function
    // runs.
    resolveTarget();
    function();
}

void Delegate::invoke(void* argument) const {
    const auto& function = as<PointerFunction>();
    resolveTarget();
    function(argument);
}

void Delegate::invokeAction(PushButton* button) const {
    const auto& function = as<ActionFunction>();
    // The target is resolved as an argument, before the call, so a gone target means the handler
    // never runs.
    function(resolveTarget(), button);
}

bool Delegate::invokeKeyDown(TextField* field, const QString& key) const {
    const auto& function = as<KeyDownFunction>();
    return function(resolveTarget(), field, key);
}

std::shared_ptr<Delegate> RuntimeCreateDelegate(DelegateFunction function, QObject* target,
                                                const QString& signature, int kind) {
    return std::make_shared<Delegate>(std::move(function), target, signature, kind);
}

} // namespace platform
