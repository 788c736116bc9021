// The exchanges of the track listing made by a bare libusb client: for each
// track its title query and its length query, until the title query past
// the last track is refused. Timed from the first title query to that
// refusal, as the program's listing is; one line a round.
//
//   bench_bare_listing NODE [ROUNDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <libusb.h>
#include <unistd.h>
#include <vector>

namespace
{

const unsigned int kTimeout = 2000;

libusb_device_handle* sHandle = nullptr;

// Command send, length poll, reply read; the reply's length.
int Exchange(std::vector<uint8_t> command, uint8_t* reply)
{
	libusb_control_transfer(sHandle, 0x41, 0x80, 0, 0, command.data(),
	                        static_cast<uint16_t>(command.size()), kTimeout);
	uint8_t poll[4] = {0, 0, 0, 0};
	libusb_control_transfer(sHandle, 0xC1, 0x01, 0, 0, poll, sizeof(poll), kTimeout);
	libusb_control_transfer(sHandle, 0xC1, 0x81, 0, 0, reply, poll[2], kTimeout);
	return poll[2];
}

int ListTracks()
{
	uint8_t reply[256];
	int tracks = 0;
	for (uint8_t index = 0;; index++, tracks++) {
		const int length = Exchange({0x00, 0x18, 0x06, 0x02, 0x20, 0x18, 0x02, 0x00, index, 0x30,
		                             0x00, 0x0A, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00},
		                            reply);
		if (length == 0 || length == 19)
			return tracks;
		Exchange({0x00, 0x18, 0x06, 0x02, 0x20, 0x10, 0x01, 0x00, index, 0x30, 0x00, 0x01, 0x00,
		          0xFF, 0x00, 0x00, 0x00, 0x00, 0x00},
		         reply);
	}
}

} // namespace

int main(int argc, char** argv)
{
	if (argc < 2) {
		fprintf(stderr, "usage: bench_bare_listing NODE [ROUNDS]\n");
		return 2;
	}
	const int rounds = argc > 2 ? atoi(argv[2]) : 5;
	libusb_context* context = nullptr;
	libusb_set_option(nullptr, LIBUSB_OPTION_NO_DEVICE_DISCOVERY);
	const int fd = open(argv[1], O_RDWR | O_CLOEXEC);
	if (fd < 0 || libusb_init(&context) != 0 ||
	    libusb_wrap_sys_device(context, fd, &sHandle) != 0) {
		fprintf(stderr, "bench_bare_listing: cannot open %s\n", argv[1]);
		return 1;
	}
	for (int round = 0; round < rounds; round++) {
		const auto start = std::chrono::steady_clock::now();
		const int tracks = ListTracks();
		const std::chrono::duration<double, std::milli> took =
		    std::chrono::steady_clock::now() - start;
		printf("%d tracks in %.1f ms\n", tracks, took.count());
	}
	libusb_close(sHandle);
	libusb_exit(context);
	close(fd);
	return 0;
}
