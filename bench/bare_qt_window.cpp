// The plainest Qt Widgets program with a window of the main window's size
// and a title: what start-up time of the program is compared with.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  window.resize(1118, 696);
  window.show();
  return QApplication::exec();
}
