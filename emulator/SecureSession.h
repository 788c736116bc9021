#ifndef KORVANE_EMULATOR_SECURE_SESSION_H
#define KORVANE_EMULATOR_SECURE_SESSION_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "SecureCrypto.h"
#include "Upload.h"

namespace emu
{

// What the recorder holds of the secure session through which a host sends
// tracks (RecorderSecure.cpp): the keys as far as the host has come, the
// track being received, the tracks received, and the session's faults.
struct SecureSession {
	// The track announced and not yet wholly received.
	struct Transfer {
		uint8_t wireFormat = 0;
		uint8_t discFormat = 0;
		uint32_t frames = 0;
		size_t expected = 0;         // bytes on the bulk endpoint: 24 of header, then audio
		size_t received = 0;         // of those
		std::vector<uint8_t> header; // the first packet's 24 bytes as they arrive
		std::optional<crypto::CbcStream> stream;
		std::vector<uint8_t> audio; // decrypted so far
	};

	bool open = false;
	std::optional<crypto::RootKey> rootKey;  // from an EKB the recorder knows
	std::optional<crypto::Block> sessionKey; // from the nonces
	std::optional<crypto::Block> kek;        // from the content key setup
	std::array<uint8_t, 20> contentId{};     // likewise
	std::optional<Transfer> transfer;
	std::optional<size_t> uncommitted; // index into uploads of the track to commit
	std::vector<EmuUpload> uploads;

	// Faults.
	bool refuseEkb = false;
	std::optional<size_t> unplugAfter; // bytes of an upload's bulk data

	// Forgets the keys and the track being received.
	void Close()
	{
		open = false;
		rootKey.reset();
		sessionKey.reset();
		kek.reset();
		transfer.reset();
		uncommitted.reset();
	}
};

} // namespace emu

#endif
