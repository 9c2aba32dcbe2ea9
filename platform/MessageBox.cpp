#include "platform/MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextLayout>
#include <QWindow>
#include <QtMath>
#include <limits>

namespace platform {

namespace {

// Beyond this many characters the text scrolls at once: QMessageBox lays its
// label out afresh whenever it sizes the box, which would take seconds for a
// long text, and no screen shows that much whole.
constexpr qsizetype kMostLabelCharacters = 10'000;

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
        : QMessageBox(icon, QGuiApplication::applicationDisplayName(), QString(), Ok, parent) {}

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
        // only then given its text: the view lays a long text out again at
        // every change of its width.
        if (view_ && view_->document()->isEmpty()) {
            fitView();
            view_->setPlainText(label()->text());
            adjustPosition(parentWidget());
        }
    }

private:
    QLabel* label() const { return findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }
    QRect screenArea() const;
    QSize frameExtent() const;
    bool fitsOnScreen() const;
    int layoutHeight(int width) const;
    void fitView();

    QPlainTextEdit* view_ = nullptr;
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

    view_ = new QPlainTextEdit(this);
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
        wrappedHeight(label()->text(), view_->font(), textWidth, view_->wordWrapMode(), room) +
        margins;
    view_->setFixedHeight(qMax(qMin(needed, room), view_->fontMetrics().lineSpacing() + margins));
    grid->activate();
    const int width = grid->totalMinimumSize().width();
    setFixedSize(width, layoutHeight(width));
}

} // namespace

void execMessageBox(QMessageBox::Icon icon, const QString& text, const QString& informativeText) {
    FittingMessageBox box(icon, QApplication::activeWindow());
    // Plain before the text arrives: a text that looks like markup is never
    // parsed as such.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (!informativeText.isEmpty())
        box.setInformativeText(informativeText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (text.size() > kMostLabelCharacters)
        box.scrollText();
    box.exec();
}

} // namespace platform
