// The resource compiler and the platform's reader agree on the block, the
// reader refuses damaged blocks without reading past them, and the source
// parser names the line of a fault.

#include <cstring>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>

#include "AppResources.h"
#include "PngWriter.h"
#include "ResourceParser.h"
#include "ResourceSet.h"

namespace
{

const char kSource[] = R"(# a small set
palette
	.	255	00000000
	x	7	10203040
	o	0	ffeeddff
end

resource ICON 101 "BEOS:L:STD_ICON"
	icon 32 32
)";

// A source with one of each directive; the large icon is generated so that
// every pixel's position matters.
std::string Source()
{
	std::string s = kSource;
	for (int y = 0; y < 32; y++) {
		s += '\t';
		for (int x = 0; x < 32; x++)
			s += "x.o"[(x + 2 * y) % 3];
		s += '\n';
	}
	s += R"(end
resource MIMS 1 "BEOS:APP_SIG"
	string "application/x-vnd.test-App"
end
resource MIMS 2 "BEOS:TYPE"   # same type, other id and name
	string "a\tb\"c\\"
end
resource APPV 1 "BEOS:APP_VERSION"
	uint32 1
	uint32 0x2
	uint32 3
	uint32 4294967295
	uint32 5
	text 64 "short"
	text 256 "long\nline"
	zeros 340
end
resource APPF 1 "BEOS:APP_FLAGS"
	uint32 0x6
end
resource MSGG -3 "empty"
end
resource MSGG 4 "a message"
	message 0x61626364
end
)";
	return s;
}

std::vector<uint8> Compile(const std::string& source)
{
	ResourceSet set;
	ResourceParser parser;
	EXPECT_TRUE(parser.Parse(source, &set)) << parser.Error();
	std::vector<uint8> block = set.Block();
	return block;
}

std::string Bytes(const void* data, size_t size)
{
	return std::string(static_cast<const char*>(data), size);
}

TEST(ResourceBlock, RoundTrip)
{
	using namespace std::string_literals;
	std::vector<uint8> block = Compile(Source());
	AppResources resources(block.data(), block.size());
	ASSERT_EQ(resources.InitCheck(), B_OK);
	ASSERT_EQ(resources.CountResources(), 7);

	struct {
		uint32 type;
		int32 id;
		const char* name;
		std::string content;
	} const cases[] = {
	    {B_MIME_STRING_TYPE, 1, "BEOS:APP_SIG", "application/x-vnd.test-App\0"s},
	    {B_MIME_STRING_TYPE, 2, "BEOS:TYPE", "a\tb\"c\\\0"s},
	    {B_APP_FLAGS_TYPE, 1, "BEOS:APP_FLAGS", "\x06\0\0\0"s},
	    {B_MESSAGE_TYPE, -3, "empty", ""},
	    {B_MESSAGE_TYPE, 4, "a message", "dcba\0\0\0\0"s},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		size_t size = 99;
		const void* byId = resources.FindResource(c.type, c.id, &size);
		ASSERT_NE(byId, nullptr);
		EXPECT_EQ(Bytes(byId, size), c.content);
		size = 99;
		EXPECT_EQ(resources.FindResource(c.type, c.name, &size), byId);
		EXPECT_EQ(size, c.content.size());
	}
	// Ids and names belong to their type.
	EXPECT_EQ(resources.FindResource(B_APP_FLAGS_TYPE, 2), nullptr);
	EXPECT_EQ(resources.FindResource(B_APP_FLAGS_TYPE, "BEOS:APP_SIG"), nullptr);

	EXPECT_STREQ(resources.Signature(), "application/x-vnd.test-App");
	EXPECT_EQ(resources.AppFlags(), uint32(B_EXCLUSIVE_LAUNCH | B_BACKGROUND_APP));

	version_info info;
	ASSERT_EQ(resources.GetVersionInfo(&info, B_APP_VERSION_KIND), B_OK);
	EXPECT_EQ(info.major, 1u);
	EXPECT_EQ(info.middle, 2u);
	EXPECT_EQ(info.minor, 3u);
	EXPECT_EQ(info.variety, 0xffffffffu);
	EXPECT_EQ(info.internal, 5u);
	EXPECT_STREQ(info.short_info, "short");
	EXPECT_STREQ(info.long_info, "long\nline");

	// Each pixel through the colour map; index 255 always transparent.
	std::vector<uint8> rgba(32 * 32 * 4);
	ASSERT_EQ(resources.GetIcon(B_LARGE_ICON, rgba.data()), B_OK);
	const uint8 colours[3][4] = {{0x10, 0x20, 0x30, 0x40}, {0, 0, 0, 0}, {0xff, 0xee, 0xdd, 0xff}};
	for (int y = 0; y < 32; y++) {
		for (int x = 0; x < 32; x++) {
			const uint8* expected = colours[(x + 2 * y) % 3];
			ASSERT_EQ(Bytes(rgba.data() + (y * 32 + x) * 4, 4), Bytes(expected, 4))
			    << x << "," << y;
		}
	}
	// The transparent index stays transparent even where a block's map says otherwise.
	uint32 map = block[12] | uint32(block[13]) << 8;
	block[map + 255 * 4 + 3] = 0xff;
	uint8 colour[4];
	ASSERT_TRUE(AppResources(block.data(), block.size()).ColorAt(B_TRANSPARENT_INDEX, colour));
	EXPECT_EQ(colour[3], 0);

	// No mini icon in this set.
	EXPECT_EQ(resources.GetIcon(B_MINI_ICON, rgba.data()), B_NAME_NOT_FOUND);
}

