#include <cstdio>

#include "KorvaneMain.h"
#include "MQuitSignals.h"

int main(int argc, char** argv)
{
	MQuitSignals::Watch();
	// Lines leave at once, so a trace read through a pipe is never stale.
	setvbuf(stdout, nullptr, _IOLBF, 0);
	return KorvaneMain(argc, argv);
}
