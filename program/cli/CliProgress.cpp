#include "CliProgress.h"

namespace
{

const int kBarWidth = 40;

} // namespace

CliProgress::CliProgress(FILE* out, Style style) : fOut(out), fStyle(style), fShown(-1) {}

std::string CliProgress::Json(const std::string& text)
{
	std::string json = "\"";
	for (unsigned char c : text) {
		if (c == '"' || c == '\\') {
			json += '\\';
			json += static_cast<char>(c);
		} else if (c < 0x20) {
			char escape[8];
			snprintf(escape, sizeof(escape), "\\u%04x", c);
			json += escape;
		} else {
			json += static_cast<char>(c);
		}
	}
	return json + "\"";
}

void CliProgress::Start(const std::string& file, int number, int count)
{
	fFile = file;
	fShown = -1;
	if (fStyle == kJson)
		fprintf(fOut, "{\"event\": \"start\", \"file\": %s, \"number\": %d, \"count\": %d}\n",
		        Json(file).c_str(), number, count);
	else
		fprintf(fOut, "Sending %s (%d of %d)\n", file.c_str(), number, count);
	fflush(fOut);
}

void CliProgress::Update(uint64 written, uint64 total)
{
	const int percent = total > 0 ? static_cast<int>(written * 100 / total) : 100;
	switch (fStyle) {
	case kJson:
		fprintf(fOut, "{\"event\": \"progress\", \"written\": %llu, \"total\": %llu}\n",
		        static_cast<unsigned long long>(written), static_cast<unsigned long long>(total));
		break;
	case kLines:
		if (percent / 10 == fShown)
			return;
		fShown = percent / 10;
		fprintf(fOut, "%d%%\n", percent);
		break;
	case kBar: {
		if (percent == fShown)
			return;
		fShown = percent;
		const int filled = percent * kBarWidth / 100;
		fprintf(fOut, "\r[%s%s] %3d%%", std::string(static_cast<size_t>(filled), '#').c_str(),
		        std::string(static_cast<size_t>(kBarWidth - filled), ' ').c_str(), percent);
		break;
	}
	}
	fflush(fOut);
}

void CliProgress::Finish(const char* outcome, int32 track, const std::string& title)
{
	if (fStyle == kBar && fShown >= 0)
		fputc('\n', fOut);
	if (fStyle == kJson)
		fprintf(fOut,
		        "{\"event\": \"end\", \"file\": %s, \"outcome\": %s, \"track\": %d, "
		        "\"title\": %s}\n",
		        Json(fFile).c_str(), Json(outcome).c_str(), track, Json(title).c_str());
	else if (track > 0)
		fprintf(fOut, "%s: %s as track %d, \"%s\"\n", fFile.c_str(), outcome, track, title.c_str());
	fflush(fOut);
}
