/*
 * Adds a stored title to the base column and gives it out in two forms, BString and std::string,
 * from the same member; widths and alignment go on to BColumn.
 */
#ifndef KORVANE_PLATFORM_TITLED_COLUMN_H
#define KORVANE_PLATFORM_TITLED_COLUMN_H

#include <Column.h>

#include <string>

// A column with a title in the header.
class BTitledColumn : public BColumn
{
public:
	BTitledColumn(const char* title, float width, float minWidth, float maxWidth,
	              alignment align = B_ALIGN_LEFT);
	virtual ~BTitledColumn();

	void GetColumnName(BString* into) const override;
	std::string Title() const override { return fTitle; }

private:
	std::string fTitle;
};

#endif
