// The settings reader on any bytes: no crash, and every frame and flag
// readable afterwards.
#include <string>

#include "Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// A file that is not there: nothing is read and nothing written back.
	Settings settings("/nonexistent/Korvane.settings");
	settings.ParseSettings(BString(std::string(reinterpret_cast<const char*>(data), size).c_str()));
	for (int32 slot = 0; slot < 4; slot++)
		settings.GetRect(slot);
	for (int32 flag = 0; flag < 2; flag++)
		settings.GetBool(flag);
	return 0;
}
