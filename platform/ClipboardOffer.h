#pragma once
// What the system clipboard offers for pasting, known without waiting on the
// program that holds it. Qt reads another program's clipboard synchronously
// and on X waits seconds for an owner that does not answer; asking it each
// time the Edit menu's state may change would freeze every key press. So the
// answer is kept here. Data of this process is read directly. Another X
// program is asked for its formats in the background whenever the clipboard
// changes hands, and until it answers nothing counts as offered; it offers
// text when a paste would find a text target among them (XSelectionReader).
// Elsewhere (Wayland) the formats that came with the offer are used; no data
// is read.
#include <QObject>
#include <QPointer>

namespace platform {

class XSelectionReader;

class ClipboardOffer : public QObject {
    Q_OBJECT
public:
    // The application's one (made on first use, owned by its QClipboard), or
    // nullptr without a QGuiApplication.
    static ClipboardOffer* instance();
    ~ClipboardOffer() override;

    // Plain text, as far as known now.
    bool hasText() const { return text_; }
    // False while another program's answer is awaited.
    bool isKnown() const { return known_; }

    // Asks again if the holder has not answered yet; returns at once.
    void refresh();

signals:
    // What is offered has changed.
    void changed();

private:
    explicit ClipboardOffer(QObject* parent);
    void update();
    void ask();
    void set(bool text, bool known);

    bool text_ = false;
    bool known_ = false;
    QPointer<XSelectionReader> x_; // on X only
};

} // namespace platform
