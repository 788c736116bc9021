#ifndef KORVANE_PACKET_CIPHER_H
#define KORVANE_PACKET_CIPHER_H

#include <array>
#include <cstddef>

#include <nettle/des.h>

#include "SecureCommands.h"

// The encryption of one track's audio: a fresh content key and IV, the
// key sent wrapped in the key-encryption key, and the audio as one DES-CBC
// stream however it is cut into bulk writes.
class PacketCipher
{
public:
	explicit PacketCipher(const SecureCommands::Block& keyEncryptionKey);

	// The 24 bytes before the first audio byte: the audio's length (64-bit,
	// big-endian), the wrapped content key and the first IV.
	std::array<uint8, 24> Header(uint64 audioBytes) const;
	// Encrypts length bytes in place, a multiple of 8, going on from the
	// bytes before.
	void Encrypt(uint8* data, size_t length);

private:
	des_ctx fContent;
	SecureCommands::Block fWrapped;
	SecureCommands::Block fFirstIv;
	SecureCommands::Block fIv;
};

#endif
