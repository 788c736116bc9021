// Sending a track to the emulated recorder at the wire: the secure
// session's commands and replies, the audio on bulk endpoint 0x02, the
// track it leaves on the disc, and the faults of sending.
#include <gtest/gtest.h>
#include <libusb.h>

#include "RecorderFixture.h"
#include "SecureCrypto.h"

namespace
{

using emu::crypto::Block;

// The ten bytes that open each command of the secure session; the sub-command follows at byte 10.
// The trailing space is needed because Bytes splits the joined text at spaces.
const std::string kSecure = "00 18 00 08 00 46 f0 03 01 03 ";

std::vector<uint8_t> Secure(const std::string& hex)
{
	return Bytes(kSecure + hex);
}

// netmd-js's open-source EKB, as the command that sends it.
const std::string kEkb = "12 ff 00 48 00 00 00 48 00 00 00 02 00 00 00 09 26 42 26 42 00 00 00 00 "
                         "25 45 06 4d ea ca 14 f9 96 bd c8 a4 06 c2 2b 81 "
                         "fb 60 bd dd 0d bc ab 84 8a 00 5e 03 19 4d 3e da "
                         "8f 2b c3 52 e8 6c 5e d3 06 dc ae 18 d2 f3 8c 7f 89 b5 e1 85 55 a1 05 ea";
// The root key from which the session key is derived together with both nonces. The tests can
// decrypt the recorder's replies only if it uses the same one.
const emu::crypto::RootKey kRoot = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0,
                                    0x0f, 0xed, 0xcb, 0xa9, 0x87, 0x65, 0x43, 0x21};
const Block kHostNonce = {1, 2, 3, 4, 5, 6, 7, 8};
// Sent to the recorder inside Setup, encrypted under the session key; Packets then uses it to wrap
// kDataKey.
const Block kKek = {0x14, 0xe3, 0x83, 0x4e, 0xe2, 0xd3, 0xcc, 0xa5};
// Twenty bytes, which with the 4 before it and the 8 of kKek in Setup make 32, a whole number of
// DES blocks.
const std::vector<uint8_t> kContentId = Bytes("01 0f 50 00 00 04 00 00 00 48 "
                                              "a2 8d 3e 1a 3b 0c 44 af 2f a0");
const Block kDataKey = {0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed, 0x0f};
const Block kIv = {9, 8, 7, 6, 5, 4, 3, 2};

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

