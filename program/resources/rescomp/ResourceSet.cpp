#include "ResourceSet.h"

#include <cstring>

namespace
{

void AppendLE32(std::vector<uint8_t>& out, uint32_t value)
{
	for (int shift = 0; shift < 32; shift += 8)
		out.push_back(uint8_t(value >> shift));
}

void PutLE32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
	for (int i = 0; i < 4; i++)
		out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

void Align(std::vector<uint8_t>& out, size_t to)
{
	while (out.size() % to != 0)
		out.push_back(0);
}

constexpr size_t kHeaderSize = 16;
constexpr size_t kEntrySize = 24;

} // namespace

bool ResourceSet::Add(Resource resource)
{
	for (const Resource& r : fResources) {
		if (r.type == resource.type && (r.id == resource.id || r.name == resource.name))
			return false;
	}
	fResources.push_back(std::move(resource));
	return true;
}

void ResourceSet::SetColor(uint8_t index, const std::array<uint8_t, 4>& rgba)
{
	std::memcpy(fColorMap.data() + size_t(index) * 4, rgba.data(), 4);
	fHasColorMap = true;
}

std::vector<uint8_t> ResourceSet::Block() const
{
	std::vector<uint8_t> out = {'K', 'R', 'S', 'C'};
	AppendLE32(out, 1);
	AppendLE32(out, uint32_t(fResources.size()));
	AppendLE32(out, 0); // colour-map offset, filled in below
	out.resize(kHeaderSize + fResources.size() * kEntrySize);

	if (fHasColorMap) {
		Align(out, 8);
		PutLE32(out, 12, uint32_t(out.size()));
		out.insert(out.end(), fColorMap.begin(), fColorMap.end());
	}

	for (size_t i = 0; i < fResources.size(); i++) {
		const Resource& r = fResources[i];
		size_t entry = kHeaderSize + i * kEntrySize;
		PutLE32(out, entry, r.type);
		PutLE32(out, entry + 4, uint32_t(r.id));

		PutLE32(out, entry + 8, uint32_t(out.size()));
		PutLE32(out, entry + 12, uint32_t(r.name.size()));
		out.insert(out.end(), r.name.begin(), r.name.end());
		out.push_back(0);

		// Data on 8-byte boundaries, so a reader may map structures onto it.
		Align(out, 8);
		PutLE32(out, entry + 16, uint32_t(out.size()));
		PutLE32(out, entry + 20, uint32_t(r.data.size()));
		out.insert(out.end(), r.data.begin(), r.data.end());
	}
	return out;
}
