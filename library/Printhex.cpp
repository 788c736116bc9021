#include "Printhex.h"

#include <string>

#include "Log.h"

namespace
{

const uint32 kBytesPerLine = 16;

char Shown(unsigned char byte)
{
	return byte > 29 ? static_cast<char>(byte) : '.';
}

} // namespace

void Printhex(const unsigned char* data, uint32 length)
{
	static const char kDigits[] = "0123456789abcdef";
	// Built whole and written at once, so that a dump is not torn apart by
	// another thread's trace.
	std::string out;
	out.reserve((length / kBytesPerLine + 1) * 70);

	uint32 lineStart = 0;
	for (uint32 i = 0; i < length; i++) {
		out += kDigits[data[i] >> 4];
		out += kDigits[data[i] & 0x0F];
		out += ' ';
		if ((i + 1) % kBytesPerLine == 0) {
			out += "\t\t";
			for (uint32 j = lineStart; j <= i; j++)
				out += Shown(data[j]);
			out += '\n';
			lineStart = i + 1;
		}
	}

	if (length != 0 && length % kBytesPerLine == 0) {
		out += '\n';
	} else {
		out.append(3 * (kBytesPerLine - (length - lineStart)), ' ');
		out += "\t\t";
		for (uint32 j = lineStart; j < length; j++)
			out += Shown(data[j]);
		out += '\n';
	}

	Log::Write(KORVANE_LOG_TRACE, out.c_str());
}
