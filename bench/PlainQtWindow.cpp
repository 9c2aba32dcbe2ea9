/*
 * Builds by hand, with plain Qt widgets, the window that the menu and control tables describe. The
 * menu bar comes first, then a fixed 751 x 441 white content widget, then one widget per control
 * row, named, placed and given its tooltip from that row. Pictures come from the PlainPictures
 * passed in, so a kept instance decodes each one only once. Rows on a tab page need the tab
 * panel's row to come before them in the table. The window is shown only once every widget exists.
 */
#include "PlainQtWindow.h"

#include "PlainPictures.h"
#include "menubar/MenuTable.h"
#include "platform/core/TextLimit.h"
#include "platform/core/Utf8.h"
#include "window/ControlTable.h"

#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <vector>

namespace {

using platform::qs;

// Texts keep line breaks as "\r"; Qt's widgets want "\n".
QString lines(std::string_view text) {
    return qs(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The game's ceiling on a text area, as a window written by hand keeps it:
// whatever takes the document past it is cut from the document's end.
void keepWithinCeiling(QTextEdit* area) {
    QTextDocument* document = area->document();
    QObject::connect(document, &QTextDocument::contentsChanged, area, [document] {
        // characterCount includes the document's closing paragraph separator, so an empty document
        // counts 1 and the text length is one less.
        const int length = document->characterCount() - 1;
        if (length <= platform::kAreaCeiling)
            return;
        // Selects everything from the ceiling to the end and removes it. The removal fires
        // contentsChanged again, and that second call returns at once because the length now
        // equals the ceiling.
        QTextCursor cursor(document);
        cursor.setPosition(platform::kAreaCeiling);
        cursor.setPosition(length, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

void buildMenus(QMenuBar* bar) {
    QMenu* menu = nullptr;
    for (const menubar::MenuRow& row : menubar::menuTable()) {
        // A row without a parent opens a new top-level menu, and later rows are added to it. Since
        // menu starts null, the table must begin with such a row.
        if (row.parent.empty()) {
            menu = bar->addMenu(qs(row.text));
            continue;
        }
        if (row.text == "-") {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(qs(row.text));
        if (row.keyboardShortcut)
            action->setShortcut(QKeySequence(
                qs(*row.keyboardShortcut).replace(QStringLiteral("Cmd"), QStringLiteral("Ctrl"))));
    }
}

} // namespace

PlainQtWindow::PlainQtWindow(PlainPictures& pictures) {
    using platform::ControlClass;
    setWindowTitle(QStringLiteral("メインページ"));
    buildMenus(menuBar());

    auto* content = new QWidget;
    content->setFixedSize(751, 441);
    content->setAutoFillBackground(true);
    QPalette white = content->palette();
    white.setColor(QPalette::Window, Qt::white);
    content->setPalette(white);
    setCentralWidget(content);

    QTabWidget* tabs = nullptr;
    std::vector<QWidget*> pages;
    for (const window::ControlRow& row : window::controlTable()) {
        QWidget* parent = content;
        QRect geometry(row.left, row.top, row.width, row.height);
        // A row on page n goes on pages[n-1], shifted by the tab widget's position and its tab
        // bar's height. With tabs at (10, 40), a bar 25 high and a row at (30, 100), the row lands
        // at (20, 35). A paged row met before any tab panel stays on content at table coordinates.
        if (row.page > 0 && tabs) {
            // Page widgets take coordinates relative to their page.
            parent = pages.at(static_cast<std::size_t>(row.page - 1));
            geometry.translate(-tabs->x(), -tabs->y() - tabs->tabBar()->sizeHint().height());
        }
        QWidget* widget = nullptr;
        switch (row.controlClass) {
        case ControlClass::PushButton:
            widget = new QPushButton(qs(row.text), parent);
            break;
        case ControlClass::TextField: {
            // The ceiling before the text, as the game's field takes it when
            // made: set after, it would lay the text out again.
            auto* field = new QLineEdit(parent);
            field->setMaxLength(platform::kTextCeiling);
            field->setText(qs(row.text));
            field->setPlaceholderText(qs(row.cueText));
            widget = field;
            break;
        }
        case ControlClass::Label: {
            auto* label = new QLabel(lines(row.text), parent);
            // Only textAlign 1 centres the text; every other value aligns it left.
            label->setAlignment(row.textAlign == 1 ? Qt::AlignHCenter | Qt::AlignTop
                                                   : Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case ControlClass::TextArea: {
            auto* area = new QTextEdit(parent);
            QFont font = area->font();
            font.setPointSizeF(20.0);
            area->setFont(font);
            // Connected before the text is set, so the initial text is cut as well.
            keepWithinCeiling(area);
            area->setPlainText(lines(row.text));
            widget = area;
            break;
        }
        case ControlClass::TabPanel: {
            tabs = new QTabWidget(parent);
            for (const QString& caption :
                 lines(window::tabPanelDefinition()).split(QLatin1Char('\n'))) {
                auto* page = new QWidget;
                tabs->addTab(page, caption);
                pages.push_back(page);
            }
            widget = tabs;
            break;
        }
        case ControlClass::ImageWell: {
            auto* well = new QLabel(parent);
            well->setAlignment(Qt::AlignCenter);
            well->setPixmap(pictures.pixmap(row.picture));
            widget = well;
            break;
        }
        case ControlClass::Separator: {
            auto* line = new QFrame(parent);
            // A separator at least as wide as it is tall, square included, is drawn horizontal.
            line->setFrameShape(row.width >= row.height ? QFrame::HLine : QFrame::VLine);
            widget = line;
            break;
        }
        }
        // The row's name is set as the object name, so a control can be found by the same name the
        // table uses.
        widget->setObjectName(qs(row.name));
        widget->setGeometry(geometry);
        if (!row.helpTag.empty())
            widget->setToolTip(qs(row.helpTag));
    }
    show();
}
