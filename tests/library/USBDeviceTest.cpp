#include <functional>
#include <string>

#include "LibraryFixture.h"
#include "USBDevice.h"

namespace
{

const char kOpenFailure[] = "NetMD:\t\tCannot open and configure USB Device\n";

struct PathCase {
	const char* name;
	const char* path;
	bool accepted;
	const char* normalized;
};

const PathCase kPathCases[] = {
    {"ClimbsOut", "/dev/bus/usb/../../home/x", false, "/dev/home/x"},
    {"ClimbsOutBelow", "/dev/bus/usb/001/../../../../etc/passwd", false, "/etc/passwd"},
    {"SimilarPrefix", "/dev/bus/usbx/1", false, "/dev/bus/usbx/1"},
    {"Elsewhere", "/var/x", false, "/var/x"},
    {"Empty", "", false, ""},
    {"RootItself", "/dev/bus/usb/", false, "/dev/bus/usb"},
    {"RootWithoutSlash", "/dev/bus/usb", false, "/dev/bus/usb"},
    {"RootByDotDot", "/dev/bus/usb/001/..", false, "/dev/bus/usb"},
    {"Relative", "dev/bus/usb/001/002", false, ""},
    {"Plain", "/dev/bus/usb/001/002", true, "/dev/bus/usb/001/002"},
    {"Folded", "/dev/bus/usb//001/./002", true, "/dev/bus/usb/001/002"},
    {"BackIn", "/dev/../dev/bus/usb/001/../001/002/", true, "/dev/bus/usb/001/002"},
};

} // namespace

class PathTest : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(PathTest, NormalizesLexicallyAndRefusesAllButNodes)
{
	const PathCase& c = GetParam();
	std::string normalized;
	EXPECT_EQ(USBDevice::NormalizePath(c.path, normalized), c.accepted);
	EXPECT_EQ(normalized, c.normalized);
	if (c.accepted)
		return;

	// A refused path never reaches the file system; the object still exists.
	ktest::OutputCapture console;
	NetMD netmd(c.path);
	console.Stop();
	EXPECT_EQ(netmd.GetStatus(), -1);
	EXPECT_FALSE(netmd.IsSupported());
	EXPECT_EQ(console.Stderr(), std::string("USBDevice:\tNot a device below /dev/bus/usb/: ") +
	                                c.path + "\n" + kOpenFailure);
	EXPECT_EQ(console.Stdout(), "");
}

INSTANTIATE_TEST_SUITE_P(Paths, PathTest, ::testing::ValuesIn(kPathCases),
                         [](const ::testing::TestParamInfo<PathCase>& param) {
	                         return param.param.name;
                         });

TEST(USBDeviceTest, NullPathIsRefused)
{
	std::string normalized;
	EXPECT_FALSE(USBDevice::NormalizePath(nullptr, normalized));
	ktest::OutputCapture console;
	USBDevice device(nullptr);
	console.Stop();
	EXPECT_NE(device.InitCheck(), B_OK);
	EXPECT_EQ(device.ControlTransfer(0xC1, 0x01, 0, 0, 0, nullptr), -1);
}

TEST(USBDeviceTest, MissingNodeGivesItsReasonThenTheLibrarysMessage)
{
	ktest::OutputCapture console;
	NetMD netmd("/dev/bus/usb/009/099");
	console.Stop();
	EXPECT_EQ(netmd.GetStatus(), -1);
	EXPECT_EQ(console.Stderr(), std::string("USBDevice:\tCannot open /dev/bus/usb/009/099: No such "
	                                        "file or directory\n") +
	                                kOpenFailure);
}

TEST(USBDeviceTest, OpensAnUnnormalizedPathToTheRecorder)
{
	emu::EmuDisc disc = MakeDisc("0;D//");
	disc.productId = 0x0086;
	std::string node = SharedTestbed().AddRecorder(disc);
	std::string folded = node;
	folded.insert(std::string("/dev/bus/usb/").size(), "/./");

	ktest::OutputCapture console;
	USBDevice device(folded.c_str());
	console.Stop();
	ASSERT_EQ(device.InitCheck(), B_OK) << console.Stderr();
	EXPECT_EQ(device.VendorID(), 0x054C);
	EXPECT_EQ(device.ProductID(), 0x0086);
	EXPECT_EQ(console.Stderr(), "");

	// A control transfer moves what it says: the idle poll is 4 bytes.
	uint8 poll[4] = {0xEE, 0xEE, 0xEE, 0xEE};
	EXPECT_EQ(device.ControlTransfer(0xC1, 0x01, 0, 0, 4, poll), 4);
	EXPECT_EQ(poll[2], 0);
}

