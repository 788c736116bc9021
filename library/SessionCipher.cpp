#include "SessionCipher.h"

#include <random>

#include <nettle/cbc.h>
#include <nettle/des.h>

namespace SessionCipher
{

namespace
{

des_ctx Key(const uint8* key)
{
	des_ctx context;
	// Parity is not checked; a weak key is still a key to the recorder.
	des_set_key(&context, key);
	return context;
}

void Encrypt(const void* context, size_t length, uint8* out, const uint8* in)
{
	des_encrypt(static_cast<const des_ctx*>(context), length, out, in);
}

void Decrypt(const void* context, size_t length, uint8* out, const uint8* in)
{
	des_decrypt(static_cast<const des_ctx*>(context), length, out, in);
}

template <size_t N>
std::array<uint8, N> Cbc(const Block& key, const std::array<uint8, N>& in, bool encrypt)
{
	static_assert(N % DES_BLOCK_SIZE == 0);
	des_ctx context = Key(key.data());
	Block iv = {};
	std::array<uint8, N> out;
	if (encrypt)
		cbc_encrypt(&context, Encrypt, DES_BLOCK_SIZE, iv.data(), N, out.data(), in.data());
	else
		cbc_decrypt(&context, Decrypt, DES_BLOCK_SIZE, iv.data(), N, out.data(), in.data());
	return out;
}

} // namespace

Block SessionKey(const std::array<uint8, 16>& rootKey, const Block& hostNonce,
                 const Block& deviceNonce)
{
	des_ctx single = Key(rootKey.data());
	Block chained;
	des_encrypt(&single, DES_BLOCK_SIZE, chained.data(), hostNonce.data());
	for (size_t i = 0; i < chained.size(); i++)
		chained[i] ^= deviceNonce[i];

	// Two-key triple DES: the first half again as the third key.
	uint8 triple[DES3_KEY_SIZE];
	std::copy(rootKey.begin(), rootKey.end(), triple);
	std::copy(rootKey.begin(), rootKey.begin() + DES_KEY_SIZE, triple + 16);
	des3_ctx context;
	des3_set_key(&context, triple);
	Block key;
	des3_encrypt(&context, DES_BLOCK_SIZE, key.data(), chained.data());
	return key;
}

std::array<uint8, 32> Seal(const Block& sessionKey, const std::array<uint8, 32>& plain)
{
	return Cbc(sessionKey, plain, true);
}

std::array<uint8, 32> Unseal(const Block& sessionKey, const std::array<uint8, 32>& sealed)
{
	return Cbc(sessionKey, sealed, false);
}

Block Authenticator(const Block& sessionKey)
{
	des_ctx context = Key(sessionKey.data());
	const Block zero = {};
	Block out;
	des_encrypt(&context, DES_BLOCK_SIZE, out.data(), zero.data());
	return out;
}

Block Random()
{
	std::random_device source;
	Block block;
	for (uint8& byte : block)
		byte = static_cast<uint8>(source());
	return block;
}

} // namespace SessionCipher
