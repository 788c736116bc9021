/*
 * Wraps one host file descriptor as a file open for either reading or writing. SetTo closes the
 * previous file, maps the path through HostPath, and stores the new descriptor only once it is
 * known not to be a directory. Read and Write share Transfer, which checks state and mode and
 * repeats interrupted calls, while FromErrno turns host errors into status codes.
 */
#include "File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "HostPath.h"

namespace
{

// Several host errors share one status, and unlisted ones become B_FILE_ERROR.
status_t FromErrno(int error)
{
	switch (error) {
	case ENOENT:
	case ENOTDIR:
		return B_ENTRY_NOT_FOUND;
	case EACCES:
	case EPERM:
	case EROFS:
		return B_PERMISSION_DENIED;
	case EISDIR:
		return B_IS_A_DIRECTORY;
	case ENAMETOOLONG:
		return B_NAME_TOO_LONG;
	case ENOMEM:
		return B_NO_MEMORY;
	case EINTR:
		return B_INTERRUPTED;
	case EIO:
		return B_IO_ERROR;
	case EEXIST:
		return B_FILE_ERROR;
	default:
		return B_FILE_ERROR;
	}
}

} // namespace

BFile::BFile() : fDescriptor(-1), fMode(0), fStatus(B_NO_INIT) {}

BFile::BFile(const char* path, uint32 openMode) : BFile()
{
	SetTo(path, openMode);
}

BFile::~BFile()
{
	Unset();
}

status_t BFile::SetTo(const char* path, uint32 openMode)
{
	// Closing first means that a failed SetTo leaves the object closed, not on its old file.
	Unset();
	if (path == nullptr) {
		fStatus = B_BAD_VALUE;
		return fStatus;
	}
	if (openMode != B_READ_ONLY && openMode != B_WRITE_ONLY) {
		fStatus = B_BAD_VALUE;
		return fStatus;
	}
	int flags = O_CLOEXEC | (openMode == B_READ_ONLY ? O_RDONLY : O_WRONLY);

	BString hostPath = HostPath(path);
	int descriptor;
	do {
		descriptor = ::open(hostPath.String(), flags);
	} while (descriptor < 0 && errno == EINTR);
	if (descriptor < 0) {
		fStatus = FromErrno(errno);
		return fStatus;
	}
	struct stat info;
	status_t status = B_OK;
	// The host opens a directory for reading without complaint, so the type is checked on the
	// descriptor.
	if (fstat(descriptor, &info) != 0)
		status = FromErrno(errno);
	else if (S_ISDIR(info.st_mode))
		status = B_IS_A_DIRECTORY;
	if (status != B_OK) {
		::close(descriptor);
		// The status was taken before close, which may change errno.
		fStatus = status;
		return fStatus;
	}
	fDescriptor = descriptor;
	fMode = openMode;
	fStatus = B_OK;
	return B_OK;
}

void BFile::Unset()
{
	if (fDescriptor >= 0)
		::close(fDescriptor);
	// With -1 stored, a second Unset, such as the destructor's, closes nothing.
	fDescriptor = -1;
	fMode = 0;
	fStatus = B_NO_INIT;
}

status_t BFile::InitCheck() const
{
	return fStatus;
}

template <typename Call> ssize_t BFile::Transfer(uint32 refused, Call call)
{
	if (fDescriptor < 0)
		return B_NO_INIT;
	if (fMode == refused)
		return B_NOT_ALLOWED;
	ssize_t done;
	do {
		// Only an interrupted call is repeated; a short count goes back to the caller, who must
		// loop to move the rest.
		done = call();
	} while (done < 0 && errno == EINTR);
	return done < 0 ? FromErrno(errno) : done;
}

ssize_t BFile::Read(void* buffer, size_t size)
{
	return Transfer(B_WRITE_ONLY, [&] { return ::read(fDescriptor, buffer, size); });
}

ssize_t BFile::Write(const void* buffer, size_t size)
{
	return Transfer(B_READ_ONLY, [&] { return ::write(fDescriptor, buffer, size); });
}

status_t BFile::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	if (fDescriptor < 0)
		return B_NO_INIT;
	struct stat info;
	if (fstat(fDescriptor, &info) != 0)
		return FromErrno(errno);
	*size = info.st_size;
	return B_OK;
}
