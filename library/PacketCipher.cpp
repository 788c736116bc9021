#include "PacketCipher.h"

#include <algorithm>

#include <nettle/cbc.h>

#include "SessionCipher.h"

namespace
{

void EncryptBlocks(const void* context, size_t length, uint8* out, const uint8* in)
{
	des_encrypt(static_cast<const des_ctx*>(context), length, out, in);
}

} // namespace

PacketCipher::PacketCipher(const SecureCommands::Block& keyEncryptionKey)
    : fFirstIv(SessionCipher::Random()), fIv(fFirstIv)
{
	// The recorder gets the content key back by encrypting the wrapped key
	// with the key-encryption key, so it is wrapped by decrypting.
	const SecureCommands::Block content = SessionCipher::Random();
	des_ctx wrapper;
	des_set_key(&wrapper, keyEncryptionKey.data());
	des_decrypt(&wrapper, DES_BLOCK_SIZE, fWrapped.data(), content.data());
	des_set_key(&fContent, content.data());
}

std::array<uint8, 24> PacketCipher::Header(uint64 audioBytes) const
{
	std::array<uint8, 24> header;
	for (int i = 0; i < 8; i++)
		header[i] = static_cast<uint8>(audioBytes >> (56 - 8 * i));
	std::copy(fWrapped.begin(), fWrapped.end(), header.begin() + 8);
	std::copy(fFirstIv.begin(), fFirstIv.end(), header.begin() + 16);
	return header;
}

void PacketCipher::Encrypt(uint8* data, size_t length)
{
	cbc_encrypt(&fContent, EncryptBlocks, DES_BLOCK_SIZE, fIv.data(), length, data, data);
}