std::vector<uint8_t> Big32(uint32_t value)
{
	return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
	        static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

std::vector<uint8_t> Audio(size_t size)
{
	std::vector<uint8_t> audio(size);
	// i * 7 alone would repeat every 256 bytes. The slow second term breaks that: byte 256 is
	// 1793, cut to 1, where byte 0 is 0. A lost or repeated stretch of audio therefore shows up in
	// a comparison.
	for (size_t i = 0; i < size; ++i)
		audio[i] = static_cast<uint8_t>(i * 7 + i / 251);
	return audio;
}

// The track announcement: wire format, disc format, frames, and the audio's
// bytes plus the 24 of the first packet's header.
std::vector<uint8_t> Announcement(uint8_t wire, uint8_t disc, uint32_t frames, size_t audio)
{
	std::vector<uint8_t> command = Secure("28 ff 00 01 00 10 01 ff ff 00");
	command.insert(command.end(), {wire, disc});
	return Concat(Concat(command, Big32(frames)), Big32(static_cast<uint32_t>(audio + 24)));
}

// The bulk data of a track: the audio's length, the wrapped data key, the
// IV, then the audio encrypted in one chain.
std::vector<uint8_t> Packets(const std::vector<uint8_t>& audio)
{
	// The length takes eight bytes, high byte first, with the upper four zero. With the wrapped
	// key and the IV that makes the 24 bytes which Announcement adds to the audio's size.
	std::vector<uint8_t> data = Concat({0, 0, 0, 0}, Big32(static_cast<uint32_t>(audio.size())));
	// The key is wrapped with the DES decrypt operation, so encrypting the result under kKek gives
	// kDataKey back.
	const Block wrapped = emu::crypto::DesDecrypt(kKek, kDataKey);
	data.insert(data.end(), wrapped.begin(), wrapped.end());
	data.insert(data.end(), kIv.begin(), kIv.end());
	return Concat(data, emu::crypto::CbcEncrypt(kDataKey, kIv, audio));
}

class UploadTest : public RecorderTest
{
protected:
	uint8_t Status(const std::vector<uint8_t>& command)
	{
		// A failed exchange gives 0, which differs from the reply codes the tests expect: 0x08,
		// 0x09, 0x0A and 0x0F.
		std::vector<uint8_t> reply = fClient->Exchange(command);
		return reply.empty() ? 0 : reply[0];
	}

	// As far as the host has come: 1 in the session, 2 the EKB sent, 3 the
	// nonces exchanged, 4 the content key set up.
	void Reach(int stage)
	{
		// The stages build on each other, so Reach(4) runs all four steps in order, starting from
		// no open session. The ASSERT macros need a function that returns void, which is why the
		// derived key is left in fSessionKey.
		if (stage >= 1) {
			ASSERT_EQ(Status(Secure("80 ff")), 0x09);
		}
		if (stage >= 2) {
			ASSERT_EQ(Status(Secure(kEkb)), 0x09);
		}
		if (stage >= 3) {
			std::vector<uint8_t> reply = fClient->Exchange(
			    Concat(Secure("20 ff 00 00 00"), {kHostNonce.begin(), kHostNonce.end()}));
			ASSERT_EQ(reply.size(), 23u);
			Block device;
			// The recorder's nonce is the last 8 of the 23 bytes, after the ten of the prefix and
			// five more. It has to be taken from the reply, since the session key depends on it.
			std::copy(reply.begin() + 15, reply.end(), device.begin());
			fSessionKey = emu::crypto::SessionKey(kRoot, kHostNonce, device);
		}
		if (stage >= 4) {
			ASSERT_EQ(Status(Setup(fSessionKey)), 0x09);
		}
	}

	std::vector<uint8_t> Setup(const Block& key)
	{
		// The plain text is encrypted in one chain with an all-zero IV. Its 32 bytes need no
		// padding.
		std::vector<uint8_t> plain =
		    Concat(Concat({1, 1, 1, 1}, kContentId), {kKek.begin(), kKek.end()});
		return Concat(Secure("22 ff 00 00"), emu::crypto::CbcEncrypt(key, Block{}, plain));
	}

	std::vector<uint8_t> Commit(int track, const Block& authenticator)
	{
		// The track number goes high byte first and counts from zero. The recorder accepts the
		// commit when the authenticator is an all-zero block encrypted under the session key.
		std::vector<uint8_t> command = Secure("48 ff 00 10 01");
		command.insert(command.end(),
		               {static_cast<uint8_t>(track >> 8), static_cast<uint8_t>(track)});
		return Concat(command, {authenticator.begin(), authenticator.end()});
	}

	// Announces the track, sends its audio in one bulk transfer and reads
	// the final reply.
	std::vector<uint8_t> Send(uint8_t wire, uint8_t disc, uint32_t frames,
	                          const std::vector<uint8_t>& audio)
	{
		// 0x0F is the interim answer to an accepted announcement; the final one comes after the
		// audio. On a refusal nothing is sent, and the empty result fails the caller's check of
		// the size.
		if (Status(Announcement(wire, disc, frames, audio.size())) != 0x0F)
			return {};
		EXPECT_EQ(fClient->BulkOut(Packets(audio)), 0);
		std::vector<uint8_t> poll = fClient->Poll();
		// Byte 2 is the low byte of the announced length, which is enough for the 62 bytes of this
		// reply.
		return poll.size() == 4 ? fClient->Read(poll[2]) : std::vector<uint8_t>();
	}

	// All zero until Reach(3) or the test itself has exchanged the nonces.
	Block fSessionKey{};
};

TEST_F(UploadTest, SessionAtTheWire)
{
	EXPECT_EQ(Hex(fClient->Exchange(Secure("80 ff"))), "09 18 00 08 00 46 f0 03 01 03 80 00");
	EXPECT_EQ(Hex(fClient->Exchange(Secure("11 ff"))),
	          "09 18 00 08 00 46 f0 03 01 03 11 00 01 00 00 21 cf 06 00 00");
	EXPECT_EQ(Hex(fClient->Exchange(Secure(kEkb))),
	          "09 18 00 08 00 46 f0 03 01 03 12 01 00 48 00 00 00 48");
	std::vector<uint8_t> nonces =
	    fClient->Exchange(Concat(Secure("20 ff 00 00 00"), {kHostNonce.begin(), kHostNonce.end()}));
	ASSERT_EQ(nonces.size(), 23u);
	EXPECT_EQ(Hex({nonces.begin(), nonces.begin() + 15}),
	          "09 18 00 08 00 46 f0 03 01 03 20 00 00 00 00");
	Block device;
	std::copy(nonces.begin() + 15, nonces.end(), device.begin());
	fSessionKey = emu::crypto::SessionKey(kRoot, kHostNonce, device);
	EXPECT_EQ(Hex(fClient->Exchange(Setup(fSessionKey))),
	          "09 18 00 08 00 46 f0 03 01 03 22 00 00 00");

	// Three frames of PCM, sent in pieces that cut blocks and the header.
	const std::vector<uint8_t> audio = Audio(3 * 2048);
	// The answer repeats the command with 0f in front and 00 in place of the ff after the
	// sub-command. The last four bytes are 3 × 2048 + 24 = 6168, or 0x1818.
	EXPECT_EQ(Hex(fClient->Exchange(Announcement(0x00, 0x06, 3, audio.size()))),
	          "0f 18 00 08 00 46 f0 03 01 03 28 00 00 01 00 10 01 ff ff 00 00 06 00 00 00 03 "
	          "00 00 18 18");
	const std::vector<uint8_t> data = Packets(audio);
	size_t sent = 0;
	// The first 13 bytes end inside the wrapped key, which takes up bytes 8 to 15. After all three
	// pieces 5112 of the 6168 bytes are in, so no reply may be announced yet.
	for (size_t piece : {13, 1003, 4096}) {
		EXPECT_EQ(fClient->BulkOut({data.begin() + sent, data.begin() + sent + piece}), 0);
		sent += piece;
		EXPECT_EQ(Hex(fClient->Poll()), "00 00 00 00") << "announced before all bytes are in";
	}
	EXPECT_EQ(fClient->BulkOut({data.begin() + sent, data.end()}), 0);
	// 0x3e is 62: 30 bytes in the clear and 32 encrypted ones.
	EXPECT_EQ(Hex(fClient->Poll()), "01 81 3e 00");
	std::vector<uint8_t> reply = fClient->Read(62);
	ASSERT_EQ(reply.size(), 62u);
	// The ff ff of the announcement has become 00 03, the index of the new track behind tracks 0
	// to 2.
	EXPECT_EQ(Hex({reply.begin(), reply.begin() + 30}),
	          "09 18 00 08 00 46 f0 03 01 03 28 00 00 01 00 10 01 00 03 00 00 06 00 00 00 03 "
	          "00 00 00 00");
	// The encrypted part uses the session key and an all-zero IV. Its first 8 bytes are not
	// compared; then come four zeros and the 20 bytes of the content id given in Setup.
	std::vector<uint8_t> secret =
	    emu::crypto::CbcDecrypt(fSessionKey, Block{}, {reply.begin() + 30, reply.end()});
	EXPECT_EQ(Hex({secret.begin() + 8, secret.begin() + 12}), "00 00 00 00");
	EXPECT_EQ(std::vector<uint8_t>(secret.begin() + 12, secret.end()), kContentId);

	EXPECT_EQ(Hex(fClient->Exchange(Commit(3, emu::crypto::DesEncrypt(fSessionKey, Block{})))),
	          "09 18 00 08 00 46 f0 03 01 03 48 00 00 10 01 00 03");
	EXPECT_EQ(Hex(fClient->Exchange(Secure("21 ff 00 00 00"))),
	          "09 18 00 08 00 46 f0 03 01 03 21 00 00 00 00");
	EXPECT_EQ(Hex(fClient->Exchange(Secure("81 ff"))), "09 18 00 08 00 46 f0 03 01 03 81 00");

	std::vector<emu::EmuUpload> uploads = Model().Uploads();
	ASSERT_EQ(uploads.size(), 1u);
	EXPECT_EQ(uploads[0].track, 3);
	// The model holds the audio decrypted, so equality here shows that the key was unwrapped and
	// the chain kept intact across the pieces.
	EXPECT_EQ(uploads[0].audio, audio);
	EXPECT_TRUE(uploads[0].committed);
	EXPECT_EQ(Model().TrackCount(), 4);
}

TEST_F(UploadTest, EachFormatBecomesItsTrack)
{
	// 100 frames are 51,200 samples: 1 s and 13 whole frames of 512.
	const struct {
		uint8_t wire, disc;
		// For PCM this is 512 samples of two bytes for each channel: 2048 in stereo and 1024 in
		// mono. The two LP2 rows differ in wire format and frame size but must leave the same kind
		// of track.
		size_t frameBytes;
		uint8_t encoding, channels;
	} cases[] = {
	    {0x00, 0x06, 2048, emu::kEncodingSP, emu::kChannelsStereo},
	    {0x00, 0x04, 1024, emu::kEncodingSP, emu::kChannelsMono},
	    {0x94, 0x02, 192, emu::kEncodingLP2, emu::kChannelsStereo},
	    {0x90, 0x02, 152, emu::kEncodingLP2, emu::kChannelsStereo},
	    {0xa8, 0x00, 96, emu::kEncodingLP4, emu::kChannelsStereo},
	};
	// One session and one content key serve all five tracks; only the announcement, the audio and
	// the commit are repeated.
	Reach(4);
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << "wire " << int(c.wire) << " disc " << int(c.disc));
		const std::vector<uint8_t> audio = Audio(100 * c.frameBytes);
		std::vector<uint8_t> reply = Send(c.wire, c.disc, 100, audio);
		ASSERT_EQ(reply.size(), 62u);
		// The index the recorder assigned, high byte first. The commit below has to name the same
		// one.
		const int index = reply[17] << 8 | reply[18];
		ASSERT_EQ(index, Model().TrackCount() - 1);
		const emu::EmuTrack track = Model().DiscNow().tracks.back();
		EXPECT_EQ(track.minutes * 60 + track.seconds, 1);
		// Beyond the first second, 51,200 - 44,100 = 7,100 samples remain. That is 13.87 frames,
		// cut down to 13.
		EXPECT_EQ(track.frames, 13);
		EXPECT_EQ(track.encoding, c.encoding);
		EXPECT_EQ(track.channels, c.channels);
		EXPECT_EQ(track.title, "");
		EXPECT_EQ(Model().Uploads().back().audio, audio);
		// Each track is committed before the next is announced.
		EXPECT_EQ(Status(Commit(index, emu::crypto::DesEncrypt(fSessionKey, Block{}))), 0x09);
	}
}

