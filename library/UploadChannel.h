#ifndef KORVANE_UPLOAD_CHANNEL_H
#define KORVANE_UPLOAD_CHANNEL_H

#include <vector>

#include "DeviceLock.h"
#include "SupportDefs.h"

class Channel;

// What a track upload needs of the recorder's channel: the device lock
// held from its construction to its end, commands whose replies may come
// late or first as interim replies, and bulk writes.
class UploadChannel
{
public:
	enum Outcome { kAccepted, kInterim, kRefused, kFailed };

	explicit UploadChannel(Channel* channel);

	bool Held() const;
	// The command, then its reply. An interim reply is the answer only
	// when interimAnswers; otherwise its final reply is waited for.
	Outcome Run(const std::vector<uint8>& command, std::vector<uint8>& reply,
	            bool interimAnswers = false);
	// The next reply to the command last sent, as Run waits for it.
	Outcome Next(std::vector<uint8>& reply, bool interimAnswers);
	// The final reply to a command answered with an interim reply, which
	// may take long (the recorder writes the track meanwhile).
	Outcome Final(std::vector<uint8>& reply);
	// The interface the bulk endpoint belongs to; false after a message.
	bool Claim();
	// The whole of data to the bulk OUT endpoint.
	bool Write(const uint8* data, size_t length);
	bool Gone() const;

	UploadChannel(const UploadChannel&) = delete;
	UploadChannel& operator=(const UploadChannel&) = delete;

private:
	Outcome Await(std::vector<uint8>& reply, bool interimAnswers, int64 boundMs);

	Channel* fChannel;
	DeviceLock fLock;
};

#endif
