#ifndef KORVANE_EMULATOR_UPLOAD_H
#define KORVANE_EMULATOR_UPLOAD_H

#include <cstdint>
#include <string>
#include <vector>

namespace emu
{

// Wire formats of the track announcement (what the host sends).
constexpr uint8_t kWirePCM = 0x00;
constexpr uint8_t kWire105kbps = 0x90;
constexpr uint8_t kWireLP2 = 0x94;
constexpr uint8_t kWireLP4 = 0xA8;

// Disc formats of the track announcement (what the recorder writes).
constexpr uint8_t kDiscLP4 = 0x00;
constexpr uint8_t kDiscLP2 = 0x02;
constexpr uint8_t kDiscSPMono = 0x04;
constexpr uint8_t kDiscSPStereo = 0x06;

// One track a host sent through the secure session, as the recorder
// received it.
struct EmuUpload {
	int track = 0; // the new track's index, from 0, when it arrived
	uint8_t wireFormat = kWirePCM;
	uint8_t discFormat = kDiscSPStereo;
	uint32_t frames = 0;
	// The decrypted audio as it came off the wire, the host's padding
	// included: PCM with big-endian samples, ATRAC3 frames as they are.
	std::vector<uint8_t> audio;
	bool committed = false; // the host committed it with a valid authenticator
};

// Where the received audio of an upload goes beside a result file: FILE.N.wav
// for PCM, FILE.N.atrac for ATRAC3, N the track's number from 1.
std::string UploadPath(const std::string& resultFile, const EmuUpload& upload);

// Writes the received audio: PCM as a 44.1 kHz 16-bit WAV (mono for SP
// mono), ATRAC3 as the bytes that came.
bool SaveUpload(const std::string& path, const EmuUpload& upload, std::string* error);

} // namespace emu

#endif
