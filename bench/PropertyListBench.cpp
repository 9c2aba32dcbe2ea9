// Applying one control's property list (SetProperties with TextField1's real
// list) against setting the same properties by direct Qt calls on a
// QLineEdit.
//   Fresh:   a new field in a plain parent widget each iteration, then
//            destroyed: the list's first application, widget creation
//            included on both sides.
//   Reapply: the list applied again to the built window's TextField1, whose
//            properties already hold those values; the twin repeats its
//            calls on the plain window's field.
#include "PlainPictures.h"
#include "PlainQtWindow.h"
#include "QuietMein.h"
#include "platform/TextField.h"
#include "platform/core/PropertyTarget.h"
#include "window/ControlTable.h"
#include "window/PropertyLists.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <limits>

namespace {

const window::ControlRow& textField1() {
    return *window::findControl("TextField1");
}

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What TextField1's list sets, by direct Qt calls, each once.
void setPlainly(QLineEdit* field, const window::ControlRow& row) {
    field->setObjectName(qs(row.name));
    field->setGeometry(row.left, row.top, row.width, row.height);
    field->setFocusPolicy(Qt::StrongFocus);
    field->setFrame(true);
    field->setEchoMode(QLineEdit::Normal);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
    field->setEnabled(true);
    field->setVisible(true);
    field->setToolTip(qs(row.helpTag));
    QFont font = QApplication::font(field);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    field->setFont(font);
    field->setPlaceholderText(qs(row.cueText));
    const QString text = qs(row.text);
    if (field->text() != text)
        field->setText(text);
    field->setReadOnly(false);
    field->setMaxLength(std::numeric_limits<int>::max()); // LimitText 0: no limit
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void freshPlatform(benchmark::State& state) {
    QWidget parent;
    const QByteArray& list = window::controlPropertyList(textField1());
    for (auto _ : state) {
        auto* field = new platform::TextField(&parent);
        platform::SetProperties(*field, QByteArrayView(list));
        delete field;
    }
}

void freshPlain(benchmark::State& state) {
    QWidget parent;
    const window::ControlRow& row = textField1();
    for (auto _ : state) {
        auto* field = new QLineEdit(&parent);
        setPlainly(field, row);
        delete field;
    }
}

void reapplyPlatform(benchmark::State& state) {
    auto* window = new QuietMein(0.0);
    window->Constructor();
    auto* field =
        dynamic_cast<platform::TextField*>(window->ControlByName(QStringLiteral("TextField1")));
    const QByteArray& list = window::controlPropertyList(textField1());
    for (auto _ : state)
        platform::SetProperties(*field, QByteArrayView(list));
    delete window;
}

void reapplyPlain(benchmark::State& state) {
    PlainPictures pictures;
    auto* window = new PlainQtWindow(pictures);
    auto* field = window->findChild<QLineEdit*>(QStringLiteral("TextField1"));
    const window::ControlRow& row = textField1();
    for (auto _ : state)
        setPlainly(field, row);
    delete window;
}

BENCHMARK(freshPlatform)->Name("SetProperties/TextField1/Fresh/platform");
BENCHMARK(freshPlain)->Name("SetProperties/TextField1/Fresh/plainQt");
BENCHMARK(reapplyPlatform)->Name("SetProperties/TextField1/Reapply/platform");
BENCHMARK(reapplyPlain)->Name("SetProperties/TextField1/Reapply/plainQt");

} // namespace
