/*
 * Stores a message as a list of named fields, each holding one or more values of a single type as
 * raw bytes. The Add methods go through Append and the Find methods through Locate, so the name,
 * type and index checks sit in those two. Numbers are copied out by value, while the const char*
 * finds return a pointer into the message itself. The target and reply tokens are kept beside the
 * fields and copied with them.
 */
#include "Message.h"

#include <cstring>

// Each value is kept as its bytes; a string with its terminator.
struct BMessage::Field {
	std::string name;
	type_code type;
	std::vector<std::string> values;
};

namespace
{

template <typename T> constexpr type_code kTypeOf = 0;
template <> constexpr type_code kTypeOf<int16> = B_INT16_TYPE;
template <> constexpr type_code kTypeOf<int32> = B_INT32_TYPE;
template <> constexpr type_code kTypeOf<int64> = B_INT64_TYPE;
template <> constexpr type_code kTypeOf<bool> = B_BOOL_TYPE;
template <> constexpr type_code kTypeOf<float> = B_FLOAT_TYPE;

const char* OrEmpty(const char* text)
{
	return text != nullptr ? text : "";
}

} // namespace

BMessage::BMessage() : what(0), fTargetToken(0), fReplyToken(0) {}

BMessage::BMessage(uint32 command) : what(command), fTargetToken(0), fReplyToken(0) {}

// Clones each field, so the copy shares no storage with the original. BLooper::PostMessage relies
// on this to queue a copy whose tokens Post can set.
BMessage::BMessage(const BMessage& other)
    : what(other.what), fTargetToken(other.fTargetToken), fReplyToken(other.fReplyToken)
{
	for (const auto& field : other.fFields)
		fFields.push_back(std::make_unique<Field>(*field));
}

// Defaulted here, where Field is a complete type, because unique_ptr needs that to delete it.
BMessage::~BMessage() = default;

BMessage& BMessage::operator=(const BMessage& other)
{
	// Without this test, clearing fFields would also empty the source.
	if (this == &other)
		return *this;
	what = other.what;
	fTargetToken = other.fTargetToken;
	fReplyToken = other.fReplyToken;
	fFields.clear();
	for (const auto& field : other.fFields)
		fFields.push_back(std::make_unique<Field>(*field));
	return *this;
}

BMessage::Field* BMessage::FindField(const char* name)
{
	if (name == nullptr)
		return nullptr;
	for (auto& field : fFields) {
		if (field->name == name)
			return field.get();
	}
	return nullptr;
}

const BMessage::Field* BMessage::FindField(const char* name) const
{
	return const_cast<BMessage*>(this)->FindField(name);
}

// The first value fixes a field's type. After AddInt32("n", 5) and AddInt32("n", 7) the field
// holds two 4-byte values, FindInt32("n", 1, &v) yields 7, and AddFloat("n", 1) returns B_BAD_TYPE
// and changes nothing.
status_t BMessage::Append(const char* name, type_code type, const void* data, size_t size)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	Field* field = FindField(name);
	if (field == nullptr) {
		fFields.push_back(std::make_unique<Field>(Field{name, type, {}}));
		field = fFields.back().get();
	} else if (field->type != type) {
		return B_BAD_TYPE;
	}
	field->values.emplace_back(static_cast<const char*>(data), size);
	return B_OK;
}

// Checks name, then type, then index, so a null name gives B_NAME_NOT_FOUND and a wrong type hides
// a bad index. The pointer is good only until the message is changed or deleted: another Append to
// the field may move its values.
status_t BMessage::Locate(const char* name, type_code type, int32 index, const void** value) const
{
	const Field* field = FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || static_cast<size_t>(index) >= field->values.size())
		return B_BAD_INDEX;
	*value = field->values[static_cast<size_t>(index)].data();
	return B_OK;
}

template <typename T> status_t BMessage::AddValue(const char* name, T value)
{
	return Append(name, kTypeOf<T>, &value, sizeof(value));
}

template <typename T> status_t BMessage::FindValue(const char* name, int32 index, T* value) const
{
	const void* data = nullptr;
	status_t status = Locate(name, kTypeOf<T>, index, &data);
	// The bytes may not be aligned for T, hence memcpy. A null value pointer turns the call into a
	// check that the item exists.
	if (status == B_OK && value != nullptr)
		std::memcpy(value, data, sizeof(T));
	return status;
}

#define KORVANE_FIELD(Name, Type)                                                                  \
	status_t BMessage::Add##Name(const char* name, Type value)                                     \
	{                                                                                              \
		return AddValue(name, value);                                                              \
	}                                                                                              \
	status_t BMessage::Find##Name(const char* name, Type* value) const                             \
	{                                                                                              \
		return FindValue(name, 0, value);                                                          \
	}                                                                                              \
	status_t BMessage::Find##Name(const char* name, int32 index, Type* value) const                \
	{                                                                                              \
		return FindValue(name, index, value);                                                      \
	}

KORVANE_FIELD(Int16, int16)
KORVANE_FIELD(Int32, int32)
KORVANE_FIELD(Int64, int64)
KORVANE_FIELD(Bool, bool)
KORVANE_FIELD(Float, float)

#undef KORVANE_FIELD

status_t BMessage::AddString(const char* name, const char* string)
{
	string = OrEmpty(string);
	// The stored size includes the terminator, so FindString can return the bytes as a C string:
	// "ab" takes 3 bytes, null or empty text takes 1.
	return Append(name, B_STRING_TYPE, string, std::strlen(string) + 1);
}

status_t BMessage::AddString(const char* name, const BString& string)
{
	return Append(name, B_STRING_TYPE, string.String(), static_cast<size_t>(string.Length()) + 1);
}

status_t BMessage::FindString(const char* name, const char** string) const
{
	return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
	const void* data = nullptr;
	status_t status = Locate(name, B_STRING_TYPE, index, &data);
	if (status == B_OK && string != nullptr)
		*string = static_cast<const char*>(data);
	return status;
}

status_t BMessage::FindString(const char* name, BString* string) const
{
	return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, BString* string) const
{
	const char* text = nullptr;
	status_t status = FindString(name, index, &text);
	// On failure the caller's string keeps its old contents.
	if (status == B_OK && string != nullptr)
		string->SetTo(text);
	return status;
}
