#include "KorvaneMain.h"

#include <cstdio>
#include <cstring>

#include <AppResources.h>

#include "MApplication.h"
#include "MQuitSignals.h"

namespace
{

const char* kHelp = "Remote control for the Sony NetMD recorder at its raw USB device node,\n"
                    "for example /dev/bus/usb/001/004 for bus 001, device 004 of lsusb.\n"
                    "korvane-open finds the recorder by itself and starts Korvane on it.\n"
                    "\n"
                    "  --help     print this text\n"
                    "  --version  print the version\n"
                    "\n"
                    "Settings: $XDG_CONFIG_HOME/Korvane.settings (~/.config/Korvane.settings);\n"
                    "the file must exist, and an empty one gives the defaults.\n";

// The version of the application resources, "Korvane 0.0.2".
void PrintVersion()
{
	version_info version;
	if (AppResources::Application().GetVersionInfo(&version, B_APP_VERSION_KIND) != B_OK) {
		printf("Korvane (no version resource)\n");
		return;
	}
	printf("Korvane %u.%u.%u\n", version.major, version.middle, version.minor);
}

} // namespace

int KorvaneMain(int argc, char** argv)
{
	if (argc > 1 && strcmp(argv[1], "--help") == 0) {
		printf("Usage: %s DEVICE\n", argv[0]);
		fputs(kHelp, stdout);
		return 0;
	}
	if (argc > 1 && strcmp(argv[1], "--version") == 0) {
		PrintVersion();
		return 0;
	}
	if (argc <= 1) {
		printf("Incorrect usage. Correct usage is\n");
		printf("  ./%s [path to NetMD]\n", argv[0]);
		printf("Eg.\n  ./%s /dev/bus/usb/0/0\n", argv[0]);
		return 1;
	}

	printf("Main:\t\tCreating new MApplication(%s)\n", argv[1]);
	new MApplication(argv[1]);
	MQuitSignals::Deliver(BMessenger(be_app));
	printf("Main:\t\tRunning MApplication\n");
	be_app->Run();
	printf("Main:\t\tDeleting be_app\n");
	delete be_app;
	return 0;
}
