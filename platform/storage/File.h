#ifndef KORVANE_PLATFORM_FILE_H
#define KORVANE_PLATFORM_FILE_H

#include "StorageDefs.h"
#include "SupportDefs.h"

// A file opened by a Be path (mapped onto the host by HostPath). Mode
// B_READ_ONLY reads; B_WRITE_ONLY writes from the start of the file and
// neither creates nor truncates it; any other mode is B_BAD_VALUE. A
// directory cannot be opened as a file (B_IS_A_DIRECTORY).
class BFile
{
public:
	BFile();
	BFile(const char* path, uint32 openMode);
	BFile(const BFile&) = delete;
	BFile& operator=(const BFile&) = delete;
	virtual ~BFile();

	// B_OK, or an error (B_ENTRY_NOT_FOUND, B_PERMISSION_DENIED,
	// B_IS_A_DIRECTORY, B_BAD_VALUE for a null path, B_FILE_ERROR, ...);
	// the file is closed then.
	status_t SetTo(const char* path, uint32 openMode);
	// Closes the file.
	void Unset();
	// B_OK while a file is open, B_NO_INIT before, the SetTo error after a
	// failed open.
	status_t InitCheck() const;

	// Bytes read or written, or a negative error (B_NO_INIT when closed,
	// B_NOT_ALLOWED against the open mode).
	ssize_t Read(void* buffer, size_t size);
	ssize_t Write(const void* buffer, size_t size);

	status_t GetSize(off_t* size) const;

private:
	// Runs a read or write under the rules above; refused is the access
	// mode that forbids it.
	template <typename Call> ssize_t Transfer(uint32 refused, Call call);

	int fDescriptor;
	uint32 fMode;
	status_t fStatus;
};

#endif