TEST(ResourceBlock, MissingResourcesFallBack)
{
	// Nothing registered in this executable: any number may run.
	EXPECT_EQ(AppResources::Application().AppFlags(), uint32(B_MULTIPLE_LAUNCH));
	EXPECT_EQ(AppResources::Application().Signature(), nullptr);
	char signature[B_MIME_TYPE_LENGTH];
	EXPECT_EQ(AppResources::Application().GetSignature(signature), B_NAME_NOT_FOUND);

	// A set without flags, with a flag word of the wrong size, with an
	// unterminated signature, and with a version holding one block only.
	std::vector<uint8> block = Compile(R"(
resource APPF 1 "BEOS:APP_FLAGS"
	zeros 2
end
resource MIMS 1 "BEOS:APP_SIG"
	text 4 "abc"
	uint32 0x64636261
end
resource APPV 1 "BEOS:APP_VERSION"
	zeros 340
end
resource ICON 101 "BEOS:L:STD_ICON"
	zeros 1000
end
)");
	AppResources resources(block.data(), block.size());
	ASSERT_EQ(resources.InitCheck(), B_OK);
	EXPECT_EQ(resources.AppFlags(), uint32(B_MULTIPLE_LAUNCH));
	EXPECT_NE(resources.Signature(), nullptr); // terminated within its bytes
	version_info info;
	EXPECT_EQ(resources.GetVersionInfo(&info, B_APP_VERSION_KIND), B_OK);
	EXPECT_EQ(resources.GetVersionInfo(&info, B_SYSTEM_VERSION_KIND), B_NAME_NOT_FOUND);
	EXPECT_EQ(resources.IconBits(B_LARGE_ICON), nullptr);

	std::vector<uint8> unterminated = Compile(R"(
resource MIMS 1 "BEOS:APP_SIG"
	uint32 0x64636261
end
)");
	AppResources bad(unterminated.data(), unterminated.size());
	ASSERT_EQ(bad.InitCheck(), B_OK);
	EXPECT_EQ(bad.Signature(), nullptr);
}

void PutLE32(std::vector<uint8>& block, size_t at, uint32 value)
{
	for (int i = 0; i < 4; i++)
		block[at + size_t(i)] = uint8(value >> (8 * i));
}

TEST(ResourceBlock, DamagedBlocksAreRefused)
{
	const std::vector<uint8> good = Compile(Source());
	ASSERT_EQ(AppResources(good.data(), good.size()).InitCheck(), B_OK);

	// Every cut through the block loses at least the end of the last resource.
	for (size_t length = 0; length < good.size(); length++) {
		// A copy of exactly that length, so a read past it is caught.
		std::vector<uint8> cut(good.begin(), good.begin() + long(length));
		AppResources resources(cut.data(), cut.size());
		ASSERT_NE(resources.InitCheck(), B_OK) << "cut at " << length;
		EXPECT_EQ(resources.CountResources(), 0);
		EXPECT_EQ(resources.AppFlags(), uint32(B_MULTIPLE_LAUNCH));
	}

	// Header: magic, format, count, colour map; entry 0 at 16: type, id,
	// name offset, name length, data offset, data size.
	const size_t kName = 16 + 8, kNameLength = 16 + 12, kData = 16 + 16, kDataSize = 16 + 20;
	struct {
		const char* what;
		size_t at;
		uint32 value;
	} const damages[] = {
	    {"magic", 0, 0x4353524c},
	    {"format", 4, 2},
	    {"count past the end", 8, 0x0aaaaaab}, // wraps to a small size in 32 bits
	    {"colour map past the end", 12, uint32(good.size() - 1023)},
	    {"name past the end", kName, uint32(good.size())},
	    {"name length past the end", kNameLength, 0xffffffff},
	    {"name without its terminator", kNameLength, 3},
	    {"data past the end", kData, uint32(good.size() - 1)},
	    {"data size past the end", kDataSize, 0xfffffff0},
	};
	for (const auto& d : damages) {
		SCOPED_TRACE(d.what);
		std::vector<uint8> block = good;
		PutLE32(block, d.at, d.value);
		AppResources resources(block.data(), block.size());
		EXPECT_NE(resources.InitCheck(), B_OK);
		EXPECT_EQ(resources.FindResource(B_LARGE_ICON_TYPE, 101), nullptr);
	}
	EXPECT_NE(AppResources(nullptr, 100).InitCheck(), B_OK);
}

