#ifndef KORVANE_PLATFORM_MESSAGE_H
#define KORVANE_PLATFORM_MESSAGE_H

#include <memory>
#include <string>
#include <vector>

#include "AppDefs.h"
#include "String.h"
#include "SupportDefs.h"
#include "TypeConstants.h"

class BHandler;
class BLooper;

// A message: a 32-bit code and named, typed fields. A name holds one or
// more values of one type, counted from index 0.
//
// Add* appends a value under the name (B_BAD_TYPE when the name already
// holds another type). Find* reads the value at index 0 or at the given
// index; on any failure it leaves the destination untouched and returns
// B_NAME_NOT_FOUND (no such name), B_BAD_TYPE (the name holds another
// type) or B_BAD_INDEX (no value at that index). Texts handed out by
// FindString stay valid until the message changes.
//
// A message is used by one thread at a time.
class BMessage
{
public:
	BMessage();
	explicit BMessage(uint32 what);
	BMessage(const BMessage& other);
	virtual ~BMessage();
	BMessage& operator=(const BMessage& other);

	uint32 what;

	status_t AddInt16(const char* name, int16 value);
	status_t AddInt32(const char* name, int32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddBool(const char* name, bool value);
	status_t AddFloat(const char* name, float value);
	// A null string adds the empty text.
	status_t AddString(const char* name, const char* string);
	status_t AddString(const char* name, const BString& string);

	status_t FindInt16(const char* name, int16* value) const;
	status_t FindInt16(const char* name, int32 index, int16* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindInt64(const char* name, int32 index, int64* value) const;
	status_t FindBool(const char* name, bool* value) const;
	status_t FindBool(const char* name, int32 index, bool* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindFloat(const char* name, int32 index, float* value) const;
	status_t FindString(const char* name, const char** string) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t FindString(const char* name, BString* string) const;
	status_t FindString(const char* name, int32 index, BString* string) const;

private:
	struct Field;
	friend class BLooper;
	friend class BMessenger;

	Field* FindField(const char* name);
	const Field* FindField(const char* name) const;
	status_t Locate(const char* name, type_code type, int32 index, const void** value) const;
	status_t Append(const char* name, type_code type, const void* data, size_t size);
	// The fixed-size types, their type code chosen by T.
	template <typename T> status_t AddValue(const char* name, T value);
	template <typename T> status_t FindValue(const char* name, int32 index, T* value) const;

	std::vector<std::unique_ptr<Field>> fFields;

	// Delivery, set by the looper kit: the handler the message is for
	// (0 = the looper itself) and the handler replies go to.
	int32 fTargetToken;
	int32 fReplyToken;
};

#endif
