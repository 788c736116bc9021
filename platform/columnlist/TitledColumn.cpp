/*
 * Keeps a copy of the title, with null stored as empty text, and hands it out as a BString.
 */
#include "TitledColumn.h"

#include <String.h>

BTitledColumn::BTitledColumn(const char* title, float width, float minWidth, float maxWidth,
                             alignment align)
    : BColumn(width, minWidth, maxWidth, align), fTitle(title != nullptr ? title : "")
{
}

BTitledColumn::~BTitledColumn() {}

void BTitledColumn::GetColumnName(BString* into) const
{
	if (into != nullptr)
		into->SetTo(fTitle.c_str());
}
