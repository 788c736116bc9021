#ifndef KORVANE_UPLOAD_TRACK_H
#define KORVANE_UPLOAD_TRACK_H

#include <vector>

#include "SupportDefs.h"
#include "netmd_track.h"

// How a track goes onto the disc.
enum upload_format : int32 {
	UPLOAD_SP_STEREO, // from 16-bit 44.1 kHz stereo PCM
	UPLOAD_SP_MONO,   // from 16-bit 44.1 kHz mono PCM
	UPLOAD_LP2,       // ATRAC3 already encoded, 384-byte frames
	UPLOAD_LP4,       // ATRAC3 already encoded, 192-byte frames
};

// The audio of one track as the recorder takes it: in its byte order,
// padded with silence to whole frames of 512 samples. It owns the bytes.
class UploadTrack
{
public:
	// 16-bit samples in the host's order, interleaved when stereo; they
	// are turned into big-endian in place. An odd byte is dropped.
	static UploadTrack FromPCM(std::vector<uint8> pcm, int32 channels);
	// ATRAC3 frames as a file holds them, for UPLOAD_LP2 or UPLOAD_LP4.
	static UploadTrack FromATRAC3(std::vector<uint8> atrac, upload_format format);

	upload_format Format() const { return fFormat; }
	// The bytes sent, a whole number of frames.
	const std::vector<uint8>& Audio() const { return fAudio; }
	uint32 Frames() const;
	// The frame size on the wire and the format bytes the recorder is told.
	uint32 FrameBytes() const;
	uint8 WireFormat() const;
	uint8 DiscFormat() const;
	// How long it plays, in 512-sample frames as the recorder counts time.
	netmd_track Length() const;
	// What it takes of a disc's capacity, which counts SP stereo time:
	// mono and LP2 take half their length, LP4 a quarter. In samples.
	uint64 CapacitySamples() const;
	// The name of the format: "SP", "SP mono", "LP2", "LP4".
	const char* FormatName() const;

private:
	UploadTrack(std::vector<uint8> audio, upload_format format);

	std::vector<uint8> fAudio;
	upload_format fFormat;
};

#endif
