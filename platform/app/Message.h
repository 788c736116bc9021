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
// type) or B_BAD_INDEX (no value at that index). Pointers handed out by
// FindString and FindData stay valid until the message changes.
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

	status_t AddInt8(const char* name, int8 value);
	status_t AddInt16(const char* name, int16 value);
	status_t AddInt32(const char* name, int32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddBool(const char* name, bool value);
	status_t AddFloat(const char* name, float value);
	status_t AddDouble(const char* name, double value);
	// A null string adds the empty text.
	status_t AddString(const char* name, const char* string);
	status_t AddString(const char* name, const BString& string);
	status_t AddPointer(const char* name, const void* pointer);
	// A copy of numBytes bytes under the given type code.
	status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes);

	status_t FindInt8(const char* name, int8* value) const;
	status_t FindInt8(const char* name, int32 index, int8* value) const;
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
	status_t FindDouble(const char* name, double* value) const;
	status_t FindDouble(const char* name, int32 index, double* value) const;
	status_t FindString(const char* name, const char** string) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t FindString(const char* name, BString* string) const;
	status_t FindString(const char* name, int32 index, BString* string) const;
	status_t FindPointer(const char* name, void** pointer) const;
	status_t FindPointer(const char* name, int32 index, void** pointer) const;
	status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
	status_t FindData(const char* name, type_code type, int32 index, const void** data,
	                  ssize_t* numBytes) const;

	// Replace the value at index 0 (B_NAME_NOT_FOUND when there is none).
	status_t ReplaceInt16(const char* name, int16 value);
	status_t ReplaceInt32(const char* name, int32 value);
	status_t ReplaceBool(const char* name, bool value);
	status_t ReplaceString(const char* name, const char* string);
	status_t ReplacePointer(const char* name, const void* pointer);

	// The type and number of values of a name.
	status_t GetInfo(const char* name, type_code* type, int32* count = nullptr) const;
	bool HasField(const char* name) const;
	int32 CountNames(type_code type = B_ANY_TYPE) const;
	status_t RemoveName(const char* name);
	status_t MakeEmpty();
	bool IsEmpty() const;

	// Writes the code and the fields to standard output, for debugging.
	void PrintToStream() const;

private:
	struct Field;
	friend class BLooper;
	friend class BMessenger;

	Field* FindField(const char* name);
	const Field* FindField(const char* name) const;
	status_t Locate(const char* name, type_code type, int32 index, const void** value) const;
	status_t Append(const char* name, type_code type, const void* data, size_t size);
	status_t Replace(const char* name, type_code type, const void* data, size_t size);

	std::vector<std::unique_ptr<Field>> fFields;

	// Delivery, set by the looper kit: the handler the message is for
	// (0 = the looper's preferred handler) and the handler replies go to.
	int32 fTargetToken;
	int32 fReplyToken;
};

#endif
