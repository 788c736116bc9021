// The ciphers of the secure session against answers computed apart from
// nettle (Python's cryptography package), and the files the received audio
// is written to.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "SecureCrypto.h"
#include "TempDir.h"
#include "Upload.h"
#include "UsbClient.h"

namespace
{

using emu::crypto::Block;

std::string HexOf(const Block& block)
{
	return Hex({block.begin(), block.end()});
}

// Both cases use the same two nonces, so the differing results come from the root key alone.
TEST(SecureCrypto, SessionKeyIsTheRetailMacOfBothNonces)
{
	const Block host = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
	const Block device = {0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
	const struct {
		emu::crypto::RootKey root;
		const char* key;
	} cases[] = {
	    {{0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x0f, 0xed, 0xcb, 0xa9, 0x87, 0x65, 0x43,
	      0x21},
	     "4e af 5d a7 59 3a e4 d6"},
	    {{0x13, 0x37, 0x13, 0x37, 0x13, 0x37, 0x13, 0x37, 0x13, 0x37, 0x13, 0x37, 0x13, 0x37, 0x13,
	      0x37},
	     "f3 2b c5 0e b8 e7 8c 30"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(HexOf(emu::crypto::SessionKey(c.root, host, device)), c.key);
}

TEST(SecureCrypto, CbcAndEcbKnownAnswers)
{
	const Block key = {0x14, 0xe3, 0x83, 0x4e, 0xe2, 0xd3, 0xcc, 0xa5};
	std::vector<uint8_t> plain(32);
	for (size_t i = 0; i < plain.size(); ++i)
		plain[i] = static_cast<uint8_t>(i);
	// The 32 bytes are four whole DES blocks, and the result has the same length, so no padding is
	// added. With an all-zero IV the first block is the plain DES of bytes 00 to 07.
	const std::vector<uint8_t> cipher = emu::crypto::CbcEncrypt(key, Block{}, plain);
	EXPECT_EQ(Hex(cipher), "b5 cc 15 1a 10 d3 da dd 3a 38 5a 5a 9b 32 f5 b2 "
	                       "fe 16 1f 38 76 25 4a c6 0b d3 02 98 db 24 25 dd");
	EXPECT_EQ(emu::crypto::CbcDecrypt(key, Block{}, cipher), plain);
	EXPECT_EQ(HexOf(emu::crypto::DesEncrypt(key, Block{})), "1e b3 43 6c 63 d9 78 b2");
	EXPECT_EQ(emu::crypto::DesDecrypt(key, emu::crypto::DesEncrypt(key, Block{})), Block{});
}

// Bulk transfers cut the chain anywhere: inside a block, or several at once.
TEST(SecureCrypto, StreamDecryptsPiecesAsOneChain)
{
	const Block key = {1, 2, 3, 4, 5, 6, 7, 8};
	const Block iv = {8, 7, 6, 5, 4, 3, 2, 1};
	std::vector<uint8_t> plain(200);
	for (size_t i = 0; i < plain.size(); ++i)
		plain[i] = static_cast<uint8_t>(i * 13);
	const std::vector<uint8_t> cipher = emu::crypto::CbcEncrypt(key, iv, plain);
	emu::crypto::CbcStream stream(key, iv);
	std::vector<uint8_t> out;
	size_t at = 0;
	// The pieces add up to 200, the size of the data. The 15 brings the total to 23, so only 16
	// bytes may be out, and the next piece of 1 completes the third block. The 0 checks that an
	// empty piece changes nothing.
	for (size_t piece : {1, 3, 4, 0, 15, 1, 64, 7, 105}) {
		stream.Decrypt(cipher.data() + at, piece, out);
		at += piece;
		EXPECT_EQ(out.size(), at / 8 * 8);
	}
	ASSERT_EQ(at, cipher.size());
	EXPECT_EQ(out, plain);
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(UploadFile, PcmBecomesAWavAndAtracStaysAsItCame)
{
	ktest::TempDir dir;
	const std::string result = dir.File("out.disc");
	// These 22 bytes are common to both WAVs and stop just before the channel count. The RIFF size
	// 2c is 44: 36 bytes of header after that field plus 8 of audio. The byte rates that follow
	// are 44,100 × 4 = 176,400 (10 b1 02 00) for stereo and half that for mono.
	const std::string header = "52 49 46 46 2c 00 00 00 57 41 56 45 66 6d 74 20 10 00 00 00 01 00 ";
	const struct {
		uint8_t wire, format;
		const char* name;
		std::string bytes;
	} cases[] = {
	    {emu::kWirePCM, emu::kDiscSPStereo, "out.disc.3.wav",
	     header + "02 00 44 ac 00 00 10 b1 02 00 04 00 10 00 64 61 74 61 08 00 00 00 "
	              "02 01 04 03 06 05 08 07"},
	    {emu::kWirePCM, emu::kDiscSPMono, "out.disc.3.wav",
	     header + "01 00 44 ac 00 00 88 58 01 00 02 00 10 00 64 61 74 61 08 00 00 00 "
	              "02 01 04 03 06 05 08 07"},
	    {emu::kWireLP2, emu::kDiscLP2, "out.disc.3.atrac", "01 02 03 04 05 06 07 08"},
	};
	for (const auto& c : cases) {
		emu::EmuUpload upload;
		upload.track = 2;
		upload.wireFormat = c.wire;
		upload.discFormat = c.format;
		// In the WAVs each pair of bytes comes out swapped, 01 02 as 02 01: the samples arrive
		// high byte first, while WAV stores the low byte first. The ATRAC file keeps the order.
		upload.audio = {1, 2, 3, 4, 5, 6, 7, 8};
		// Track 2 counts from zero, so the file name says 3.
		const std::string path = emu::UploadPath(result, upload);
		EXPECT_EQ(path, dir.File(c.name));
		std::string error;
		ASSERT_TRUE(emu::SaveUpload(path, upload, &error)) << error;
		EXPECT_EQ(Hex(ReadFile(path)), c.bytes) << c.name;
	}
	std::string error;
	// The folder does not exist, so the save has to fail and pass the system's own error text on.
	EXPECT_FALSE(emu::SaveUpload(dir.File("no/such/folder"), emu::EmuUpload{}, &error));
	EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

} // namespace