TEST_F(UploadTest, RefusesWhatComesOutOfOrder)
{
	std::vector<uint8_t> badSignature = Secure(kEkb);
	// A single flipped bit in the last byte is enough for the EKB to be refused.
	badSignature.back() ^= 0x01;
	std::vector<uint8_t> oneKeyFewer = Secure(kEkb);
	// Takes out the second 16-byte group of the EKB. Both length bytes still say 0x48, or 72,
	// while only 56 bytes follow.
	oneKeyFewer.erase(oneKeyFewer.begin() + 50, oneKeyFewer.begin() + 66);
	// Each command is sent once the host has come as far as its stage. Where a row is about one
	// field, the rest is kept plausible: 2056 bytes are whole blocks of 8, so that row is not
	// refused for the same reason as the 2047.
	const struct {
		const char* what;
		int stage;
		std::vector<uint8_t> command;
		uint8_t status;
	} cases[] = {
	    {"leaf id outside a session", 0, Secure("11 ff"), 0x0A},
	    {"EKB outside a session", 0, Secure(kEkb), 0x0A},
	    {"leave without a session", 0, Secure("81 ff"), 0x09},
	    {"a sub-command the recorder does not know", 1, Secure("30 ff 00 10 01 00 01"), 0x08},
	    {"enter twice", 1, Secure("80 ff"), 0x0A},
	    {"nonces before an EKB", 1, Concat(Secure("20 ff 00 00 00"), Audio(8)), 0x0A},
	    {"an EKB the recorder does not know", 1, badSignature, 0x0A},
	    {"an EKB whose lengths do not agree", 1, oneKeyFewer, 0x0A},
	    {"the content key before the nonces", 2, Concat(Secure("22 ff 00 00"), Audio(32)), 0x0A},
	    {"a content key not under the session key", 3, Concat(Secure("22 ff 00 00"), Audio(32)),
	     0x0A},
	    {"a track before the content key", 3, Announcement(0x00, 0x06, 1, 2048), 0x0A},
	    {"PCM as LP2", 4, Announcement(0x00, 0x02, 1, 2048), 0x0A},
	    {"LP2 as SP", 4, Announcement(0x94, 0x06, 1, 192), 0x0A},
	    {"an unknown wire format", 4, Announcement(0x95, 0x02, 1, 192), 0x0A},
	    {"no frames", 4, Announcement(0x00, 0x06, 0, 2048), 0x0A},
	    {"audio not in whole blocks", 4, Announcement(0x00, 0x06, 1, 2047), 0x0A},
	    {"more audio than the frames could hold", 4, Announcement(0x94, 0x02, 1, 2056), 0x0A},
	    {"a commit without a track", 4, Commit(3, Block{}), 0x0A},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		// Leaving is accepted even when no session is open, so it works as a reset before each
		// case, the first one included.
		ASSERT_EQ(Status(Secure("81 ff")), 0x09); // a fresh start
		Reach(c.stage);
		std::vector<uint8_t> reply = fClient->Exchange(c.command);
		ASSERT_FALSE(reply.empty());
		EXPECT_EQ(reply[0], c.status);
		// A refusal sends the command back with only its first byte changed. An accepted command
		// is answered with other bytes, as 81 ff is with 81 00, so it is left out here.
		if (c.status != 0x09) {
			EXPECT_EQ(Hex({reply.begin() + 1, reply.end()}),
			          Hex({c.command.begin() + 1, c.command.end()}));
		}
	}
	// The refused announcements must not have left a track behind.
	EXPECT_EQ(Model().TrackCount(), 3);
}

