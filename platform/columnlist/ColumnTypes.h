#ifndef KORVANE_PLATFORM_COLUMN_TYPES_H
#define KORVANE_PLATFORM_COLUMN_TYPES_H

// The column and field kinds of the column list.
#include <IntegerColumn.h>
#include <IntegerField.h>
#include <StringColumn.h>
#include <StringField.h>

#endif
