/*
 * Bodies of the field base, whose virtual destructor lets rows delete derived fields.
 */
#include "Field.h"

BField::BField() {}

BField::~BField() {}
