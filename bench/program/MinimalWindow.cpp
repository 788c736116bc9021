// The smallest Qt program that shows a window, to set the program's start
// against. With the argument "text" the window also holds a label and a
// button, so that the fonts are loaded before it shows, as the program's
// window needs them.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv)
{
	const bool text = argc > 1 && strcmp(argv[1], "text") == 0;
	QApplication application(argc, argv);
	QWidget window;
	window.setWindowTitle("Minimal");
	window.resize(265, 88);
	if (text) {
		QHBoxLayout* layout = new QHBoxLayout(&window);
		layout->addWidget(new QPushButton("|>"));
		layout->addWidget(new QLabel("Waiting..."));
	}
	window.show();
	return application.exec();
}
