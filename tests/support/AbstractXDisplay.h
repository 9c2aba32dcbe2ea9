#pragma once
// A listening socket for an X display of a test's own: the abstract Unix
// socket libxcb tries first for display ":N", on a number far above those
// Xvfb -displayfd picks (it counts up from 0) and taken by no server on the
// machine.
struct AbstractXDisplay {
    int listener = -1; // non-blocking, close-on-exec
    int number = -1;   // -1 when no number was free
};

AbstractXDisplay listenAsFreeXDisplay();
