#include "Message.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

// Each value is kept as its bytes; a string with its terminator.
struct BMessage::Field {
	std::string name;
	type_code type;
	std::vector<std::string> values;
};

namespace
{

template <typename T> status_t Read(status_t status, const void* value, T* out)
{
	if (status == B_OK && out != nullptr)
		std::memcpy(out, value, sizeof(T));
	return status;
}

const char* OrEmpty(const char* text)
{
	return text != nullptr ? text : "";
}

} // namespace

BMessage::BMessage() : what(0), fTargetToken(0), fReplyToken(0) {}

BMessage::BMessage(uint32 command) : what(command), fTargetToken(0), fReplyToken(0) {}

BMessage::BMessage(const BMessage& other)
    : what(other.what), fTargetToken(other.fTargetToken), fReplyToken(other.fReplyToken)
{
	for (const auto& field : other.fFields)
		fFields.push_back(std::make_unique<Field>(*field));
}

BMessage::~BMessage() = default;

BMessage& BMessage::operator=(const BMessage& other)
{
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

status_t BMessage::Append(const char* name, type_code type, const void* data, size_t size)
{
	if (name == nullptr || type == B_ANY_TYPE)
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

status_t BMessage::Replace(const char* name, type_code type, const void* data, size_t size)
{
	Field* field = FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (field->type != type)
		return B_BAD_TYPE;
	field->values[0].assign(static_cast<const char*>(data), size);
	return B_OK;
}

status_t BMessage::Locate(const char* name, type_code type, int32 index, const void** value) const
{
	const Field* field = FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (type != B_ANY_TYPE && field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || static_cast<size_t>(index) >= field->values.size())
		return B_BAD_INDEX;
	*value = field->values[static_cast<size_t>(index)].data();
	return B_OK;
}

status_t BMessage::AddInt8(const char* name, int8 value)
{
	return Append(name, B_INT8_TYPE, &value, sizeof(value));
}

status_t BMessage::AddInt16(const char* name, int16 value)
{
	return Append(name, B_INT16_TYPE, &value, sizeof(value));
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
	return Append(name, B_INT32_TYPE, &value, sizeof(value));
}

status_t BMessage::AddInt64(const char* name, int64 value)
{
	return Append(name, B_INT64_TYPE, &value, sizeof(value));
}

status_t BMessage::AddBool(const char* name, bool value)
{
	return Append(name, B_BOOL_TYPE, &value, sizeof(value));
}

status_t BMessage::AddFloat(const char* name, float value)
{
	return Append(name, B_FLOAT_TYPE, &value, sizeof(value));
}

status_t BMessage::AddDouble(const char* name, double value)
{
	return Append(name, B_DOUBLE_TYPE, &value, sizeof(value));
}

status_t BMessage::AddString(const char* name, const char* string)
{
	string = OrEmpty(string);
	return Append(name, B_STRING_TYPE, string, std::strlen(string) + 1);
}

status_t BMessage::AddString(const char* name, const BString& string)
{
	return Append(name, B_STRING_TYPE, string.String(), static_cast<size_t>(string.Length()) + 1);
}

status_t BMessage::AddPointer(const char* name, const void* pointer)
{
	return Append(name, B_POINTER_TYPE, &pointer, sizeof(pointer));
}

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
	if (numBytes < 0 || (data == nullptr && numBytes > 0))
		return B_BAD_VALUE;
	return Append(name, type, numBytes > 0 ? data : "", static_cast<size_t>(numBytes));
}

#define KORVANE_FIND(Name, Type, Code)                                                             \
	status_t BMessage::Find##Name(const char* name, Type* value) const                             \
	{                                                                                              \
		return Find##Name(name, 0, value);                                                         \
	}                                                                                              \
	status_t BMessage::Find##Name(const char* name, int32 index, Type* value) const                \
	{                                                                                              \
		const void* data = nullptr;                                                                \
		status_t status = Locate(name, Code, index, &data);                                        \
		return Read(status, data, value);                                                          \
	}

KORVANE_FIND(Int8, int8, B_INT8_TYPE)
KORVANE_FIND(Int16, int16, B_INT16_TYPE)
KORVANE_FIND(Int32, int32, B_INT32_TYPE)
KORVANE_FIND(Int64, int64, B_INT64_TYPE)
KORVANE_FIND(Bool, bool, B_BOOL_TYPE)
KORVANE_FIND(Float, float, B_FLOAT_TYPE)
KORVANE_FIND(Double, double, B_DOUBLE_TYPE)
KORVANE_FIND(Pointer, void*, B_POINTER_TYPE)

#undef KORVANE_FIND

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
	if (status == B_OK && string != nullptr)
		string->SetTo(text);
	return status;
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}

