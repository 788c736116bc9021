#ifndef KORVANE_PLATFORM_LIST_H
#define KORVANE_PLATFORM_LIST_H

#include <vector>

#include "SupportDefs.h"

// An ordered list of untyped pointers; the list owns none of them.
class BList
{
public:
	explicit BList(int32 blockSize = 20);
	BList(const BList& other);
	virtual ~BList();
	BList& operator=(const BList& other);

	// False when index is outside 0..CountItems().
	bool AddItem(void* item);
	bool AddItem(void* item, int32 index);
	// Removes the first occurrence; false when absent.
	bool RemoveItem(void* item);
	// Removes and returns the item at index, or null.
	void* RemoveItem(int32 index);

	// Null outside the list.
	void* ItemAt(int32 index) const;
	bool HasItem(void* item) const;
	// -1 when absent.
	int32 IndexOf(void* item) const;
	int32 CountItems() const;
	bool IsEmpty() const;

private:
	std::vector<void*> fItems;
};

#endif
