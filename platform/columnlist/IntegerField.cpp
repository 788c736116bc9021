/*
 * Stores the number at construction; nothing here changes it afterwards.
 */
#include "IntegerField.h"

BIntegerField::BIntegerField(int32 number) : fValue(number) {}

BIntegerField::~BIntegerField() {}