TEST(ResourceParser, FaultsNameTheirLine)
{
	const char* palette = "palette\n\tx 1 00000000\nend\n";
	struct {
		std::string source;
		std::string error;
	} const cases[] = {
	    {std::string(palette) + "resource ICON 1 \"i\"\n\ticon 2 2\n\txx\n\txy\nend\n",
	     "7: pixel 'y' is not in the palette"},
	    {std::string(palette) + "resource ICON 1 \"i\"\n\ticon 2 2\n\txx\n\tx\nend\n",
	     "7: icon row of 1 pixels, expected 2"},
	    {std::string(palette) + "resource ICON 1 \"i\"\n\ticon 2 2\n\txx\n",
	     "6: the icon ends early"},
	    {"palette\n\t. 255 000000ff\nend\n",
	     "2: index 255 is the transparent index; its alpha must be 00"},
	    {"palette\n\tx 1 00000000\n\tx 2 00000000\nend\n", "3: palette character 'x' given twice"},
	    {"resource ABCD 1 \"a\"\nend\nresource ABCD 1 \"b\"\nend\n",
	     "4: a second 1 or \"b\" of the same type"},
	    {"resource ABCD 1 \"a\"\nend\nresource ABCD 2 \"a\"\nend\n",
	     "4: a second 2 or \"a\" of the same type"},
	    {"resource ABCD 1 \"a\"\n\ttext 4 \"abcd\"\nend\n",
	     "2: text does not fit a field of 4 bytes"},
	    {"resource ABCD 1 \"a\"\n\tuint32 4294967296\nend\n", "2: bad uint32 '4294967296'"},
	    {"resource ABCD 1 \"a\"\n\tstring \"abc\nend\n", "2: unterminated text"},
	    {"resource ABCD 1 \"a\"\n\tstring \"a\\qb\"\nend\n", "2: unknown escape \\q"},
	    {"resource ABC 1 \"a\"\nend\n", "1: expected: resource <TYPE> <id> \"<name>\""},
	    {"resource ABCD 1 \"a\"\n\tbytes 1\nend\n", "2: unexpected 'bytes' in a resource"},
	    {"resource ABCD 1 \"a\"\n", "1: missing 'end'"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.source);
		ResourceSet set;
		ResourceParser parser;
		EXPECT_FALSE(parser.Parse(c.source, &set));
		EXPECT_EQ(parser.Error(), c.error);
	}
}

TEST(PngWriter, DecodesToTheSamePixels)
{
	// Small, and big enough to need more than one stored deflate block.
	for (uint32 side : {1u, 3u, 200u}) {
		SCOPED_TRACE(side);
		std::vector<uint8> rgba(size_t(side) * side * 4);
		for (size_t i = 0; i < rgba.size(); i++)
			rgba[i] = uint8(i * 7 + i / 5);
		std::vector<uint8> png = PngWriter::Encode(side, side, rgba);
		QImage image = QImage::fromData(
		    QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size())), "PNG");
		ASSERT_FALSE(image.isNull());
		ASSERT_EQ(image.width(), int(side));
		QImage pixels = image.convertToFormat(QImage::Format_RGBA8888);
		for (uint32 y = 0; y < side; y++)
			ASSERT_EQ(Bytes(pixels.constScanLine(int(y)), side * 4),
			          Bytes(rgba.data() + y * side * 4, side * 4))
			    << "row " << y;
	}
}

} // namespace
