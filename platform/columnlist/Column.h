#ifndef KORVANE_PLATFORM_COLUMN_H
#define KORVANE_PLATFORM_COLUMN_H

#include <InterfaceDefs.h>
#include <SupportDefs.h>

#include <string>

class BColumnListView;
class BField;
class BString;

// One column of a column list: it shows, and sorts by, the field of its
// logical index in each row. Widths are in view units; the user may resize
// a column between its minimum and maximum width.
class BColumn
{
public:
	BColumn(float width, float minWidth, float maxWidth, alignment align = B_ALIGN_LEFT);
	virtual ~BColumn();

	float Width() const { return fWidth; }
	float MinWidth() const { return fMinWidth; }
	float MaxWidth() const { return fMaxWidth; }
	alignment Alignment() const { return fAlignment; }

	bool IsVisible() const { return fVisible; }

	int32 LogicalFieldNum() const { return fFieldNum; }
	BColumnListView* List() const { return fList; }

	virtual void GetColumnName(BString* into) const;

	// Orders two fields of this column: negative, zero or positive.
	virtual int CompareFields(BField* field1, BField* field2);
	virtual bool AcceptsField(const BField* field) const;

	// The text shown for field, before truncation.
	virtual std::string FieldText(const BField* field) const;
	// The way a text too wide for the column is cut, or -1 for never.
	virtual int32 Truncation() const { return -1; }
	// The title shown in the list's header.
	virtual std::string Title() const { return std::string(); }

	BColumn(const BColumn&) = delete;
	BColumn& operator=(const BColumn&) = delete;

private:
	friend class BColumnListView;

	float fWidth;
	float fMinWidth;
	float fMaxWidth;
	alignment fAlignment;
	bool fVisible = true;
	int32 fFieldNum = -1;
	BColumnListView* fList = nullptr;
};

#endif
