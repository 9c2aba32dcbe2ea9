#pragma once
// What the tests on a real X server share: the clipboard_owner tool in a
// process of its own, real input through the XTEST extension, a watch on the
// event loop, and the game window on Qt's xcb platform.
#include "support/GuiTest.h"
#include "window/mein.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

class QWidget;

// A child process that prints lines: started, read line by line, fed
// commands; it ends with this object.
class LineProcess {
public:
    LineProcess(const QString& program, const QStringList& arguments);
    ~LineProcess();

    // The next line, without its end; empty when none came within `ms`.
    QByteArray readLine(int ms = 60'000);
    // The next line starting with `prefix`, skipping others.
    QByteArray readLineStartingWith(const QByteArray& prefix, int ms = 60'000);
    void write(const QByteArray& line);
    QProcess& process() { return process_; }

private:
    QProcess process_;
};

// The clipboard_owner tool (tests/xclipboard/ClipboardOwner.cpp).
class ClipboardOwner : public LineProcess {
public:
    explicit ClipboardOwner(const QStringList& arguments);

    bool ready() const { return ready_; }
    // The requests for the selection the holder has received, including every
    // one this process has sent so far.
    int requests();
    // Lets the holder answer what it held and everything after.
    void answer();

private:
    bool ready_ = false;
};

// Qt's own connection to the X server.
xcb_connection_t* qtConnection();

// Real input, as from a mouse and keyboard, through XTEST on Qt's
// connection: the server delivers it to whatever window is there.
void fakeClick(QPoint root, int button);
void fakeKey(xcb_keysym_t keysym, bool control);

// An X window's point, or a widget's, in root window coordinates, as the
// server has it.
QPoint rootPosition(xcb_window_t window, QPoint local);
QPoint rootPosition(const QWidget* widget, QPoint local);

// Sets no owner for the selection: nothing copied.
void clearSelection(const char* name);

// Measures the longest time the event loop went without running a timer,
// up to now: a stall that has only just ended counts too.
class LoopWatch {
public:
    LoopWatch();
    qint64 longestGapMs() const { return std::max(longest_, clock_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// The real game window, shown and active, for each test.
class GameWindowTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    window::mein* window = nullptr;
};
