// The baseline of the start-up benchmark: a trivial Qt Widgets program that shows one main
// window and reports it on its standard output as the program's end-to-end mode does, then ends.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    QTimer::singleShot(0, [] {
        std::printf("shown\n");
        std::fflush(stdout);
        QApplication::quit();
    });
    return QApplication::exec();
}