TEST(USBDeviceTest, StalledTransferIsAFailure)
{
	std::string node = SharedTestbed().AddRecorder(MakeDisc("0;D//"));
	USBDevice device(node.c_str());
	ASSERT_EQ(device.InitCheck(), B_OK);
	SharedTestbed().RecorderAt(node).SetStall(true);
	uint8 poll[4] = {};
	EXPECT_EQ(device.ControlTransfer(0xC1, 0x01, 0, 0, 4, poll), -1);
}

namespace
{

struct ModelCase {
	uint16_t vendor;
	uint16_t product;
	bool supported;
};

const ModelCase kModelCases[] = {
    {0x054C, 0x0086, true},  {0x054C, 0x0085, true},  {0x054C, 0x0084, true},
    {0x054C, 0x0081, true},  {0x054C, 0x0080, true},  {0x054C, 0x0075, true},
    {0x054C, 0x0087, false}, {0x054C, 0x0074, false}, {0x054D, 0x0086, false},
};

} // namespace

class ModelTest : public ::testing::TestWithParam<ModelCase>
{
};

TEST_P(ModelTest, SupportsTheSixSonyModelsOnly)
{
	const ModelCase& c = GetParam();
	std::string node = SharedTestbed().AddDevice(c.vendor, c.product);
	ktest::OutputCapture console;
	NetMD netmd(node.c_str());
	console.Stop();
	ASSERT_EQ(netmd.GetStatus(), 0) << console.Stderr();
	EXPECT_EQ(netmd.IsSupported(), c.supported);
	EXPECT_EQ(console.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Models, ModelTest, ::testing::ValuesIn(kModelCases),
                         [](const ::testing::TestParamInfo<ModelCase>& param) {
	                         char name[32];
	                         snprintf(name, sizeof(name), "V%04xP%04x", param.param.vendor,
	                                  param.param.product);
	                         return std::string(name);
                         });

namespace
{

struct GoneCase {
	const char* name;
	std::function<void(emu::Testbed&, const std::string&)> fault;
	bool gone;
};

class GoneTest : public ::testing::TestWithParam<GoneCase>
{
};

} // namespace

// Only a device that has vanished reads as gone; other failures do not, and
// a transfer that succeeds again clears it.
TEST_P(GoneTest, OnlyAVanishedRecorderIsGone)
{
	const GoneCase& c = GetParam();
	std::string node = SharedTestbed().AddRecorder(MakeDisc("0;D//"));
	emu::Recorder& recorder = SharedTestbed().RecorderAt(node);
	ktest::OutputCapture console;
	NetMD netmd(node.c_str());
	EXPECT_EQ(netmd.Play(), 0);
	const bool before = netmd.IsGone();
	c.fault(SharedTestbed(), node);
	const int32 failed = netmd.Play();
	const bool during = netmd.IsGone();
	recorder.UnplugFrom(-1);
	recorder.SetStall(false);
	netmd.Play();
	console.Stop();

	EXPECT_FALSE(before);
	EXPECT_EQ(failed, -1);
	EXPECT_EQ(during, c.gone);
	// A removed node stays gone; the others answer again.
	EXPECT_EQ(netmd.IsGone(), std::string(c.name) == "Removed");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GoneTest,
    ::testing::Values(GoneCase{"Unplugged",
                               [](emu::Testbed& bed, const std::string& node) {
	                               bed.RecorderAt(node).UnplugFrom(0);
                               },
                               true},
                      GoneCase{"Removed",
                               [](emu::Testbed& bed, const std::string& node) { bed.Remove(node); },
                               true},
                      GoneCase{"Stalled",
                               [](emu::Testbed& bed, const std::string& node) {
	                               bed.RecorderAt(node).SetStall(true);
                               },
                               false}),
    [](const ::testing::TestParamInfo<GoneCase>& param) { return param.param.name; });
