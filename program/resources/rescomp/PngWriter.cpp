#include "PngWriter.h"

#include <algorithm>
#include <array>

namespace
{

uint32_t Crc32(const uint8_t* data, size_t length)
{
	static const std::array<uint32_t, 256> table = [] {
		std::array<uint32_t, 256> t{};
		for (uint32_t n = 0; n < 256; n++) {
			uint32_t c = n;
			for (int k = 0; k < 8; k++)
				c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
			t[n] = c;
		}
		return t;
	}();
	uint32_t c = 0xffffffffu;
	for (size_t i = 0; i < length; i++)
		c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
	return c ^ 0xffffffffu;
}

uint32_t Adler32(const std::vector<uint8_t>& data)
{
	uint32_t a = 1, b = 0;
	for (uint8_t byte : data) {
		a = (a + byte) % 65521;
		b = (b + a) % 65521;
	}
	return (b << 16) | a;
}

void AppendBE32(std::vector<uint8_t>& out, uint32_t value)
{
	for (int shift = 24; shift >= 0; shift -= 8)
		out.push_back(uint8_t(value >> shift));
}

void AppendChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body)
{
	AppendBE32(out, uint32_t(body.size()));
	size_t start = out.size();
	out.insert(out.end(), type, type + 4);
	out.insert(out.end(), body.begin(), body.end());
	AppendBE32(out, Crc32(out.data() + start, out.size() - start));
}

} // namespace

std::vector<uint8_t> PngWriter::Encode(uint32_t width, uint32_t height,
                                       const std::vector<uint8_t>& rgba)
{
	std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
	if (width == 0 || height == 0 || rgba.size() != size_t(width) * height * 4)
		return {};

	std::vector<uint8_t> header;
	AppendBE32(header, width);
	AppendBE32(header, height);
	header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
	AppendChunk(out, "IHDR", header);

	std::vector<uint8_t> raw;
	size_t stride = size_t(width) * 4;
	for (uint32_t y = 0; y < height; y++) {
		raw.push_back(0); // filter: none
		raw.insert(raw.end(), rgba.begin() + long(y * stride),
		           rgba.begin() + long((y + 1) * stride));
	}

	std::vector<uint8_t> zlib = {0x78, 0x01};
	size_t at = 0;
	do {
		size_t length = std::min<size_t>(raw.size() - at, 65535);
		bool last = at + length == raw.size();
		zlib.push_back(last ? 1 : 0);
		zlib.push_back(uint8_t(length));
		zlib.push_back(uint8_t(length >> 8));
		zlib.push_back(uint8_t(~length));
		zlib.push_back(uint8_t(~length >> 8));
		zlib.insert(zlib.end(), raw.begin() + long(at), raw.begin() + long(at + length));
		at += length;
	} while (at < raw.size());
	AppendBE32(zlib, Adler32(raw));
	AppendChunk(out, "IDAT", zlib);

	AppendChunk(out, "IEND", {});
	return out;
}
