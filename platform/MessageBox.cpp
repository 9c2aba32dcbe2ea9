#include "platform/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QWindow>
#include <QtMath>
#include <limits>

namespace platform {

namespace {

// The start of the character (grapheme cluster) that holds `position`. Looks
// only at a short stretch around it: a cluster longer than that is cut
// between two code points, never inside a surrogate pair.
qsizetype characterStart(const QString& text, qsizetype position) {
    constexpr qsizetype kReach = 32;
    const qsizetype from = qMax<qsizetype>(position - kReach, 0);
    const qsizetype to = qMin(position + kReach, text.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
    finder.setPosition(position - from);
    if (finder.isAtBoundary())
        return position;
    // The stretch's own start counts as a boundary only where the text starts.
    const qsizetype previous = finder.toPreviousBoundary();
    if (previous > 0 || (previous == 0 && from == 0))
        return from + previous;
    return position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
                   text.at(position - 1).isHighSurrogate()
               ? position - 1
               : position;
}

// What the box's view shows of a message: the whole message, or its start and
// its end with a line between them that stands for the characters left out.
class ShownText {
public:
    explicit ShownText(const QString& message) {
        if (message.size() <= kMessageBoxMostShownCharacters) {
            text_ = message;
            headEnd_ = tailStart_ = markerEnd_ = message.size();
            return;
        }
        headEnd_ = characterStart(message, kMessageBoxShownEndCharacters);
        tailStart_ = characterStart(message, message.size() - kMessageBoxShownEndCharacters);
        // In the window's language, with its full-width brackets and stop.
        const QString marker =
            QStringLiteral("\n［……%1 文字は表示していません。Ctrl+C で全文をコピーできます……］\n")
                .arg(QLocale().toString(tailStart_ - headEnd_));
        text_ = message.first(headEnd_) + marker;
        markerEnd_ = text_.size();
        text_ += message.sliced(tailStart_);
    }

    const QString& text() const { return text_; }

    // The part of the message that the shown characters [from, to) stand for.
    // The line between start and end stands for the characters it leaves out.
    QString messagePart(const QString& message, qsizetype from, qsizetype to) const {
        const qsizetype start = from <= headEnd_     ? from
                                : from >= markerEnd_ ? tailStart_ + (from - markerEnd_)
                                                     : headEnd_;
        const qsizetype end = to <= headEnd_     ? to
                              : to >= markerEnd_ ? tailStart_ + (to - markerEnd_)
                                                 : tailStart_;
        return message.sliced(start, qMax<qsizetype>(end - start, 0));
    }

private:
    QString text_;
    qsizetype headEnd_ = 0;   // the message's characters before it show first
    qsizetype tailStart_ = 0; // those from it on show last
    qsizetype markerEnd_ = 0; // where the shown end starts in text_
};

// Shows a message in a read-only view; copying a selection copies what the
// selected characters stand for in the message.
class MessageView : public QPlainTextEdit {
public:
    MessageView(const QString& message, QWidget* parent)
        : QPlainTextEdit(parent), message_(message), shown_(message) {}

    const QString& shownText() const { return shown_.text(); }

protected:
    QMimeData* createMimeDataFromSelection() const override {
        const QTextCursor cursor = textCursor();
        auto* data = new QMimeData;
        data->setText(shown_.messagePart(message_, cursor.selectionStart(), cursor.selectionEnd()));
        return data;
    }

private:
    QString message_;
    ShownText shown_;
};

struct Wrapped {
    int height = 0;
    bool overflows = false;
};

// The height `text` takes wrapped at `width`, counted up to a little past
// `limit`, and whether some line is wider than `width` (a word too long for
// it, when the mode breaks only between words).
Wrapped wrap(QString text, const QFont& font, int width, QTextOption::WrapMode mode, int limit) {
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    Wrapped wrapped;
    qreal height = 0;
    layout.beginLayout();
    // Line by line, so that a text of megabytes costs only what fits.
    for (QTextLine line = layout.createLine(); line.isValid() && height <= limit;
         line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
        wrapped.overflows = wrapped.overflows || line.naturalTextWidth() > width;
    }
    layout.endLayout();
    wrapped.height = qCeil(qMin(height, qreal(std::numeric_limits<int>::max() / 2)));
    return wrapped;
}

// The height of `text` wrapped at `width`, counted up to a little past
// `limit`. Measures ever longer beginnings of the text, since a longer text
// never takes fewer lines: a text of megabytes costs about what fills `limit`.
int wrappedHeight(const QString& text, const QFont& font, int width, QTextOption::WrapMode mode,
                  int limit) {
    for (qsizetype length = 4096;; length *= 2) {
        const bool whole = length >= text.size();
        const int height = wrap(whole ? text : text.first(length), font, width, mode, limit).height;
        if (whole || height > limit)
            return height;
    }
}

class FittingMessageBox : public QMessageBox {
public:
    FittingMessageBox(Icon icon, QWidget* parent)
        : QMessageBox(icon, QGuiApplication::applicationDisplayName(), QString(), Ok, parent) {
        if (QLabel* text = label())
            text->installEventFilter(this);
    }

    // Shows the text in a scrolling view, wrapped at the box's width, in
    // place of the label, which keeps the text for text(). The view gets its
    // size and text once the box shows.
    void scrollText();

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (!view_ && !fitsOnScreen())
            scrollText();
        // Sized here, where the screen and the window frame are known, and
        // only then given its text: the view lays its text out again at every
        // change of its width.
        if (view_ && !viewFilled_) {
            fitView();
            view_->setPlainText(view_->shownText());
            viewFilled_ = true;
            adjustPosition(parentWidget());
        }
    }

    // QMessageBox copies nothing on this platform; the box copies its whole
    // text, whatever it shows of it.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            copyText();
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    // In the label or the view, Ctrl+C copies the selection, and the whole
    // text when nothing is selected.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && !selects(watched)) {
            copyText();
            return true;
        }
        return QMessageBox::eventFilter(watched, event);
    }

private:
    QLabel* label() const { return findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }
    QRect screenArea() const;
    QSize frameExtent() const;
    bool fitsOnScreen() const;
    int layoutHeight(int width) const;
    void fitView();
    bool selects(const QObject* widget) const {
        if (const QLabel* text = label(); widget == text)
            return text->hasSelectedText();
        return widget == view_ && view_->textCursor().hasSelection();
    }
    void copyText() const {
        const QString informative = informativeText();
        QGuiApplication::clipboard()->setText(
            informative.isEmpty() ? text() : text() + QLatin1Char('\n') + informative);
    }

