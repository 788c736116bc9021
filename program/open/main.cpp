#include <cstdio>

#include "OpenMain.h"

int main(int argc, char** argv)
{
	setvbuf(stdout, nullptr, _IOLBF, 0);
	return OpenMain(argc, argv, ExecKorvane);
}
