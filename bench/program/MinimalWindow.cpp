// The smallest Qt program that shows a window, to set the program's start
// against.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
	QApplication application(argc, argv);
	QWidget window;
	window.setWindowTitle("Minimal");
	window.resize(265, 88);
	window.show();
	return application.exec();
}