    MessageView* view_ = nullptr;
    bool viewFilled_ = false;
};

// The box is centred over its parent, so it shows on the parent's screen.
QRect FittingMessageBox::screenArea() const {
    const QWidget* over = parentWidget() ? parentWidget()->window() : this;
    const QScreen* screen = over->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// What the window frame adds to the box. A window manager tells a window's
// frame only once it shows it: until then the parent's stands for the box's.
QSize FittingMessageBox::frameExtent() const {
    QSize extent;
    if (const QWindow* window = windowHandle()) {
        const QMargins margins = window->frameMargins();
        extent = QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }
    if (const QWidget* parent = parentWidget() ? parentWidget()->window() : nullptr;
        parent && parent->isVisible())
        extent = extent.expandedTo(parent->frameGeometry().size() - parent->size());
    return extent;
}

bool FittingMessageBox::fitsOnScreen() const {
    const QRect area = screenArea();
    if (area.isEmpty())
        return true;
    const QSize frame = size() + frameExtent();
    if (frame.width() > area.width() || frame.height() > area.height())
        return false;
    // QMessageBox widens the box for a long word only up to a limit; past
    // it the label cuts the word at its edge.
    const QLabel* text = label();
    return !text || !text->isVisible() || !text->wordWrap() ||
           !wrap(text->text(), text->font(), text->contentsRect().width(), QTextOption::WordWrap,
                 std::numeric_limits<int>::max())
                .overflows;
}

int FittingMessageBox::layoutHeight(int width) const {
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                         : layout()->totalMinimumSize().height();
}

void FittingMessageBox::scrollText() {
    QLabel* text = label();
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (view_ || !text || !grid)
        return;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    grid->getItemPosition(grid->indexOf(text), &row, &column, &rowSpan, &columnSpan);

    view_ = new MessageView(text->text(), this);
    view_->installEventFilter(this);
    view_->setObjectName(QStringLiteral("MessageText"));
    view_->setReadOnly(true);
    view_->setTextInteractionFlags(text->textInteractionFlags() | Qt::TextSelectableByKeyboard);
    view_->setFrameShape(QFrame::NoFrame);
    view_->viewport()->setAutoFillBackground(false);
    view_->setFont(text->font());
    view_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->hide();
    grid->addWidget(view_, row, column, rowSpan, columnSpan);
    // A child made while its window shows stays hidden until asked.
    view_->show();
}

// As wide as QMessageBox makes a box whose text wraps; as tall as the text,
// up to what the screen leaves.
void FittingMessageBox::fitView() {
    QLayout* grid = layout();
    const QRect area = screenArea();
    const QSize frame = frameExtent();
    const int boxWidth = qMin(area.width() / 2, 500);
    view_->setFixedSize(boxWidth, 0);
    grid->activate();
    const int viewWidth = qMax(2 * boxWidth - grid->totalMinimumSize().width(), 1);
    view_->setFixedWidth(viewWidth);
    grid->activate();
    const int room = area.height() - frame.height() - layoutHeight(boxWidth);
    const int margins = 2 * qCeil(view_->document()->documentMargin()) + 2 * view_->frameWidth();
    const int textWidth = viewWidth - margins - view_->verticalScrollBar()->sizeHint().width();
    const int needed =
        wrappedHeight(view_->shownText(), view_->font(), textWidth, view_->wordWrapMode(), room) +
        margins;
    view_->setFixedHeight(qMax(qMin(needed, room), view_->fontMetrics().lineSpacing() + margins));
    grid->activate();
    const int width = grid->totalMinimumSize().width();
    setFixedSize(width, layoutHeight(width));
}

} // namespace

void execMessageBox(QWidget* over, QMessageBox::Icon icon, const QString& text,
                    const QString& informativeText) {
    QWidget* parent = over ? over->window() : QApplication::activeWindow();
    // The parent owns the box: should it go while the box shows, it takes the
    // box with it.
    const QPointer<FittingMessageBox> box = new FittingMessageBox(icon, parent);
    // Plain before the text arrives: a text that looks like markup is never
    // parsed as such.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    if (!informativeText.isEmpty())
        box->setInformativeText(informativeText);
    box->setWindowModality(Qt::ApplicationModal);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    // A text the box cuts scrolls at once: QMessageBox lays its label out
    // afresh whenever it sizes the box, which would take seconds for a long
    // text, and no screen shows that much whole.
    if (text.size() > kMessageBoxMostShownCharacters)
        box->scrollText();
    box->exec();
    delete box.data();
}

} // namespace platform
