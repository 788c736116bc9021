#include <string>

#include "LibraryFixture.h"

namespace
{

struct DumpCase {
	const char* name;
	Bytes data;
	std::string expected;
};

std::string Spaces(size_t count)
{
	return std::string(count, ' ');
}

Bytes Counting(size_t count, uint8_t from)
{
	Bytes data;
	for (size_t i = 0; i < count; i++)
		data.push_back(static_cast<uint8_t>(from + i));
	return data;
}

const std::string kLine16 =
    "41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50 \t\tABCDEFGHIJKLMNOP\n";

std::vector<DumpCase> DumpCases()
{
	return {
	    {"FiveBytes",
	     {0x41, 0x42, 0x00, 0x1D, 0x1E},
	     "41 42 00 1d 1e " + Spaces(33) + "\t\tAB..\x1E\n"},
	    {"FullLine", Counting(16, 0x41), kLine16 + "\n"},
	    {"FullLineAndOne", Counting(17, 0x41), kLine16 + "51 " + Spaces(45) + "\t\tQ\n"},
	    {"Empty", {}, Spaces(48) + "\t\t\n"},
	    // 29 is the last byte shown as "."; bytes above 0x7F go out raw.
	    {"Threshold",
	     {0x1C, 0x1D, 0x1E, 0x1F, 0x7F, 0x80, 0xFF},
	     "1c 1d 1e 1f 7f 80 ff " + Spaces(27) + "\t\t..\x1E\x1F\x7F\x80\xFF\n"},
	    {"TwoFullLines", Counting(32, 0x41),
	     kLine16 + "51 52 53 54 55 56 57 58 59 5a 5b 5c 5d 5e 5f 60 \t\tQRSTUVWXYZ[\\]^_`\n\n"},
	};
}

} // namespace

class PrinthexTest : public ::testing::TestWithParam<DumpCase>
{
};

TEST_P(PrinthexTest, DumpsExactly)
{
	const DumpCase& c = GetParam();
	ktest::OutputCapture console;
	Printhex(c.data.data(), static_cast<uint32>(c.data.size()));
	console.Stop();
	EXPECT_EQ(console.Stdout(), c.expected);
	EXPECT_EQ(console.Stderr(), "");
}

TEST_P(PrinthexTest, NetMDPrintsTheSameDump)
{
	const DumpCase& c = GetParam();
	ktest::OutputCapture opening;
	NetMD netmd("/dev/bus/usb/none");
	opening.Stop();

	ktest::OutputCapture console;
	netmd.PrintHex(c.data.data(), static_cast<uint32>(c.data.size()));
	console.Stop();
	EXPECT_EQ(console.Stdout(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Dumps, PrinthexTest, ::testing::ValuesIn(DumpCases()),
                         [](const ::testing::TestParamInfo<DumpCase>& param) {
	                         return param.param.name;
                         });
