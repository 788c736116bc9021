#ifndef KORVANE_TESTS_SUPPORT_OUTPUT_CAPTURE_H
#define KORVANE_TESTS_SUPPORT_OUTPUT_CAPTURE_H

#include <string>

namespace ktest
{

// Redirects the standard output and error of the whole process, at the
// descriptors, into two files until Stop (or destruction): C stdio, C++
// streams and raw writes alike, from every thread. Do not assert while
// capturing: a failure message would land in the capture.
class OutputCapture
{
public:
	OutputCapture();
	~OutputCapture();

	void Stop();
	// What was written so far (also while still capturing).
	std::string Stdout() const;
	std::string Stderr() const;

	OutputCapture(const OutputCapture&) = delete;
	OutputCapture& operator=(const OutputCapture&) = delete;

private:
	int fSavedOut;
	int fSavedErr;
	std::string fOutPath;
	std::string fErrPath;
	bool fActive;
};

} // namespace ktest

#endif
