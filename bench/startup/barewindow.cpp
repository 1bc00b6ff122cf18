// The yardstick of the start-up benchmark: a bare Qt window of the same
// kind as the program's main window (a QMainWindow holding a table).
#include <QApplication>
#include <QMainWindow>
#include <QTableWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setCentralWidget(new QTableWidget(10, 5, &window));
    window.resize(800, 530);
    window.show();
    return QApplication::exec();
}