TEST_F(UploadTest, CommitChecksTrackAndAuthenticator)
{
	Reach(4);
	ASSERT_EQ(Send(0x94, 0x02, 2, Audio(384)).size(), 62u);
	const Block right = emu::crypto::DesEncrypt(fSessionKey, Block{});
	// A wrong authenticator and a wrong track are tried first. Neither may use up the pending
	// commit, because the right one still has to succeed after them.
	EXPECT_EQ(Status(Commit(3, Block{})), 0x0A);
	EXPECT_EQ(Status(Commit(2, right)), 0x0A);
	EXPECT_FALSE(Model().Uploads()[0].committed);
	EXPECT_EQ(Status(Commit(3, right)), 0x09);
	EXPECT_EQ(Status(Commit(3, right)), 0x0A) << "committed once only";
	EXPECT_TRUE(Model().Uploads()[0].committed);
}

TEST_F(UploadTest, TracksThatDoNotFitAreRefused)
{
	emu::EmuDisc oneSecond;
	oneSecond.capacitySeconds = 1;
	emu::EmuDisc full = ThreeTracks();
	// Fills the list up with default tracks to 255, so the announced one would be the 256th.
	full.tracks.resize(255);
	emu::EmuDisc locked = ThreeTracks();
	locked.writeProtected = true;
	// One second holds 86 frames of SP stereo (44,032 samples), or 172 of
	// LP2, which takes half as much of the disc.
	const struct {
		const char* what;
		emu::EmuDisc disc;
		bool discFull;
		uint8_t wire, format;
		uint32_t frames;
		size_t frameBytes;
		uint8_t status;
	} cases[] = {
	    {"SP that fits", oneSecond, false, 0x00, 0x06, 86, 2048, 0x0F},
	    {"SP a frame too long", oneSecond, false, 0x00, 0x06, 87, 2048, 0x0A},
	    {"LP2 that fits", oneSecond, false, 0x94, 0x02, 172, 192, 0x0F},
	    {"LP2 a frame too long", oneSecond, false, 0x94, 0x02, 173, 192, 0x0A},
	    {"a disc switched full", ThreeTracks(), true, 0x94, 0x02, 1, 192, 0x0A},
	    {"a 256th track", full, false, 0x94, 0x02, 1, 192, 0x0A},
	    {"a write-protected disc", locked, false, 0x94, 0x02, 1, 192, 0x0A},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		Model().SetDisc(c.disc);
		Model().SetDiscFull(c.discFull);
		// An accepted case ends with its audio still outstanding. Leaving the session drops that
		// track before the next case begins.
		ASSERT_EQ(Status(Secure("81 ff")), 0x09);
		Reach(4);
		EXPECT_EQ(Status(Announcement(c.wire, c.format, c.frames, c.frames * c.frameBytes)),
		          c.status);
		// The announcement alone adds no track, even when it is accepted.
		EXPECT_EQ(Model().TrackCount(), static_cast<int>(c.disc.tracks.size()));
	}
	// A disc switched full has no time left in the capacity reply either.
	Model().SetDisc(ThreeTracks());
	Model().SetDiscFull(true);
	std::vector<uint8_t> capacity =
	    fClient->Exchange(Bytes("00 18 06 02 10 10 00 30 80 03 00 ff 00 00 00 00 00"));
	ASSERT_EQ(capacity.size(), 46u);
	// The last five bytes of the reply hold the time left, which must be zero although the three
	// tracks do not fill the disc.
	EXPECT_EQ(Hex({capacity.begin() + 41, capacity.end()}), "00 00 00 00 00");
}

