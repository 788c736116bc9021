#include "CliConsole.h"

#include <fcntl.h>
#include <unistd.h>

CliConsole::CliConsole()
    : fOut(fdopen(dup(STDOUT_FILENO), "w")), fErr(fdopen(dup(STDERR_FILENO), "w"))
{
	if (fOut == nullptr)
		fOut = stdout;
	if (fErr == nullptr)
		fErr = stderr;
	setvbuf(fErr, nullptr, _IONBF, 0);
}

CliConsole::~CliConsole()
{
	fflush(fOut);
	if (fOut != stdout)
		fclose(fOut);
	if (fErr != stderr)
		fclose(fErr);
}

void CliConsole::Silence()
{
	fflush(stdout);
	fflush(stderr);
	const int null = open("/dev/null", O_WRONLY);
	if (null < 0)
		return;
	dup2(null, STDOUT_FILENO);
	dup2(null, STDERR_FILENO);
	close(null);
}
