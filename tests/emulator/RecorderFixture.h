#ifndef KORVANE_TESTS_EMULATOR_RECORDER_FIXTURE_H
#define KORVANE_TESTS_EMULATOR_RECORDER_FIXTURE_H

#include <gtest/gtest.h>
#include <memory>

#include "Testbed.h"
#include "UsbClient.h"

// Three tracks: "One" 3:05.07 SP, an untitled 4:00.00 LP2, "Three"
// 12:34.56 LP4 mono protected; the raw title holds one group.
inline emu::EmuDisc ThreeTracks()
{
	emu::EmuDisc disc;
	disc.rawTitle = "0;Test//1-2;A//";
	disc.tracks = {{"One", 3, 5, 7, emu::kEncodingSP, emu::kChannelsStereo, false},
	               {"", 4, 0, 0, emu::kEncodingLP2, emu::kChannelsStereo, false},
	               {"Three", 12, 34, 56, emu::kEncodingLP4, emu::kChannelsMono, true}};
	return disc;
}

// One recorder holding ThreeTracks() and a libusb client of its node.
class RecorderTest : public testing::Test
{
protected:
	void SetUp() override
	{
		fNode = fTestbed.AddRecorder(ThreeTracks());
		fClient = std::make_unique<UsbClient>(fNode);
		ASSERT_TRUE(fClient->IsOpen());
	}

	emu::Recorder& Model() { return fTestbed.RecorderAt(fNode); }

	emu::Testbed fTestbed;
	std::string fNode;
	std::unique_ptr<UsbClient> fClient;
};

#endif
