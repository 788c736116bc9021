// One position query exchange: NetMD::GetCurrentTrack against the same three
// control transfers made with libusb directly, on the same emulated node.
//
//   bench_exchange [--benchmark_repetitions=N ...]
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <libusb.h>
#include <string>
#include <unistd.h>

#include "Preload.h"
#include "Testbed.h"
#include "libkorvane.h"

namespace
{

std::string sNode;

const uint8_t kPositionQuery[] = {0x00, 0x18, 0x09, 0x80, 0x01, 0x04, 0x30, 0x88, 0x02, 0x00,
                                  0x30, 0x88, 0x05, 0x00, 0x30, 0x00, 0x03, 0x00, 0x30, 0x00,
                                  0x02, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};

const unsigned int kTimeout = 2000;

void LibraryExchange(benchmark::State& state)
{
	NetMD netmd(sNode.c_str());
	if (netmd.GetStatus() != 0) {
		state.SkipWithError("cannot open the recorder");
		return;
	}
	for (auto _ : state) {
		int32 track = netmd.GetCurrentTrack();
		benchmark::DoNotOptimize(track);
		if (track != 2) {
			state.SkipWithError("wrong track");
			break;
		}
	}
}

void RawLibusbExchange(benchmark::State& state)
{
	int fd = open(sNode.c_str(), O_RDWR | O_CLOEXEC);
	libusb_context* context = nullptr;
	libusb_device_handle* handle = nullptr;
	libusb_set_option(nullptr, LIBUSB_OPTION_NO_DEVICE_DISCOVERY);
	if (fd < 0 || libusb_init(&context) != 0 || libusb_wrap_sys_device(context, fd, &handle) != 0) {
		state.SkipWithError("cannot open the recorder");
		return;
	}
	for (auto _ : state) {
		libusb_control_transfer(handle, 0x41, 0x80, 0, 0, const_cast<uint8_t*>(kPositionQuery),
		                        sizeof(kPositionQuery), kTimeout);
		uint8_t poll[4] = {0, 0, 0, 0};
		libusb_control_transfer(handle, 0xC1, 0x01, 0, 0, poll, sizeof(poll), kTimeout);
		uint8_t reply[255];
		libusb_control_transfer(handle, 0xC1, 0x81, 0, 0, reply, poll[2], kTimeout);
		int32 track = static_cast<int8>(reply[36]);
		benchmark::DoNotOptimize(track);
		if (track != 2) {
			state.SkipWithError("wrong track");
			break;
		}
	}
	libusb_close(handle);
	libusb_exit(context);
	close(fd);
}

BENCHMARK(LibraryExchange);
BENCHMARK(RawLibusbExchange);

} // namespace

int main(int argc, char** argv)
{
	emu::EnsurePreloaded(argc, argv);
	emu::Testbed testbed;
	emu::EmuDisc disc;
	disc.rawTitle = "0;Bench//";
	disc.tracks.resize(4);
	sNode = testbed.AddRecorder(disc);
	testbed.RecorderAt(sNode).FreezeClock(true);
	testbed.RecorderAt(sNode).SetPosition(2, 0, 1, 2, 3);

	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
