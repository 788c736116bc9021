/*
 * Saves the audio of an upload to a file: PCM gets a WAV header and swapped bytes, anything else
 * is written unchanged. The whole file is built in memory and then written in one go. UploadPath
 * picks the ending by the same test of wireFormat, so the two must change together.
 */
#include "Upload.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace emu
{

namespace
{

// Low byte first: 0x1234 with count 2 gives 34 12.
void PutLittle(std::vector<uint8_t>& bytes, uint32_t value, int count)
{
	for (int i = 0; i < count; ++i)
		bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutText(std::vector<uint8_t>& bytes, const char* text)
{
	bytes.insert(bytes.end(), text, text + std::strlen(text));
}

// The canonical 44-byte header of a 16-bit PCM WAV at 44.1 kHz.
std::vector<uint8_t> WavHeader(uint32_t dataBytes, uint16_t channels)
{
	constexpr uint32_t kRate = 44100;
	const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
	std::vector<uint8_t> header;
	PutText(header, "RIFF");
	// The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36 of header, plus the
	// data.
	PutLittle(header, 36 + dataBytes, 4);
	PutText(header, "WAVEfmt ");
	PutLittle(header, 16, 4);
	PutLittle(header, 1, 2); // PCM
	PutLittle(header, channels, 2);
	PutLittle(header, kRate, 4);
	PutLittle(header, kRate * blockAlign, 4);
	PutLittle(header, blockAlign, 2);
	PutLittle(header, 16, 2);
	PutText(header, "data");
	PutLittle(header, dataBytes, 4);
	return header;
}

} // namespace

std::string UploadPath(const std::string& resultFile, const EmuUpload& upload)
{
	return resultFile + "." + std::to_string(upload.track + 1) +
	       (upload.wireFormat == kWirePCM ? ".wav" : ".atrac");
}

bool SaveUpload(const std::string& path, const EmuUpload& upload, std::string* error)
{
	std::vector<uint8_t> bytes;
	if (upload.wireFormat == kWirePCM) {
		const uint16_t channels = upload.discFormat == kDiscSPMono ? 1 : 2;
		// A count of bytes, rounded down to whole 16-bit samples: 4097 gives 4096, which keeps
		// audio[i + 1] in range.
		const size_t samples = upload.audio.size() / 2 * 2;
		bytes = WavHeader(static_cast<uint32_t>(samples), channels);
		// The wire's samples are big-endian, a WAV's little-endian.
		for (size_t i = 0; i < samples; i += 2) {
			bytes.push_back(upload.audio[i + 1]);
			bytes.push_back(upload.audio[i]);
		}
	} else {
		bytes = upload.audio;
	}
	FILE* file = std::fopen(path.c_str(), "wb");
	bool written =
	    file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
	// fclose flushes what is still buffered, so a full disk may show only here. It runs after a
	// short write too, to free the handle.
	if (file != nullptr && std::fclose(file) != 0)
		written = false;
	if (!written && error != nullptr)
		*error = path + ": " + std::strerror(errno);
	return written;
}

} // namespace emu
