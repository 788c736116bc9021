/*
 * Encrypts and decrypts with nettle's DES: lone blocks, CBC buffers, a CBC stream in pieces, and a
 * key derived from two nonces. Each function sets up its key schedule afresh, so state between
 * calls lives in CbcStream alone: the chain value and the bytes of an unfinished block. CbcDecrypt
 * runs its whole buffer through one such stream.
 */
#include "SecureCrypto.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

namespace emu::crypto
{

namespace
{

// nettle checks for weak keys but sets the key schedule whatever it finds;
// a recorder takes the keys it is given.
des_ctx Des(const Block& key)
{
	des_ctx ctx;
	des_set_key(&ctx, key.data());
	return ctx;
}

// nettle's CBC functions call the cipher with an untyped context; this wrapper restores the type,
// so no function pointer needs a cast.
void DesCipher(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src)
{
	des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

void DesInverse(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src)
{
	des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

} // namespace

Block DesEncrypt(const Block& key, const Block& in)
{
	des_ctx ctx = Des(key);
	Block out{};
	des_encrypt(&ctx, out.size(), out.data(), in.data());
	return out;
}

Block DesDecrypt(const Block& key, const Block& in)
{
	des_ctx ctx = Des(key);
	Block out{};
	des_decrypt(&ctx, out.size(), out.data(), in.data());
	return out;
}

std::vector<uint8_t> CbcEncrypt(const Block& key, const Block& iv, const std::vector<uint8_t>& data)
{
	des_ctx ctx = Des(key);
	// cbc_encrypt leaves the last cipher block in its IV argument, hence a copy.
	Block chain = iv;
	std::vector<uint8_t> out(data.size());
	cbc_encrypt(&ctx, DesCipher, DES_BLOCK_SIZE, chain.data(), data.size(), out.data(),
	            data.data());
	return out;
}

std::vector<uint8_t> CbcDecrypt(const Block& key, const Block& iv, const std::vector<uint8_t>& data)
{
	std::vector<uint8_t> out;
	CbcStream(key, iv).Decrypt(data.data(), data.size(), out);
	return out;
}

Block SessionKey(const RootKey& root, const Block& hostNonce, const Block& deviceNonce)
{
	Block k1{};
	std::copy(root.begin(), root.begin() + 8, k1.begin());
	Block chain = DesEncrypt(k1, hostNonce);
	// The second MAC block joins the chain here. Its encryption with K1 is the first step of the
	// triple DES below, so no DesEncrypt belongs in between.
	for (size_t i = 0; i < chain.size(); ++i)
		chain[i] ^= deviceNonce[i];
	// Two-key triple DES: encrypt with K1, decrypt with K2, encrypt with K1.
	uint8_t keys[DES3_KEY_SIZE];
	std::copy(root.begin(), root.end(), keys);
	std::copy(root.begin(), root.begin() + 8, keys + 16);
	des3_ctx ctx;
	des3_set_key(&ctx, keys);
	Block out{};
	des3_encrypt(&ctx, out.size(), out.data(), chain.data());
	return out;
}

void CbcStream::Decrypt(const uint8_t* data, size_t length, std::vector<uint8_t>& out)
{
	des_ctx ctx = Des(fKey);
	if (!fPartial.empty()) {
		// With 5 bytes held and 10 arriving, 3 complete the block and 7 are kept for the next
		// call.
		size_t take = std::min(length, DES_BLOCK_SIZE - fPartial.size());
		fPartial.insert(fPartial.end(), data, data + take);
		data += take;
		length -= take;
		if (fPartial.size() < DES_BLOCK_SIZE)
			return;
		size_t at = out.size();
		out.resize(at + DES_BLOCK_SIZE);
		// cbc_decrypt puts the last cipher block into fIv, which carries the chain on to the
		// following blocks.
		cbc_decrypt(&ctx, DesInverse, DES_BLOCK_SIZE, fIv.data(), DES_BLOCK_SIZE, out.data() + at,
		            fPartial.data());
		fPartial.clear();
	}
	size_t whole = length - length % DES_BLOCK_SIZE;
	if (whole > 0) {
		size_t at = out.size();
		out.resize(at + whole);
		cbc_decrypt(&ctx, DesInverse, DES_BLOCK_SIZE, fIv.data(), whole, out.data() + at, data);
	}
	fPartial.assign(data + whole, data + length);
}

} // namespace emu::crypto
