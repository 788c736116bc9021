#ifndef KORVANE_DISC_INFO_H
#define KORVANE_DISC_INFO_H

#include "SupportDefs.h"
#include "netmd_track.h"

class Channel;

// Recording times of a disc; minute counts the hours in too. Total and
// available are SP stereo time; recorded is the length of what the disc
// holds, so LP2, LP4 and mono tracks can make it more than total minus
// available.
struct disc_capacity {
	netmd_track recorded;
	netmd_track total;
	netmd_track available;
};

// How a track is recorded.
struct track_format {
	int32 encoding;      // DiscInfo::kEncodingSP, kEncodingLP2 or kEncodingLP4
	int32 channels;      // 1 mono, 2 stereo
	bool protectedTrack; // the recorder refuses to erase or overwrite it
};

// What the transport is doing, from the recorder's operating status.
enum play_state : int32 {
	PLAY_STATE_STOPPED,
	PLAY_STATE_PLAYING,
	PLAY_STATE_PAUSED,
	PLAY_STATE_FAST_FORWARD,
	PLAY_STATE_REWIND,
	PLAY_STATE_NO_DISC,
	PLAY_STATE_OTHER, // recording, reading the disc, or a number not known
};

// Queries about the disc in the recorder beyond its titles. It asks anew on
// every call through the recorder's channel (NetMD::GetChannel), which must
// outlive it. Each failure prints one line on standard error.
class DiscInfo
{
public:
	static constexpr int32 kEncodingSP = 0x90;
	static constexpr int32 kEncodingLP2 = 0x92;
	static constexpr int32 kEncodingLP4 = 0x93;

	explicit DiscInfo(Channel* channel);

	// 0, or -1 on failure (also without a disc).
	int32 GetCapacity(disc_capacity* capacity);
	// 1 when the disc's tab is set, 0 when it is writable, -1 on failure.
	int32 IsWriteProtected();
	// 1 with a disc in, 0 without, -1 on failure.
	int32 IsDiscPresent();
	// The transport's state, or -1 on failure.
	int32 GetPlayState();
	// The number of tracks, or -1.
	int32 CountTracks();
	// 0, or -1 on failure (also for an index past the last track).
	int32 GetTrackFormat(int32 index, track_format* format);

	// The name of an encoding ("SP", "LP2", "LP4"), "?" for others.
	static const char* EncodingName(int32 encoding);

	DiscInfo(const DiscInfo&) = delete;
	DiscInfo& operator=(const DiscInfo&) = delete;

private:
	Channel* fChannel;
};

#endif
