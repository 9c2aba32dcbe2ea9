/*
 * Rnd takes its fraction from a replaceable source if one is set, and otherwise from Qt's global
 * generator.
 */
#include "platform/core/Random.h"

#include <QRandomGenerator>
#include <utility>

namespace platform {

namespace {

std::function<double()>& replacedSource() {
    static std::function<double()> source;
    return source;
}

} // namespace

double Rnd() {
    // An empty std::function tests false, so the default generator is used.
    if (const auto& source = replacedSource())
        return source();
    return QRandomGenerator::global()->generateDouble();
}

void setRandomSource(std::function<double()> source) {
    replacedSource() = std::move(source);
}

} // namespace platform
