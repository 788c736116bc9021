#ifndef KORVANE_RESCOMP_PNG_WRITER_H
#define KORVANE_RESCOMP_PNG_WRITER_H

#include <cstdint>
#include <vector>

// Encodes an RGBA image (4 bytes a pixel, row by row) as a PNG file. The
// icons are tiny, so the image data goes in uncompressed deflate blocks and
// the tool needs no compression library.
class PngWriter
{
public:
	static std::vector<uint8_t> Encode(uint32_t width, uint32_t height,
	                                   const std::vector<uint8_t>& rgba);
};

#endif
