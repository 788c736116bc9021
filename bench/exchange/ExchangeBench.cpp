// One position query exchange: NetMD::GetCurrentTrack against the same three
// control transfers made with libusb directly, on the same emulated node.
//
//   bench_exchange [--benchmark_repetitions=N ...]
//   bench_exchange --count N library|raw   (N exchanges of one kind, then
//                                           exit: a whole process to time)
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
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

// The same three transfers as the library's exchange, through libusb alone.
class RawClient
{
public:
	bool Open()
	{
		fFd = open(sNode.c_str(), O_RDWR | O_CLOEXEC);
		libusb_set_option(nullptr, LIBUSB_OPTION_NO_DEVICE_DISCOVERY);
		return fFd >= 0 && libusb_init(&fContext) == 0 &&
		       libusb_wrap_sys_device(fContext, fFd, &fHandle) == 0;
	}

	~RawClient()
	{
		if (fHandle != nullptr)
			libusb_close(fHandle);
		if (fContext != nullptr)
			libusb_exit(fContext);
		if (fFd >= 0)
			close(fFd);
	}

	int32 CurrentTrack()
	{
		libusb_control_transfer(fHandle, 0x41, 0x80, 0, 0, const_cast<uint8_t*>(kPositionQuery),
		                        sizeof(kPositionQuery), kTimeout);
		uint8_t poll[4] = {0, 0, 0, 0};
		libusb_control_transfer(fHandle, 0xC1, 0x01, 0, 0, poll, sizeof(poll), kTimeout);
		uint8_t reply[255];
		libusb_control_transfer(fHandle, 0xC1, 0x81, 0, 0, reply, poll[2], kTimeout);
		return static_cast<int8>(reply[36]);
	}

private:
	int fFd = -1;
	libusb_context* fContext = nullptr;
	libusb_device_handle* fHandle = nullptr;
};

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
	RawClient client;
	if (!client.Open()) {
		state.SkipWithError("cannot open the recorder");
		return;
	}
	for (auto _ : state) {
		int32 track = client.CurrentTrack();
		benchmark::DoNotOptimize(track);
		if (track != 2) {
			state.SkipWithError("wrong track");
			break;
		}
	}
}

// count exchanges of one kind, for timing whole processes side by side;
// the exit status says whether every one read the right track.
int CountedExchanges(long count, const std::string& kind)
{
	if (kind == "library") {
		NetMD netmd(sNode.c_str());
		for (long i = 0; i < count; i++)
			if (netmd.GetCurrentTrack() != 2)
				return 1;
		return 0;
	}
	RawClient client;
	if (kind != "raw" || !client.Open())
		return 2;
	for (long i = 0; i < count; i++)
		if (client.CurrentTrack() != 2)
			return 1;
	return 0;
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

	if (argc == 4 && std::string(argv[1]) == "--count")
		return CountedExchanges(std::atol(argv[2]), argv[3]);
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