status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const
{
	const Field* field = FindField(name);
	const void* value = nullptr;
	status_t status = Locate(name, type, index, &value);
	if (status != B_OK)
		return status;
	if (data != nullptr)
		*data = value;
	if (numBytes != nullptr)
		*numBytes = static_cast<ssize_t>(field->values[static_cast<size_t>(index)].size());
	return B_OK;
}

status_t BMessage::ReplaceInt16(const char* name, int16 value)
{
	return Replace(name, B_INT16_TYPE, &value, sizeof(value));
}

status_t BMessage::ReplaceInt32(const char* name, int32 value)
{
	return Replace(name, B_INT32_TYPE, &value, sizeof(value));
}

status_t BMessage::ReplaceBool(const char* name, bool value)
{
	return Replace(name, B_BOOL_TYPE, &value, sizeof(value));
}

status_t BMessage::ReplaceString(const char* name, const char* string)
{
	string = OrEmpty(string);
	return Replace(name, B_STRING_TYPE, string, std::strlen(string) + 1);
}

status_t BMessage::ReplacePointer(const char* name, const void* pointer)
{
	return Replace(name, B_POINTER_TYPE, &pointer, sizeof(pointer));
}

status_t BMessage::GetInfo(const char* name, type_code* type, int32* count) const
{
	const Field* field = FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (type != nullptr)
		*type = field->type;
	if (count != nullptr)
		*count = static_cast<int32>(field->values.size());
	return B_OK;
}

bool BMessage::HasField(const char* name) const
{
	return FindField(name) != nullptr;
}

int32 BMessage::CountNames(type_code type) const
{
	int32 count = 0;
	for (const auto& field : fFields) {
		if (type == B_ANY_TYPE || field->type == type)
			++count;
	}
	return count;
}

status_t BMessage::RemoveName(const char* name)
{
	for (auto it = fFields.begin(); it != fFields.end(); ++it) {
		if (name != nullptr && (*it)->name == name) {
			fFields.erase(it);
			return B_OK;
		}
	}
	return B_NAME_NOT_FOUND;
}

status_t BMessage::MakeEmpty()
{
	fFields.clear();
	return B_OK;
}

bool BMessage::IsEmpty() const
{
	return fFields.empty();
}

namespace
{

void PrintCode(uint32 code)
{
	char text[5] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
	                static_cast<char>(code >> 8), static_cast<char>(code), 0};
	std::printf("'%s'", text);
}

} // namespace

void BMessage::PrintToStream() const
{
	std::printf("BMessage(");
	PrintCode(what);
	std::printf(") {\n");
	for (const auto& field : fFields) {
		for (const std::string& value : field->values) {
			std::printf("        %s, type = ", field->name.c_str());
			PrintCode(field->type);
			const char* data = value.data();
			switch (field->type) {
			case B_STRING_TYPE:
				std::printf(", string(\"%s\")\n", data);
				break;
			case B_INT16_TYPE: {
				int16 v;
				std::memcpy(&v, data, sizeof(v));
				std::printf(", int16(%d)\n", v);
				break;
			}
			case B_INT32_TYPE: {
				int32 v;
				std::memcpy(&v, data, sizeof(v));
				std::printf(", int32(%" PRId32 ")\n", v);
				break;
			}
			case B_BOOL_TYPE:
				std::printf(", bool(%s)\n", data[0] ? "true" : "false");
				break;
			default:
				std::printf(", %zu bytes\n", value.size());
				break;
			}
		}
	}
	std::printf("}\n");
}