// netmd-js takes the recorder before a transfer and lets it go after.
TEST_F(UploadTest, ReserveIsAcceptedAsItIs)
{
	for (const char* priority : {"0c", "00"}) {
		const std::string command =
		    std::string("00 ff 01 ") + priority + " ff ff ff ff ff ff ff ff ff ff ff ff";
		// The reply is the command with its first byte 00 turned into 09; substr(2) drops those
		// two digits.
		EXPECT_EQ(Hex(fClient->Exchange(Bytes(command))), "09" + command.substr(2));
	}
}

TEST_F(UploadTest, SessionLeftOpenByAPreviousHost)
{
	Model().SetSessionOpen(true);
	// Entering is refused while the old session is open. The new host has to leave it first,
	// although it did not open it.
	EXPECT_EQ(Status(Secure("80 ff")), 0x0A);
	EXPECT_EQ(Status(Secure("81 ff")), 0x09);
	EXPECT_EQ(Status(Secure("80 ff")), 0x09);
}

TEST_F(UploadTest, RefusedEkbLeavesNoWayOn)
{
	Model().SetRefuseEkb(true);
	// Entering the session still works, as only the EKB is refused. The nonces are then refused as
	// well, just as if no EKB had been sent.
	Reach(1);
	EXPECT_EQ(Status(Secure(kEkb)), 0x0A);
	EXPECT_EQ(Status(Concat(Secure("20 ff 00 00 00"), {kHostNonce.begin(), kHostNonce.end()})),
	          0x0A);
}

