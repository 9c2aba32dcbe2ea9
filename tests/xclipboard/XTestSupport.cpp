/*
 * Helpers for the X clipboard tests: child programs spoken to by lines on stdin and stdout, fake X
 * input sent on Qt's own xcb connection, translation to root coordinates, and a fixture that opens
 * the game window and waits until it is active. Because the input goes on Qt's connection,
 * fakeClick, fakeKey and clearSelection end with a round trip, so the server has handled every
 * request before they return. ClipboardOwner reads the child's first line in its constructor, so
 * ready() is known before any test step; requests() uses the same round trip before asking the
 * child for its count.
 */
#include "XTestSupport.h"

#include "app/Startup.h"
#include "menubar/MenuBar1.h"
#include "platform/Runtime.h"
#include "support/EventLoopRunner.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <xcb/xtest.h>

namespace {

// The server has handled everything this process sent before it.
void roundTrip() {
    // The server answers requests in order, so this reply only comes once everything sent before
    // it on Qt's connection is handled; the reply itself is freed unread.
    xcb_connection_t* connection = qtConnection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

LineProcess::LineProcess(const QString& program, const QStringList& arguments) {
    // The child's stderr goes straight to the test's own, so only its stdout lines are read here.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, arguments);
    process_.waitForStarted();
}

LineProcess::~LineProcess() {
    // Closing stdin lets the child end by itself; it is given 10 s, then killed and waited for.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10'000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

QByteArray LineProcess::readLine(int ms) {
    QElapsedTimer clock;
    clock.start();
    // Polls in 50 ms steps and stops at a whole line, at the time limit or when the child is no
    // longer running; an empty result means no line came.
    while (!process_.canReadLine() && clock.elapsed() < ms && process_.state() == QProcess::Running)
        process_.waitForReadyRead(50);
    return process_.canReadLine() ? process_.readLine().trimmed() : QByteArray();
}

QByteArray LineProcess::readLineStartingWith(const QByteArray& prefix, int ms) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Each read gets only the time still left, so lines without the prefix can't stretch the
        // wait: with 10 ms, two unrelated lines and no match still end within about 10 ms.
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return {};
        const QByteArray line = readLine(static_cast<int>(left));
        // An empty line, from a timeout, an exited child or a blank line, ends the search as well.
        if (line.isEmpty() || line.startsWith(prefix))
            return line;
    }
}

void LineProcess::write(const QByteArray& line) {
    process_.write(line + '\n');
    process_.waitForBytesWritten();
}

ClipboardOwner::ClipboardOwner(const QStringList& arguments)
    : LineProcess(QStringLiteral(CLIPBOARD_OWNER), arguments) {
    // Anything but exactly "ready" as the first line leaves the owner not ready.
    ready_ = readLine() == "ready";
}

int ClipboardOwner::requests() {
    // Everything this process sent is handled, so the holder's own round
    // trip sees it all.
    roundTrip();
    write("ping");
    const QByteArray pong = readLine();
    if (!pong.startsWith("pong "))
        return -1;
    // "pong 3" gives 3; any other answer, or none, gives -1.
    return pong.mid(5).toInt();
}

void ClipboardOwner::answer() {
    write("answer");
}

xcb_connection_t* qtConnection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

namespace {

xcb_keycode_t keycodeOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    xcb_keycode_t found = 0;
    if (reply) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        for (int i = 0; i < count * perCode && !found; ++i) {
            if (syms[i] == keysym)
                found = static_cast<xcb_keycode_t>(setup->min_keycode + i / perCode);
        }
    }
    std::free(reply);
    return found;
}

void fake(std::uint8_t type, std::uint8_t detail, QPoint root = {}) {
    xcb_connection_t* connection = qtConnection();
    const xcb_window_t rootWindow = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // No round trip here: the public helpers send all their events first, then one round trip.
    xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, rootWindow,
                        static_cast<std::int16_t>(root.x()), static_cast<std::int16_t>(root.y()),
                        0);
}

} // namespace

void fakeClick(QPoint root, int button) {
    fake(XCB_MOTION_NOTIFY, 0, root);
    fake(XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button));
    fake(XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button));
    roundTrip();
}

void fakeKey(xcb_keysym_t keysym, bool control) {
    xcb_connection_t* connection = qtConnection();
    const xcb_keycode_t key = keycodeOf(connection, keysym);
    const xcb_keycode_t ctrl = keycodeOf(connection, 0xffe3); // Control_L
    // Control is held down around the key: pressed before it, released after it.
    if (control)
        fake(XCB_KEY_PRESS, ctrl);
    fake(XCB_KEY_PRESS, key);
    fake(XCB_KEY_RELEASE, key);
    if (control)
        fake(XCB_KEY_RELEASE, ctrl);
    roundTrip();
}

QPoint rootPosition(xcb_window_t window, QPoint local) {
    xcb_connection_t* connection = qtConnection();
    const xcb_window_t rootWindow = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, window, rootWindow,
                                  static_cast<std::int16_t>(local.x()),
                                  static_cast<std::int16_t>(local.y())),
        nullptr);
    // A failed translation gives (0, 0).
    const QPoint root = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    std::free(reply);
    return root;
}

QPoint rootPosition(const QWidget* widget, QPoint local) {
    const QWidget* top = widget->window();
    // Positions inside the widget are taken to its top-level window first, whose native window the
    // server can translate.
    return rootPosition(static_cast<xcb_window_t>(top->winId()), widget->mapTo(top, local));
}

void clearSelection(const char* name) {
    xcb_connection_t* connection = qtConnection();
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t selection = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    // The atom is created if it does not exist yet; the selection's owner is then set to none.
    if (selection != XCB_NONE)
        xcb_set_selection_owner(connection, XCB_NONE, selection, XCB_CURRENT_TIME);
    roundTrip();
}

LoopWatch::LoopWatch() {
    clock_.start();
    // The timer should fire every 10 ms, so the longest gap between two ticks, about 10 ms more
    // than the longest stretch without the event loop running, is what longestGapMs() reports.
    QObject::connect(&timer_, &QTimer::timeout,
                     [this] { longest_ = std::max(longest_, clock_.restart()); });
    timer_.start(10);
}

void GameWindowTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
    app::NewAppInstance();
    app::MakeDefaultView();
    window = qobject_cast<window::mein*>(platform::GetImplicitWindow(QStringLiteral("mein.mein")));
    ASSERT_NE(window, nullptr);
    // No window manager here to give it the focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30'000));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 30'000));
}

void GameWindowTest::TearDown() {
    GuiTest::TearDown();
    platform::RuntimeExit();
    menubar::MenuBar1::implicitInstanceExit();
}
