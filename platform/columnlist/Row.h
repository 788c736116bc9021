#ifndef KORVANE_PLATFORM_ROW_H
#define KORVANE_PLATFORM_ROW_H

#include <SupportDefs.h>

#include <vector>

class BColumnListView;
class BField;

// A line of a column list: one field per logical field index. The row owns
// its fields; the list owns its rows.
class BRow
{
public:
	explicit BRow(float height = 16);
	virtual ~BRow();

	// Takes ownership of field; a field already at that index is deleted.
	void SetField(BField* field, int32 logicalFieldIndex);
	BField* GetField(int32 logicalFieldIndex) const;

	float Height() const { return fHeight; }
	BColumnListView* List() const { return fList; }

	BRow(const BRow&) = delete;
	BRow& operator=(const BRow&) = delete;

private:
	friend class BColumnListView;

	std::vector<BField*> fFields;
	float fHeight;
	BColumnListView* fList = nullptr;
	bool fSelected = false;
	uint64 fId;
};

#endif