TEST_F(UploadTest, UnplugMidTransferLeavesTheDiscAsItWas)
{
	Reach(4);
	// The unplug comes once 4000 bytes are reached. The first transfer of 3000 stays below that
	// and succeeds; the second would bring the total to 8216 and fails as the device disappears.
	Model().UnplugDuringUpload(4000);
	const std::vector<uint8_t> data = Packets(Audio(4 * 2048));
	ASSERT_EQ(Status(Announcement(0x00, 0x06, 4, 4 * 2048)), 0x0F);
	EXPECT_EQ(fClient->BulkOut({data.begin(), data.begin() + 3000}), 0);
	EXPECT_EQ(fClient->BulkOut({data.begin() + 3000, data.end()}), LIBUSB_ERROR_NO_DEVICE);
	// Poll returns an empty vector when the transfer itself fails, unlike the four zeros of a
	// recorder that has nothing to say.
	EXPECT_TRUE(fClient->Poll().empty());
	EXPECT_EQ(Model().TrackCount(), 3);
	EXPECT_TRUE(Model().Uploads().empty());
}

TEST_F(UploadTest, LeavingMidTransferDropsTheTrack)
{
	Reach(4);
	const std::vector<uint8_t> data = Packets(Audio(2 * 192));
	ASSERT_EQ(Status(Announcement(0x94, 0x02, 2, 2 * 192)), 0x0F);
	// 100 of the 408 bytes: the header and part of the audio.
	EXPECT_EQ(fClient->BulkOut({data.begin(), data.begin() + 100}), 0);
	EXPECT_EQ(Status(Secure("81 ff")), 0x09);
	// What still comes is dropped.
	EXPECT_EQ(fClient->BulkOut({data.begin() + 100, data.end()}), 0);
	// The remaining 308 bytes complete the announced length, yet no reply may come, because
	// leaving has ended the upload.
	EXPECT_EQ(Hex(fClient->Poll()), "00 00 00 00");
	EXPECT_EQ(Model().TrackCount(), 3);
	EXPECT_TRUE(Model().Uploads().empty());
}

} // namespace
