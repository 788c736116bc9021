#ifndef KORVANE_EMULATOR_SECURE_CRYPTO_H
#define KORVANE_EMULATOR_SECURE_CRYPTO_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The ciphers of the recorder's secure session, all of them nettle's DES:
// docs/protocol.md ("Sending a track") says which step uses which.
namespace emu::crypto
{

using Block = std::array<uint8_t, 8>;
using RootKey = std::array<uint8_t, 16>;

Block DesEncrypt(const Block& key, const Block& in);
Block DesDecrypt(const Block& key, const Block& in);

// CBC over whole blocks; data.size() must be a multiple of 8.
std::vector<uint8_t> CbcEncrypt(const Block& key, const Block& iv,
                                const std::vector<uint8_t>& data);
std::vector<uint8_t> CbcDecrypt(const Block& key, const Block& iv,
                                const std::vector<uint8_t>& data);

// The session key: the retail MAC (ISO 9797-1 MAC algorithm 3, IV 0) of
// host nonce and recorder nonce under the root key.
Block SessionKey(const RootKey& root, const Block& hostNonce, const Block& deviceNonce);

// Decrypts a DES-CBC stream that arrives in pieces of any size: whole
// blocks are decrypted as they complete, the chain carried over.
class CbcStream
{
public:
	CbcStream(const Block& key, const Block& iv) : fKey(key), fIv(iv) {}

	// Appends the plain text of the blocks completed by these bytes to out.
	void Decrypt(const uint8_t* data, size_t length, std::vector<uint8_t>& out);

private:
	Block fKey;
	Block fIv;
	std::vector<uint8_t> fPartial; // fewer than 8 bytes of the next block
};

} // namespace emu::crypto

#endif
