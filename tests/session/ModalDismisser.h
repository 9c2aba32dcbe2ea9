#pragma once
// Plays the player's part for modal windows: while it runs, whenever a
// modal window is up it notes the box's text and clicks its button (a
// message box), or closes it (anything else, noted as foreign).
#include <QObject>
#include <QStringList>
#include <QTimer>

class ModalDismisser : public QObject {
public:
    ModalDismisser();

    // Texts of the boxes dismissed since the last take, in order.
    QStringList take();
    // Modal windows that were no message box.
    int foreignModals() const { return foreign_; }

private:
    void dismiss();

    QTimer timer_;
    QStringList texts_;
    int foreign_ = 0;
};
