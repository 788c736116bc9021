// korvane-rescomp: compiles the resource source into the block that the
// executable embeds, as a C++ source that registers it before main runs,
// and exports the icons as PNG files.
//
//   korvane-rescomp <source> --source <out.cpp> [--large-png <out.png>]
//                   [--mini-png <out.png>] [--block <out.bin>]
//                   [--png <size> <out.png>]...

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AppResources.h"
#include "PngWriter.h"
#include "ResourceParser.h"
#include "ResourceSet.h"

namespace
{

bool ReadFile(const std::string& path, std::string* text)
{
	FILE* file = std::fopen(path.c_str(), "rb");
	if (file == nullptr)
		return false;
	char buffer[4096];
	size_t got;
	while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
		text->append(buffer, got);
	bool ok = std::ferror(file) == 0;
	std::fclose(file);
	return ok;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), std::streamsize(bytes.size()));
	out.close();
	if (!out) {
		std::fprintf(stderr, "korvane-rescomp: cannot write %s\n", path.c_str());
		return false;
	}
	return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
	return WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

std::string Source(const std::string& sourceName, const std::vector<uint8_t>& block)
{
	std::ostringstream out;
	out << "// Generated from " << sourceName << " by korvane-rescomp; edit that file instead.\n"
	    << "#include \"AppResources.h\"\n\nnamespace {\n\n"
	    << "alignas(8) const unsigned char kResourceBlock[] = {";
	for (size_t i = 0; i < block.size(); i++) {
		out << (i % 16 == 0 ? "\n\t" : " ");
		char hex[8];
		std::snprintf(hex, sizeof hex, "0x%02x,", block[i]);
		out << hex;
	}
	out << "\n};\n\n"
	    << "struct ResourceRegistration {\n"
	    << "\tResourceRegistration() { register_app_resources(kResourceBlock, sizeof "
	       "kResourceBlock); }\n"
	    << "};\n\n"
	    << "const ResourceRegistration kRegistration;\n\n"
	    << "} // namespace\n";
	return out.str();
}

bool WritePng(const AppResources& resources, icon_size size, const std::string& path)
{
	std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4);
	if (resources.GetIcon(size, rgba.data()) != B_OK) {
		std::fprintf(stderr, "korvane-rescomp: no %dx%d icon to export\n", int(size), int(size));
		return false;
	}
	return WriteFile(path, PngWriter::Encode(uint32_t(size), uint32_t(size), rgba));
}

// The large icon at size pixels: each pixel becomes a block of whole
// pixels, as many as fit, so the edges stay sharp; what is left over is a
// transparent margin around it.
bool WriteScaledPng(const AppResources& resources, uint32_t size, const std::string& path)
{
	const uint32_t large = uint32_t(B_LARGE_ICON);
	std::vector<uint8_t> icon(large * large * 4);
	if (size < large || resources.GetIcon(B_LARGE_ICON, icon.data()) != B_OK) {
		std::fprintf(stderr, "korvane-rescomp: no %ux%u icon to export\n", size, size);
		return false;
	}
	const uint32_t factor = size / large;
	const uint32_t margin = (size - large * factor) / 2;
	std::vector<uint8_t> rgba(size_t(size) * size * 4, 0);
	for (uint32_t y = 0; y < large * factor; y++)
		for (uint32_t x = 0; x < large * factor; x++)
			std::memcpy(&rgba[((y + margin) * size + x + margin) * 4],
			            &icon[((y / factor) * large + x / factor) * 4], 4);
	return WriteFile(path, PngWriter::Encode(size, size, rgba));
}

int Usage()
{
	std::fprintf(stderr, "usage: korvane-rescomp <source> --source <out.cpp> "
	                     "[--large-png <out.png>] [--mini-png <out.png>] [--block <out.bin>] "
	                     "[--png <size> <out.png>]...\n");
	return 2;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc < 2)
		return Usage();
	std::string input = argv[1];
	std::string sourceOut, largePng, miniPng, blockOut;
	std::vector<std::pair<uint32_t, std::string>> scaledPngs;
	for (int i = 2; i < argc; i++) {
		std::string option = argv[i];
		if (i + 1 >= argc)
			return Usage();
		std::string value = argv[++i];
		if (option == "--png") {
			if (i + 1 >= argc)
				return Usage();
			scaledPngs.emplace_back(uint32_t(std::strtoul(value.c_str(), nullptr, 10)), argv[++i]);
		} else if (option == "--source")
			sourceOut = value;
		else if (option == "--large-png")
			largePng = value;
		else if (option == "--mini-png")
			miniPng = value;
		else if (option == "--block")
			blockOut = value;
		else
			return Usage();
	}

	std::string text;
	if (!ReadFile(input, &text)) {
		std::fprintf(stderr, "korvane-rescomp: cannot read %s\n", input.c_str());
		return 1;
	}

	ResourceSet set;
	ResourceParser parser;
	if (!parser.Parse(text, &set)) {
		std::fprintf(stderr, "%s:%s\n", input.c_str(), parser.Error().c_str());
		return 1;
	}
	std::vector<uint8_t> block = set.Block();

	std::string sourceName = input.substr(input.find_last_of('/') + 1);
	if (!sourceOut.empty() && !WriteFile(sourceOut, Source(sourceName, block)))
		return 1;
	if (!blockOut.empty() && !WriteFile(blockOut, block))
		return 1;

	AppResources resources(block.data(), block.size());
	if (resources.InitCheck() != B_OK) {
		std::fprintf(stderr, "korvane-rescomp: the compiled block does not read back\n");
		return 1;
	}
	if (!largePng.empty() && !WritePng(resources, B_LARGE_ICON, largePng))
		return 1;
	if (!miniPng.empty() && !WritePng(resources, B_MINI_ICON, miniPng))
		return 1;
	for (const auto& [size, path] : scaledPngs)
		if (!WriteScaledPng(resources, size, path))
			return 1;
	return 0;
}
