// The resource compiler on any source: it compiles it or names the fault,
// and a block it compiles reads back as the same resources.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppResources.h"
#include "PngWriter.h"
#include "ResourceParser.h"
#include "ResourceSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string text(reinterpret_cast<const char*>(data), size);
	ResourceSet set;
	ResourceParser parser;
	if (!parser.Parse(text, &set)) {
		if (parser.Error().empty())
			abort();
		return 0;
	}
	const std::vector<uint8_t> block = set.Block();
	AppResources resources(block.data(), block.size());
	if (resources.InitCheck() != B_OK ||
	    resources.CountResources() != static_cast<int32>(set.Resources().size())) {
		fprintf(stderr, "a compiled block does not read back\n");
		abort();
	}
	for (const Resource& resource : set.Resources()) {
		size_t found = 0;
		if (resources.FindResource(resource.type, resource.id, &found) == nullptr ||
		    found != resource.data.size())
			abort();
	}
	for (icon_size iconSize : {B_LARGE_ICON, B_MINI_ICON}) {
		std::vector<uint8_t> rgba(static_cast<size_t>(iconSize) * iconSize * 4);
		if (resources.GetIcon(iconSize, rgba.data()) == B_OK)
			PngWriter::Encode(iconSize, iconSize, rgba);
	}
	return 0;
}
