#include "Settings.h"

#include <sys/stat.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <locale.h>

#include <Autolock.h>
#include <File.h>
#include <HostPath.h>

namespace
{

struct Key {
	const char* key;
	const char* terminator;
	const char* fallback;
};

// In file order. Keys 8 and 9 feed the flags crosswise: 8 is flag 1,
// 9 is flag 0.
const Key kKeys[10] = {
    {"Control Left: ", "\n", "30.00"}, {"Control Right: ", "\n", "295.00"},
    {"Control Top: ", "\n", "30.00"},  {"Control Bottom: ", "\n", "118.00"},
    {"List Left: ", "\n", "40.00"},    {"List Right: ", "\n", "340.00"},
    {"List Top: ", "\n", "40.00"},     {"List Bottom: ", "\n", "440.00"},
    {"SaveWindow: ", "\n", "true"},    {"Open Tracklist: ", "\n", "true"},
};

const int32 kKeyCount = 10;

// A settings file is ten short lines; anything much bigger is not one.
const off_t kLargestFile = 64 * 1024;

// A usable window frame: this wide and high at least, and at most.
const float kSmallestSide = 20;
const float kLargestSide = 16384;

// The display toolkit sets the process locale from the environment; the
// file's numbers are always written with a point.
float ToFloat(const BString& text)
{
	static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
	return static_cast<float>(strtod_l(text.String(), nullptr, cLocale));
}

// Finds the value text of key index in text; false when the key or its
// terminator is missing.
bool FindValue(const BString& text, int32 index, BString& value)
{
	int32 start = text.IFindFirst(kKeys[index].key);
	if (start < 0)
		return false;
	int32 end = text.IFindFirst(kKeys[index].terminator, start);
	if (end < 0)
		return false;
	int32 from = start + static_cast<int32>(strlen(kKeys[index].key));
	value = "";
	text.CopyInto(value, from, end - from);
	return true;
}

// The whole file as text, every byte read kept (zero bytes too, so that no
// key after one is hidden); a short read ends the text early.
BString ReadAll(BFile& file, off_t size)
{
	BString text;
	if (size <= 0)
		return text;
	char* buffer = new (std::nothrow) char[static_cast<size_t>(size)];
	if (buffer == nullptr)
		return text;
	const ssize_t read = file.Read(buffer, static_cast<size_t>(size));
	for (ssize_t i = 0; i < read; i++)
		text += buffer[i];
	delete[] buffer;
	return text;
}

// Only a regular file is opened: opening a FIFO or a device could wait
// for ever, and a folder holds no settings.
bool IsRegularFile(const char* path)
{
	struct stat info;
	return stat(HostPath(path).String(), &info) == 0 && S_ISREG(info.st_mode);
}

// A frame a window can be shown in: finite, not inverted, neither tiny nor
// beyond any screen's size.
bool IsUsableFrame(BRect frame)
{
	const float sides[2] = {frame.Width(), frame.Height()};
	for (float side : sides) {
		if (!std::isfinite(side) || side < kSmallestSide || side > kLargestSide)
			return false;
	}
	return std::isfinite(frame.left) && std::isfinite(frame.top);
}

bool Overlaps(BRect a, BRect b)
{
	return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Opens the file at path and reads it whole, printing each step after tag
// (shownPath names the file); false, with the failing step printed, when
// it cannot be opened or its size cannot be read.
bool ReadSettingsFile(const char* path, const char* shownPath, const char* tag, BString& text)
{
	BFile file;
	if (!IsRegularFile(path) || file.SetTo(path, B_READ_ONLY) != B_OK) {
		printf("%sError opening file %s\n", tag, shownPath);
		return false;
	}
	off_t size = 0;
	if (file.GetSize(&size) != B_OK) {
		file.Unset();
		printf("%sCould not get filesize\n", tag);
		return false;
	}
	printf("%sFile is %lld bytes.\n", tag, static_cast<long long>(size));
	if (size > kLargestFile) {
		// Damaged, or not a settings file at all: not read into memory.
		file.Unset();
		printf("%sFile is too big for settings\n", tag);
		return false;
	}
	text = ReadAll(file, size);
	printf("%sRead file\n", tag);
	file.Unset();
	printf("%sParsing settings\n", tag);
	return true;
}

} // namespace

Settings::Settings(const char* path) : fBools{false, false}, fOkay(-1), fPath(path)
{
	for (BRect& rect : fRects)
		rect = BRect(0, 0, -1, -1);
	printf("Settings:\tEntering.\n");

	BString text;
	if (ReadSettingsFile(path, HostPath(path).String(), "Settings:\t", text)) {
		fOkay = 0;
		ParseSettings(text);
	}
	printf("Settings:\tExiting\n");
}

Settings::~Settings()
{
	printf("~Settings:\tEntered\n");
	if (fOkay != 0) {
		printf("~Settings:\tExiting\n");
		return;
	}

	// Write only: the file is neither created nor truncated.
	BFile file;
	if (file.SetTo(fPath.String(), B_WRITE_ONLY) != B_OK) {
		printf("~Settings:\tCould not write settings.\n");
		return;
	}

	BRect control;
	BRect list;
	if (fBools[kSaveWindowPositions]) {
		control = fRects[kMainFrame];
		list = fRects[kListFrame];
		printf("~Settings:\tWriting new window settings.\n");
	} else {
		control = fRects[kMainFrameAsRead];
		list = fRects[kListFrameAsRead];
		printf("~Settings:\tWriting old window settings.\n");
	}

	const float values[8] = {control.left, control.right, control.top, control.bottom,
	                         list.left,    list.right,    list.top,    list.bottom};
	BString text;
	for (int32 i = 0; i < 8; i++)
		text << kKeys[i].key << values[i] << kKeys[i].terminator;
	text << kKeys[8].key << (fBools[kSaveWindowPositions] ? "true" : "false")
	     << kKeys[8].terminator;
	printf("~Settings:\tWriting window saving.\n");
	text << kKeys[9].key << (fBools[kOpenListAtStart] ? "true" : "false") << kKeys[9].terminator;
	printf("~Settings:\tWritting tracklist settings.\n");

	file.Write(text.String(), static_cast<size_t>(text.Length()));
	file.Unset();
	printf("~Settings:\tExiting\n");
}

bool Settings::IsReadOnly() const
{
	if (fOkay != 0)
		return false;
	// Opening for writing neither creates nor truncates the file.
	BFile file;
	return file.SetTo(fPath.String(), B_WRITE_ONLY) == B_PERMISSION_DENIED;
}

int32 Settings::GetOkay() const
{
	return fOkay;
}

BRect Settings::GetRect(int32 index) const
{
	BAutolock hold(fValueLock);
	return fRects[index];
}

void Settings::SetRect(BRect rect, int32 index)
{
	BAutolock hold(fValueLock);
	fRects[index] = rect;
}

bool Settings::GetBool(int32 index) const
{
	BAutolock hold(fValueLock);
	return fBools[index];
}

void Settings::SetBool(bool value, int32 index)
{
	BAutolock hold(fValueLock);
	fBools[index] = value;
}

void Settings::ParseSettings(BString text)
{
	printf("ParseSettings:\tEntered\n");
	BString values[kKeyCount];
	for (int32 i = 0; i < kKeyCount; i++) {
		if (FindValue(text, i, values[i])) {
			printf("ParseSettings:\t%s is \"%s\"\n", kKeys[i].key, values[i].String());
		} else {
			values[i] = kKeys[i].fallback;
			printf("ParseSettings:\tCouldn't find %s used default of %s instead\n", kKeys[i].key,
			       kKeys[i].fallback);
		}
	}
	printf("ParseSettings:\tCalling ConvertSettings\n");
	ConvertSettings(values);
	printf("ParseSettings:\tExiting\n");
}

BRect Settings::DefaultRect(int32 index)
{
	const int32 first = index == kListFrame ? 4 : 0;
	return BRect(ToFloat(kKeys[first].fallback), ToFloat(kKeys[first + 2].fallback),
	             ToFloat(kKeys[first + 1].fallback), ToFloat(kKeys[first + 3].fallback));
}

void Settings::UseDefaultRect(int32 index, const char* why)
{
	printf("ConvertSettings:\t%s frame %s, default used instead\n",
	       index == kListFrame ? "List" : "Control", why);
	// The frame as read goes too: a window positions file that is not
	// saved then gets the default, not the unusable frame, written back.
	fRects[index] = DefaultRect(index);
	fRects[index + kMainFrameAsRead] = fRects[index];
}

void Settings::KeepOnScreen(const BRect* screens, int32 count)
{
	if (count <= 0)
		return;
	BAutolock hold(fValueLock);
	for (int32 index : {kMainFrame, kListFrame}) {
		bool shown = false;
		for (int32 i = 0; i < count && !shown; i++)
			shown = Overlaps(fRects[index], screens[i]);
		if (!shown)
			UseDefaultRect(index, "lies off every screen");
	}
}

void Settings::ConvertSettings(const BString* values)
{
	BAutolock hold(fValueLock);
	fBools[kSaveWindowPositions] = values[8].ICompare("true") == 0;
	fBools[kOpenListAtStart] = values[9].ICompare("true") == 0;
	fRects[kMainFrame] =
	    BRect(ToFloat(values[0]), ToFloat(values[2]), ToFloat(values[1]), ToFloat(values[3]));
	fRects[kMainFrameAsRead] = fRects[kMainFrame];
	fRects[kListFrame] =
	    BRect(ToFloat(values[4]), ToFloat(values[6]), ToFloat(values[5]), ToFloat(values[7]));
	fRects[kListFrameAsRead] = fRects[kListFrame];
	for (int32 index : {kMainFrame, kListFrame}) {
		if (!IsUsableFrame(fRects[index]))
			UseDefaultRect(index, "cannot hold a window");
	}
}

const char* Settings::ForceReload(int32 index)
{
	// Kept for the rest of the program; every call overwrites it.
	static BString sValue;

	if (index < 0 || index >= kKeyCount)
		return nullptr;

	BString text;
	if (!ReadSettingsFile(fPath.String(), fPath.String(), "Reload:\t\t", text))
		return nullptr;
	fOkay = 0;

	BString value;
	if (!FindValue(text, index, value)) {
		printf("Reload:\t\tCouldn't find %s", kKeys[index].key);
		return nullptr;
	}
	sValue = value;
	printf("Reload:\t\t%s is \"%s\"\n", kKeys[index].key, sValue.String());
	return sValue.String();
}
