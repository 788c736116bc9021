// The resources that the build embeds in an executable, read back through
// the platform as the program and its windows read them.

#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "AppResources.h"

namespace
{

const AppResources& Embedded()
{
	return AppResources::Application();
}

// Takes the size explicitly, so zero bytes inside the data are compared too instead of ending the
// string.
std::string Bytes(const void* data, size_t size)
{
	return std::string(static_cast<const char*>(data), size);
}

struct ResourceCase {
	const char* type;
	int32 id;
	const char* name;
	size_t size;
	std::string content; // empty: not compared here
};

TEST(EmbeddedResources, EachResourceIsFoundByIdAndByName)
{
	using namespace std::string_literals;
	// The s suffix keeps the written \0 in the string, and the sizes count it: the signature has
	// 32 characters and takes 33 bytes.
	const ResourceCase cases[] = {
	    {"ICON", 101, "BEOS:L:STD_ICON", 1024, ""},
	    {"MICN", 101, "BEOS:M:STD_ICON", 256, ""},
	    // An empty message: code 0, no fields.
	    {"MSGG", 1, "BEOS:FILE_TYPES", 8, std::string(8, '\0')},
	    {"MIMS", 2, "BEOS:TYPE", 35, "application/x-vnd.Be-elfexecutable\0"s},
	    {"MIMS", 1, "BEOS:APP_SIG", 33, "application/x-vnd.vantor-Korvane\0"s},
	    {"APPV", 1, "BEOS:APP_VERSION", 2 * sizeof(version_info), ""},
	    {"APPF", 1, "BEOS:APP_FLAGS", 4, std::string(4, '\0')},
	};

	ASSERT_EQ(Embedded().InitCheck(), B_OK);
	// A resource added to the build without a row in the table fails here.
	EXPECT_EQ(Embedded().CountResources(), int32(std::size(cases)));
	for (const ResourceCase& c : cases) {
		SCOPED_TRACE(c.name);
		char code[5];
		// Copies the four letters and the terminator, so each type in the table must be exactly
		// four characters long.
		std::memcpy(code, c.type, 5);
		uint32 type = ResourceTypeCode(code);

		size_t byIdSize = 0, byNameSize = 0;
		const void* byId = Embedded().FindResource(type, c.id, &byIdSize);
		const void* byName = Embedded().FindResource(type, c.name, &byNameSize);
		ASSERT_NE(byId, nullptr);
		// Compares addresses, not contents: both lookups must lead to the same stored bytes.
		EXPECT_EQ(byName, byId);
		EXPECT_EQ(byIdSize, c.size);
		EXPECT_EQ(byNameSize, c.size);
		if (!c.content.empty()) {
			EXPECT_EQ(Bytes(byId, byIdSize), c.content);
		}
	}
}

TEST(EmbeddedResources, VersionBlocks)
{
	size_t size = 0;
	const uint8* raw =
	    static_cast<const uint8*>(Embedded().FindResource(B_VERSION_INFO_TYPE, 1, &size));
	// Two blocks of 20 + 64 + 256 = 340 bytes each. The test stops here on any other size, since
	// the checks below index into the data directly.
	ASSERT_EQ(size, 680u);

	// The stored layout: five little-endian words, then the two text fields.
	const uint8 words[20] = {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
	EXPECT_EQ(Bytes(raw, 20), Bytes(words, 20));
	EXPECT_STREQ(reinterpret_cast<const char*>(raw + 20), "Korvane - Sony NetMD Controller");
	// The last byte of each text field, at 83 and 339, must be zero so that the text ends within
	// its field. The second block, from 340 on, holds the system version and is all zeros.
	EXPECT_EQ(raw[20 + 63], 0);
	EXPECT_EQ(raw[84 + 255], 0);
	EXPECT_EQ(Bytes(raw + 340, 340), std::string(340, '\0'));

	version_info app;
	ASSERT_EQ(Embedded().GetVersionInfo(&app, B_APP_VERSION_KIND), B_OK);
	EXPECT_EQ(app.major, 0u);
	EXPECT_EQ(app.middle, 0u);
	EXPECT_EQ(app.minor, 2u);
	EXPECT_EQ(app.variety, uint32(B_DEVELOPMENT_VERSION));
	EXPECT_EQ(app.internal, 2u);
	EXPECT_STREQ(app.short_info, "Korvane - Sony NetMD Controller");
	std::string longInfo = app.long_info;
	EXPECT_EQ(longInfo.find("Korvane"), 0u);
	EXPECT_NE(longInfo.find("Controls Sony NetMDs and allows renaming of tracks"),
	          std::string::npos);

	version_info system;
	ASSERT_EQ(Embedded().GetVersionInfo(&system, B_SYSTEM_VERSION_KIND), B_OK);
	EXPECT_EQ(system.major + system.middle + system.minor + system.variety + system.internal, 0u);
	EXPECT_STREQ(system.short_info, "");
	EXPECT_STREQ(system.long_info, "");
}

TEST(EmbeddedResources, SingleLaunchAndSignature)
{
	// The mask separates the launch mode from the other flag bits, which the next line checks on
	// their own.
	EXPECT_EQ(Embedded().AppFlags() & B_LAUNCH_MASK, uint32(B_SINGLE_LAUNCH));
	EXPECT_EQ(Embedded().AppFlags() & (B_BACKGROUND_APP | B_ARGV_ONLY), 0u);

	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(Embedded().GetSignature(signature), B_OK);
	EXPECT_STREQ(signature, "application/x-vnd.vantor-Korvane");
	// The application object names itself with a capital maker word; both
	// name the same application.
	EXPECT_EQ(strcasecmp(signature, "application/x-vnd.Vantor-Korvane"), 0);
}

// The enum value is the side in pixels, so a mini icon takes 16 * 16 * 4 = 1024 bytes. A failed
// read is reported but the buffer is still returned, full of zeros.
std::vector<uint8> Icon(icon_size size)
{
	std::vector<uint8> rgba(size_t(size) * size_t(size) * 4);
	EXPECT_EQ(Embedded().GetIcon(size, rgba.data()), B_OK);
	return rgba;
}

TEST(EmbeddedResources, MiniIconIsDarkLetteringOnTransparency)
{
	std::vector<uint8> rgba = Icon(B_MINI_ICON);
	int dark = 0;
	for (size_t i = 0; i < rgba.size(); i += 4) {
		if (rgba[i + 3] == 0)
			continue;
		EXPECT_EQ(rgba[i + 3], 255) << "pixel " << i / 4;
		// The three channels together must stay below 288, an average under 96 each: 80, 80, 80
		// sums to 240 and passes.
		EXPECT_LT(rgba[i] + rgba[i + 1] + rgba[i + 2], 3 * 96) << "pixel " << i / 4;
		dark++;
	}
	// Letters, not a filled square and not nothing.
	EXPECT_GT(dark, 256 / 8);
	EXPECT_LT(dark, 256 / 2);
}

TEST(EmbeddedResources, ExportedPngsShowTheIcons)
{
	for (icon_size size : {B_LARGE_ICON, B_MINI_ICON}) {
		SCOPED_TRACE(int(size));
		std::string path =
		    std::string(KORVANE_EXPORTED_ICONS) + "/korvane-" + std::to_string(int(size)) + ".png";
		QImage image(QString::fromStdString(path));
		ASSERT_FALSE(image.isNull()) << path;
		ASSERT_EQ(image.width(), int(size));
		ASSERT_EQ(image.height(), int(size));

		std::vector<uint8> rgba = Icon(size);
		// Brings whatever format the loader chose into R, G, B, A byte order, the order GetIcon
		// writes.
		QImage pixels = image.convertToFormat(QImage::Format_RGBA8888);
		for (int y = 0; y < int(size); y++) {
			// Goes row by row because QImage may pad its lines. In the plain buffer, row 3 of the
			// mini icon starts at 3 * 16 * 4 = 192.
			const uchar* line = pixels.constScanLine(y);
			ASSERT_EQ(Bytes(line, size_t(size) * 4),
			          Bytes(rgba.data() + size_t(y) * size_t(size) * 4, size_t(size) * 4))
			    << "row " << y;
		}
	}
}

} // namespace
