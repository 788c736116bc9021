#include "KorvaneMain.h"

#include <cstdio>

#include "MApplication.h"

int KorvaneMain(int argc, char** argv)
{
	if (argc <= 1) {
		printf("Incorrect usage. Correct usage is\n");
		printf("  ./%s [path to NetMD]\n", argv[0]);
		printf("Eg.\n  ./%s /dev/bus/usb/0/0\n", argv[0]);
		return 1;
	}

	printf("Main:\t\tCreating new MApplication(%s)\n", argv[1]);
	new MApplication(argv[1]);
	printf("Main:\t\tRunning MApplication\n");
	be_app->Run();
	printf("Main:\t\tDeleting be_app\n");
	delete be_app;
	return 0;
}
