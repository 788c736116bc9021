#include "OutputCapture.h"

#include "TempDir.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ktest
{
namespace
{

int Redirect(int fd, const std::string& path)
{
	int saved = dup(fd);
	int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
	dup2(file, fd);
	close(file);
	return saved;
}

} // namespace

OutputCapture::OutputCapture() : fActive(true)
{
	// The files stay readable after Stop; they go with the test main's
	// temporary folder.
	TempDir dir;
	dir.Keep();
	fOutPath = dir.File("stdout");
	fErrPath = dir.File("stderr");
	fflush(stdout);
	fflush(stderr);
	fSavedOut = Redirect(STDOUT_FILENO, fOutPath);
	fSavedErr = Redirect(STDERR_FILENO, fErrPath);
}

OutputCapture::~OutputCapture()
{
	Stop();
}

void OutputCapture::Stop()
{
	if (!fActive)
		return;
	fActive = false;
	fflush(stdout);
	fflush(stderr);
	dup2(fSavedOut, STDOUT_FILENO);
	dup2(fSavedErr, STDERR_FILENO);
	close(fSavedOut);
	close(fSavedErr);
}

std::string OutputCapture::Stdout() const
{
	if (fActive)
		fflush(stdout);
	return ReadFile(fOutPath);
}

std::string OutputCapture::Stderr() const
{
	return ReadFile(fErrPath);
}

} // namespace ktest
