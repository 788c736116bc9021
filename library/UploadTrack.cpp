#include "UploadTrack.h"

#include <bit>
#include <utility>

namespace
{

const uint32 kSamplesPerFrame = 512;
const uint32 kSampleRate = 44100;

struct FormatFacts {
	uint32 frameBytes;
	uint8 wire;
	uint8 disc;
	uint32 capacityShare; // a track takes 1/capacityShare of its length
	const char* name;
};

// Wire formats: 0x00 PCM, 0x94 LP2, 0xA8 LP4; disc formats: 6 SP stereo,
// 4 SP mono, 2 LP2, 0 LP4.
const FormatFacts kFacts[] = {
    {2048, 0x00, 0x06, 1, "SP"},
    {1024, 0x00, 0x04, 2, "SP mono"},
    {192, 0x94, 0x02, 2, "LP2"},
    {96, 0xA8, 0x00, 4, "LP4"},
};

const FormatFacts& Facts(upload_format format)
{
	return kFacts[format];
}

} // namespace

UploadTrack::UploadTrack(std::vector<uint8> audio, upload_format format)
    : fAudio(std::move(audio)), fFormat(format)
{
	const size_t frame = Facts(format).frameBytes;
	fAudio.resize((fAudio.size() + frame - 1) / frame * frame, 0);
}

UploadTrack UploadTrack::FromPCM(std::vector<uint8> pcm, int32 channels)
{
	pcm.resize(pcm.size() & ~size_t(1));
	if constexpr (std::endian::native == std::endian::little)
		for (size_t i = 0; i < pcm.size(); i += 2)
			std::swap(pcm[i], pcm[i + 1]);
	return UploadTrack(std::move(pcm), channels == 1 ? UPLOAD_SP_MONO : UPLOAD_SP_STEREO);
}

UploadTrack UploadTrack::FromATRAC3(std::vector<uint8> atrac, upload_format format)
{
	return UploadTrack(std::move(atrac), format);
}

uint32 UploadTrack::Frames() const
{
	return static_cast<uint32>(fAudio.size() / FrameBytes());
}

uint32 UploadTrack::FrameBytes() const
{
	return Facts(fFormat).frameBytes;
}

uint8 UploadTrack::WireFormat() const
{
	return Facts(fFormat).wire;
}

uint8 UploadTrack::DiscFormat() const
{
	return Facts(fFormat).disc;
}

netmd_track UploadTrack::Length() const
{
	const uint64 samples = uint64(Frames()) * kSamplesPerFrame;
	const uint64 seconds = samples / kSampleRate;
	return {static_cast<int32>(seconds / 60), static_cast<int32>(seconds % 60),
	        static_cast<int32>(samples % kSampleRate / kSamplesPerFrame)};
}

uint64 UploadTrack::CapacitySamples() const
{
	return uint64(Frames()) * kSamplesPerFrame / Facts(fFormat).capacityShare;
}

const char* UploadTrack::FormatName() const
{
	return Facts(fFormat).name;
}
