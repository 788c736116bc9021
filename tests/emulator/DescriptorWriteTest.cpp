// Title writes refused until a descriptor they need is open for writing.
#include <gtest/gtest.h>

#include "RecorderFixture.h"

namespace
{

// "New" as the disc title (old length 15) and as track 1's title.
const char* kDiscWrite = "00 18 07 02 20 18 01 00 00 30 00 0a 00 50 00 00 03 00 00 00 0f 4e 65 77";
const char* kTrackWrite = "00 18 07 02 20 18 02 00 00 30 00 0a 00 50 00 00 03 00 00 00 03 4e 65 77";

// Bytes 4 and 5 pick the descriptor, 18 01 for the disc title or 18 02 for the UTOC. Byte 6 is the
// access: 03 to write, 01 to read, 00 to close.
const char* kDiscTitleForWriting = "00 18 08 10 18 01 03 00";
const char* kDiscTitleForReading = "00 18 08 10 18 01 01 00";
const char* kDiscTitleClosed = "00 18 08 10 18 01 00 00";
const char* kUtocForWriting = "00 18 08 10 18 02 03 00";
const char* kUtocClosed = "00 18 08 10 18 02 00 00";

TEST_F(RecorderTest, TitleWritesNeedTheirDescriptorOpenForWriting)
{
	const struct {
		const char* name;
		// Sent in order, so a later entry can undo an earlier one: opening for reading after
		// opening for writing takes the write access away.
		std::vector<const char*> opens;
		bool discWritten;
		bool trackWritten;
	} cases[] = {
	    {"none open", {}, false, false},
	    {"disc title", {kDiscTitleForWriting}, true, false},
	    {"audio UTOC", {kUtocForWriting}, true, true},
	    {"disc title for reading", {kDiscTitleForReading}, false, false},
	    {"disc title closed again", {kDiscTitleForWriting, kDiscTitleClosed}, false, false},
	    {"reopened for reading", {kDiscTitleForWriting, kDiscTitleForReading}, false, false},
	    {"UTOC closed again", {kUtocForWriting, kUtocClosed}, false, false},
	};
	Model().SetTitleWriteNeedsDescriptor(true);
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		Model().SetDisc(ThreeTracks());
		// Open descriptors belong to the recorder and would carry over from the previous row, so
		// both are closed first. The replies aren't checked, as usually nothing is open.
		for (const char* close : {kDiscTitleClosed, kUtocClosed})
			fClient->Exchange(Bytes(close));
		for (const char* open : c.opens)
			EXPECT_EQ(fClient->Exchange(Bytes(open))[0], 0x09);
		// Both writes go out in every row, which shows that the disc title descriptor covers the
		// disc title only, while the UTOC covers track titles too.
		std::vector<uint8_t> disc = fClient->Exchange(Bytes(kDiscWrite));
		std::vector<uint8_t> track = fClient->Exchange(Bytes(kTrackWrite));
		ASSERT_FALSE(disc.empty());
		ASSERT_FALSE(track.empty());
		EXPECT_EQ(disc[0], c.discWritten ? 0x09 : 0x0A);
		EXPECT_EQ(track[0], c.trackWritten ? 0x09 : 0x0A);
		// The model is checked as well as the status, so a refused write that still changed a
		// title would fail.
		EXPECT_EQ(Model().RawTitle(), c.discWritten ? "New" : "0;Test//1-2;A//");
		EXPECT_EQ(Model().TrackTitle(0), c.trackWritten ? "New" : "One");
	}
	// Switched off, a write needs nothing open.
	Model().SetTitleWriteNeedsDescriptor(false);
	Model().SetDisc(ThreeTracks());
	// The last row left both descriptors closed, so only the switch can explain the acceptance.
	EXPECT_EQ(fClient->Exchange(Bytes(kDiscWrite))[0], 0x09);
}

} // namespace
