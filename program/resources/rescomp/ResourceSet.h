#ifndef KORVANE_RESCOMP_RESOURCE_SET_H
#define KORVANE_RESCOMP_RESOURCE_SET_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One resource as the source describes it.
struct Resource {
	uint32_t type = 0;
	int32_t id = 0;
	std::string name;
	std::vector<uint8_t> data;
};

// The resources of one source file and the colour map their icons index.
class ResourceSet
{
public:
	// Adds a resource; false when one of the same type already has its id or name.
	bool Add(Resource resource);
	const std::vector<Resource>& Resources() const { return fResources; }

	void SetColor(uint8_t index, const std::array<uint8_t, 4>& rgba);
	bool HasColorMap() const { return fHasColorMap; }

	// The compiled block that the platform's AppResources reads.
	std::vector<uint8_t> Block() const;

private:
	std::vector<Resource> fResources;
	std::array<uint8_t, 256 * 4> fColorMap{};
	bool fHasColorMap = false;
};

#endif
