// A small client run under korvane-emulator in the tests:
//   emulator_probe scan        every device a bus scan finds, "vvvv:pppp name"
//   emulator_probe play NODE   one play exchange on NODE, the reply in hex
//   emulator_probe run NODE STEP...
//                              each STEP a command in hex (0018c3ff75000000)
//                              to send, or "." to poll until a reply is
//                              announced and read it: "N: reply", N the polls
//                              that announced nothing
#include <cstdio>
#include <cstring>
#include <libusb.h>
#include <string>

#include "UsbClient.h"

namespace
{

int Scan()
{
	libusb_context* context = nullptr;
	if (libusb_init(&context) != 0)
		return 1;
	libusb_device** list = nullptr;
	ssize_t count = libusb_get_device_list(context, &list);
	for (ssize_t i = 0; i < count; ++i) {
		libusb_device_descriptor d{};
		libusb_get_device_descriptor(list[i], &d);
		std::string name;
		libusb_device_handle* handle = nullptr;
		if (libusb_open(list[i], &handle) == 0) {
			unsigned char text[64] = {};
			if (libusb_get_string_descriptor_ascii(handle, d.iProduct, text, sizeof text) > 0)
				name = reinterpret_cast<char*>(text);
			libusb_close(handle);
		}
		std::printf("%04x:%04x bus %d address %d %s\n", d.idVendor, d.idProduct,
		            libusb_get_bus_number(list[i]), libusb_get_device_address(list[i]),
		            name.c_str());
	}
	if (count >= 0)
		libusb_free_device_list(list, 1);
	libusb_exit(context);
	return count >= 0 ? 0 : 1;
}

int Play(const char* node)
{
	UsbClient client(node);
	if (!client.IsOpen()) {
		std::fprintf(stderr, "probe: cannot open %s\n", node);
		return 1;
	}
	std::vector<uint8_t> reply = client.Exchange(Bytes("00 18 c3 ff 75 00 00 00"));
	if (reply.empty()) {
		std::fprintf(stderr, "probe: exchange failed\n");
		return 1;
	}
	std::printf("%s\n", Hex(reply).c_str());
	return 0;
}

// Polls until a reply is announced, within a bound that only a recorder
// that never answers reaches.
constexpr int kMostPolls = 100000;

bool ReadNext(UsbClient& client)
{
	int empty = 0;
	std::vector<uint8_t> reply = client.Await(kMostPolls, &empty);
	if (reply.empty())
		return false;
	std::printf("%d: %s\n", empty, Hex(reply).c_str());
	return true;
}

int Run(const char* node, int count, char** steps)
{
	UsbClient client(node);
	if (!client.IsOpen()) {
		std::fprintf(stderr, "probe: cannot open %s\n", node);
		return 1;
	}
	for (int i = 0; i < count; ++i) {
		std::string step = steps[i];
		std::string spaced;
		for (size_t at = 0; at + 1 < step.size(); at += 2)
			spaced += step.substr(at, 2) + " ";
		bool done = step == "." ? ReadNext(client) : client.Send(Bytes(spaced)) > 0;
		if (!done) {
			std::fprintf(stderr, "probe: step %d failed\n", i + 1);
			return 1;
		}
	}
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 2 && std::strcmp(argv[1], "scan") == 0)
		return Scan();
	if (argc == 3 && std::strcmp(argv[1], "play") == 0)
		return Play(argv[2]);
	if (argc > 3 && std::strcmp(argv[1], "run") == 0)
		return Run(argv[2], argc - 3, argv + 3);
	std::fprintf(stderr, "usage: emulator_probe scan | play NODE | run NODE STEP...\n");
	return 2;
}
