// Applying one control's property list (SetProperties with TextField1's real
// list) against setting the same properties by direct Qt calls on a
// QLineEdit.
//   Fresh:   a new field in a plain parent widget each iteration, then
//            destroyed: the list's first application, widget creation
//            included on both sides.
//   Reapply: the list applied again to the built window's TextField1, whose
//            properties already hold those values; the twin repeats its
//            calls on the plain window's field. Both windows are shown and
//            painted once before the timing starts.
// Both sides end with the same field: like SetProperties, the twin gives the
// field a palette or a font only where the list's colours or text style
// differ from what it shows (setting either costs Qt a resolve and change
// events, and neither differs here). Each Fresh pair checks that the two
// fields agree, and reports an error if they do not.
#include "PlainPictures.h"
#include "PlainQtWindow.h"
#include "QuietMein.h"
#include "platform/TextField.h"
#include "platform/core/PropertyTarget.h"
#include "platform/core/TextLimit.h"
#include "platform/core/Utf8.h"
#include "window/ControlTable.h"
#include "window/PropertyLists.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

const window::ControlRow& textField1() {
    return *window::findControl("TextField1");
}

using platform::qs;

// What TextField1's list sets, by direct Qt calls, each once.
void setPlainly(QLineEdit* field, const window::ControlRow& row) {
    field->setObjectName(qs(row.name));
    field->setGeometry(row.left, row.top, row.width, row.height);
    field->setFocusPolicy(Qt::StrongFocus);
    field->setFrame(true);
    field->setEchoMode(QLineEdit::Normal);
    const QPalette& shown = field->palette();
    if (shown.color(QPalette::Text) != QColor(Qt::black) ||
        shown.color(QPalette::Base) != QColor(Qt::white)) {
        QPalette palette = shown;
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::Base, Qt::white);
        field->setPalette(palette);
    }
    field->setEnabled(true);
    field->setVisible(true);
    field->setToolTip(qs(row.helpTag));
    const QFont& font = field->font();
    if (font.bold() || font.italic() || font.underline()) {
        QFont plain = QApplication::font(field);
        plain.setBold(false);
        plain.setItalic(false);
        plain.setUnderline(false);
        field->setFont(plain);
    }
    field->setPlaceholderText(qs(row.cueText));
    const QString text = qs(row.text);
    if (field->text() != text)
        field->setText(text);
    field->setReadOnly(false);
    field->setMaxLength(platform::kTextCeiling); // LimitText 0: the ceiling
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// What a field shows and holds after its list, as text, for comparing.
QString stateOf(const QLineEdit& field) {
    const QRect g = field.geometry();
    return QStringLiteral("%1 %2,%3 %4x%5 visible %6 enabled %7 focus %8 frame %9 echo %10 "
                          "own font %11 own palette %12 font \"%13\" text %14 base %15 "
                          "tip \"%16\" cue \"%17\" text \"%18\" read-only %19 max %20 "
                          "align %21")
        .arg(field.objectName())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(field.isVisibleTo(field.parentWidget()))
        .arg(field.isEnabled())
        .arg(int(field.focusPolicy()))
        .arg(field.hasFrame())
        .arg(int(field.echoMode()))
        .arg(field.testAttribute(Qt::WA_SetFont))
        .arg(field.testAttribute(Qt::WA_SetPalette))
        .arg(field.font().toString())
        .arg(field.palette().color(QPalette::Text).name())
        .arg(field.palette().color(QPalette::Base).name())
        .arg(field.toolTip())
        .arg(field.placeholderText())
        .arg(field.text())
        .arg(field.isReadOnly())
        .arg(field.maxLength())
        .arg(int(field.alignment()));
}

// Both sides' fresh field, once, outside the timing: they must agree for the
// pair to time the same work.
void checkSameField(benchmark::State& state) {
    QWidget parent;
    platform::TextField ours(&parent);
    platform::SetProperties(ours, QByteArrayView(window::controlPropertyList(textField1())));
    QLineEdit plain(&parent);
    setPlainly(&plain, textField1());
    const QString a = stateOf(ours), b = stateOf(plain);
    if (a != b)
        state.SkipWithError(("the two fields differ:\n  ours:     " + a + "\n  plain Qt: " + b)
                                .toStdString()
                                .c_str());
}

void freshPlatform(benchmark::State& state) {
    QWidget parent;
    const QByteArray& list = window::controlPropertyList(textField1());
    for (auto _ : state) {
        auto* field = new platform::TextField(&parent);
        platform::SetProperties(*field, QByteArrayView(list));
        delete field;
    }
    checkSameField(state);
}

void freshPlain(benchmark::State& state) {
    QWidget parent;
    const window::ControlRow& row = textField1();
    for (auto _ : state) {
        auto* field = new QLineEdit(&parent);
        setPlainly(field, row);
        delete field;
    }
    checkSameField(state);
}

// The Reapply pair's fields after their loops: each run is checked against
// the first one, whichever side that was.
void checkReapplied(benchmark::State& state, const QLineEdit& field) {
    static QString first;
    const QString now = stateOf(field);
    if (first.isEmpty())
        first = now;
    else if (now != first)
        state.SkipWithError(
            ("the two fields differ:\n  " + first + "\n  " + now).toStdString().c_str());
}

void reapplyPlatform(benchmark::State& state) {
    auto* window = new QuietMein(0.0);
    window->Constructor();
    QCoreApplication::processEvents();
    auto* field =
        dynamic_cast<platform::TextField*>(window->ControlByName(QStringLiteral("TextField1")));
    const QByteArray& list = window::controlPropertyList(textField1());
    for (auto _ : state)
        platform::SetProperties(*field, QByteArrayView(list));
    checkReapplied(state, *field);
    delete window;
}

void reapplyPlain(benchmark::State& state) {
    auto* window = new PlainQtWindow(PlainPictures::kept());
    QCoreApplication::processEvents();
    auto* field = window->findChild<QLineEdit*>(QStringLiteral("TextField1"));
    const window::ControlRow& row = textField1();
    for (auto _ : state)
        setPlainly(field, row);
    checkReapplied(state, *field);
    delete window;
}

BENCHMARK(freshPlatform)->Name("SetProperties/TextField1/Fresh/platform");
BENCHMARK(freshPlain)->Name("SetProperties/TextField1/Fresh/plainQt");
BENCHMARK(reapplyPlatform)->Name("SetProperties/TextField1/Reapply/platform");
BENCHMARK(reapplyPlain)->Name("SetProperties/TextField1/Reapply/plainQt");

} // namespace
