// The baseline of the start-up benchmark: the floor of any program whose main window has the
// program's kinds of parts. A plain Qt Widgets program shows one main window with a menu bar of
// four menus, a toolbar of eight buttons with icons and a table view of 20 rows of text as its
// central widget (the menus and the table draw text, so the fonts are loaded as they are for any
// window with a menu), reports it on its standard output as the program's end-to-end mode does,
// and ends. It reads no files of its own, opens no database and no link.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

namespace {

constexpr int kRows = 20;
constexpr int kColumns = 8;
constexpr int kToolButtons = 8;

void addMenus(QMainWindow& window) {
    const char* const menus[] = {"&File", "&Measurement", "&Settings", "&Help"};
    for (const char* title : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int item = 1; item <= 5; ++item)
            menu->addAction(QStringLiteral("Item &%1").arg(item));
    }
}

void addToolbar(QMainWindow& window) {
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Tools"));
    for (int button = 0; button < kToolButtons; ++button)
        toolbar->addAction(window.style()->standardIcon(
                               static_cast<QStyle::StandardPixmap>(QStyle::SP_FileIcon + button)),
                           QStringLiteral("Tool %1").arg(button + 1));
}

void addTable(QMainWindow& window, QStandardItemModel& model) {
    model.setColumnCount(kColumns);
    for (int row = 0; row < kRows; ++row) {
        QList<QStandardItem*> items;
        for (int column = 0; column < kColumns; ++column)
            items << new QStandardItem(QStringLiteral("%1.%2").arg(row + 1).arg(column * 1.25));
        model.appendRow(items);
    }
    auto* table = new QTableView(&window);
    table->setModel(&model);
    window.setCentralWidget(table);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    QStandardItemModel model;
    addMenus(window);
    addToolbar(window);
    addTable(window, model);
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, [] {
        std::printf("shown\n");
        std::fflush(stdout);
        QApplication::quit();
    });
    return QApplication::exec();
}
