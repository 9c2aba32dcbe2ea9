// Building the whole window: mein (window list, 100 controls by the recipe,
// 231 lookups, 23 bindings, 12 pictures, the shared menu bar shown) against
// PlainQtWindow (the same widgets and menus by direct Qt calls). Each
// iteration builds, shows and destroys one window, with every widget polished
// (Qt polishes a widget made inside an already polished parent only from the
// event loop, and the two windows leave different shares of their widgets to
// it); "painted" variants also let the event loop lay out and paint it once.
// "cached" keeps the decoded pictures between iterations, as the game does
// after its first build: both sides' pictures are decoded by the warm-up
// build (bench_main.cpp), outside every figure; "decoding" forgets them
// before every build, so all twelve JPEGs are decoded each time on both
// sides.
#include "PlainPictures.h"
#include "PlainQtWindow.h"
#include "window/PictureItems.h"
#include "window/mein.h"

#include <QCoreApplication>
#include <QEvent>
#include <benchmark/benchmark.h>

namespace {

enum Pictures { Cached, Decoding };
enum Events { BuildOnly, Painted };

void finish(Events events) {
    if (events == Painted)
        QCoreApplication::processEvents();
    else
        QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
}

// Deletes what the window left for later, then delivers whatever else is
// still posted: Qt drops the delivered part of its queue of posted events only
// after delivering every type, and a queue that grows with every build would
// make each later build, on either side, scan a longer one.
void dropDeleted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

void buildMein(benchmark::State& state, Pictures pictures, Events events) {
    for (auto _ : state) {
        if (pictures == Decoding)
            window::pictures::resetPictureItemsForTesting();
        window::mein* window = window::mein::implicitInstance();
        finish(events);
        delete window;
        dropDeleted();
    }
}

void buildPlain(benchmark::State& state, Pictures pictures, Events events) {
    PlainPictures& cache = PlainPictures::kept();
    for (auto _ : state) {
        if (pictures == Decoding)
            cache.reset();
        auto* window = new PlainQtWindow(cache);
        finish(events);
        delete window;
        dropDeleted();
    }
}

void registerPair(const char* variant, Pictures pictures, Events events) {
    const std::string base = std::string("BuildWindow/") + variant;
    benchmark::RegisterBenchmark((base + "/mein").c_str(), buildMein, pictures, events)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "/plainQt").c_str(), buildPlain, pictures, events)
        ->Unit(benchmark::kMicrosecond);
}

const bool registered = [] {
    registerPair("cached", Cached, BuildOnly);
    registerPair("decoding", Decoding, BuildOnly);
    registerPair("cached_painted", Cached, Painted);
    registerPair("decoding_painted", Decoding, Painted);
    return true;
}();

} // namespace
