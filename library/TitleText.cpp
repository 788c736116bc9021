#include "TitleText.h"

#include <memory>
#include <mutex>

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

namespace
{

// Kana to katakana, full-width forms to half-width (which parts voiced
// marks from their kana), other scripts to Latin letters (the half-width
// katakana and the Han characters left alone) and Latin letters to ASCII.
const char* const kFoldRules = "Hiragana-Katakana; Fullwidth-Halfwidth; "
                               "[^[:Katakana:][:Han:][\\uFF61-\\uFF9F]] Any-Latin; "
                               "[^\\uFF61-\\uFF9F] Latin-ASCII";
// Half-width katakana to full-width, each voiced mark joined to its kana.
const char* const kWidenRules = "[\\uFF61-\\uFF9F] Halfwidth-Fullwidth; NFC";

const UChar32 kReplacement = 0xFFFD;

// ICU's objects are shared between threads through one lock: a converter
// keeps state between calls, and titles are converted rarely.
class Conversions
{
public:
	static Conversions& Get()
	{
		static Conversions conversions;
		return conversions;
	}

	std::mutex lock;

	bool Ready() const { return fFold && fWiden && fShiftJIS && fNFC; }

	icu::UnicodeString Fold(icu::UnicodeString text) const
	{
		fFold->transliterate(text);
		return text;
	}

	icu::UnicodeString Widen(icu::UnicodeString text) const
	{
		fWiden->transliterate(text);
		return text;
	}

	icu::UnicodeString NFC(const icu::UnicodeString& text) const
	{
		UErrorCode status = U_ZERO_ERROR;
		icu::UnicodeString out = fNFC->normalize(text, status);
		return U_SUCCESS(status) ? out : text;
	}

	// The Shift-JIS bytes of text, or false when it holds a character that
	// Shift-JIS lacks.
	bool ToShiftJIS(const icu::UnicodeString& text, std::string& out) const
	{
		out.assign(static_cast<size_t>(text.length()) * 2 + 1, '\0');
		UErrorCode status = U_ZERO_ERROR;
		ucnv_reset(fShiftJIS);
		int32_t length = ucnv_fromUChars(fShiftJIS, out.data(), static_cast<int32_t>(out.size()),
		                                 text.getBuffer(), text.length(), &status);
		if (U_FAILURE(status))
			return false;
		out.resize(static_cast<size_t>(length));
		return true;
	}

	icu::UnicodeString FromShiftJIS(const std::string& bytes) const
	{
		icu::UnicodeString out;
		UErrorCode status = U_ZERO_ERROR;
		ucnv_reset(fShiftJIS);
		int32_t capacity = static_cast<int32_t>(bytes.size()) + 1;
		int32_t length = ucnv_toUChars(fShiftJIS, out.getBuffer(capacity), capacity, bytes.data(),
		                               static_cast<int32_t>(bytes.size()), &status);
		out.releaseBuffer(U_SUCCESS(status) ? length : 0);
		// The converter stands U+001A in for bytes it gives no meaning.
		out.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x1A)),
		                   icu::UnicodeString(kReplacement));
		return out;
	}

	Conversions(const Conversions&) = delete;
	Conversions& operator=(const Conversions&) = delete;

private:
	Conversions()
	{
		UErrorCode status = U_ZERO_ERROR;
		fFold.reset(icu::Transliterator::createInstance(kFoldRules, UTRANS_FORWARD, status));
		status = U_ZERO_ERROR;
		fWiden.reset(icu::Transliterator::createInstance(kWidenRules, UTRANS_FORWARD, status));
		status = U_ZERO_ERROR;
		fNFC = icu::Normalizer2::getNFCInstance(status);
		status = U_ZERO_ERROR;
		fShiftJIS = ucnv_open("Shift_JIS", &status);
		if (U_FAILURE(status)) {
			fShiftJIS = nullptr;
			return;
		}
		// Refuse what Shift-JIS lacks rather than substituting.
		status = U_ZERO_ERROR;
		ucnv_setFromUCallBack(fShiftJIS, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
		                      &status);
	}

	~Conversions()
	{
		if (fShiftJIS != nullptr)
			ucnv_close(fShiftJIS);
	}

	std::unique_ptr<icu::Transliterator> fFold;
	std::unique_ptr<icu::Transliterator> fWiden;
	const icu::Normalizer2* fNFC = nullptr;
	UConverter* fShiftJIS = nullptr;
};

bool IsControl(UChar32 c)
{
	return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool IsFullWidthForm(UChar32 c)
{
	return c >= 0xFF01 && c <= 0xFF5E;
}

bool IsLatinOrCommon(UChar32 c)
{
	UErrorCode status = U_ZERO_ERROR;
	UScriptCode script = uscript_getScript(c, &status);
	return script == USCRIPT_LATIN || script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
}

// The one half-width byte that shows c, or -1.
int HalfWidthByte(const Conversions& conversions, UChar32 c)
{
	if (c >= 0x20 && c < 0x7F)
		return static_cast<int>(c);
	if (c < 0xFF61 || c > 0xFF9F)
		return -1;
	std::string bytes;
	if (!conversions.ToShiftJIS(icu::UnicodeString(c), bytes) || bytes.size() != 1)
		return -1;
	return static_cast<unsigned char>(bytes[0]);
}

// The half-width bytes of folded text, "?" for what has no half-width
// form; false when a character of it is a control character.
bool HalfWidth(const Conversions& conversions, const icu::UnicodeString& folded, std::string& out)
{
	out.clear();
	for (int32_t i = 0; i < folded.length(); i = folded.moveIndex32(i, 1)) {
		UChar32 c = folded.char32At(i);
		if (IsControl(c))
			return false;
		int byte = HalfWidthByte(conversions, c);
		out += byte < 0 ? '?' : static_cast<char>(byte);
	}
	return true;
}

std::string UTF8(const icu::UnicodeString& text)
{
	std::string out;
	text.toUTF8String(out);
	return out;
}

icu::UnicodeString HalfWidthToUnicode(const Conversions& conversions, const std::string& bytes)
{
	icu::UnicodeString text;
	for (unsigned char byte : bytes) {
		if (byte >= 0x20 && byte < 0x7F)
			text.append(static_cast<UChar32>(byte));
		else if (byte >= 0xA1 && byte <= 0xDF)
			text.append(conversions.FromShiftJIS(std::string(1, static_cast<char>(byte))));
		else
			text.append(kReplacement);
	}
	return text;
}

// Other programs write titles as UTF-8: such a title is shown as it is.
// Half-width katakana are rarely valid UTF-8 (most runs of them begin
// with a byte that cannot lead a character).
bool IsUTF8(const std::string& bytes)
{
	std::string check;
	icu::UnicodeString::fromUTF8(bytes).toUTF8String(check);
	return check == bytes;
}

} // namespace

namespace TitleText
{

bool ToDisc(const std::string& utf8, DiscText& out, std::string* unreachable)
{
	if (unreachable != nullptr)
		unreachable->clear();
	// ASCII needs nothing: the bytes are the title.
	bool ascii = true;
	for (unsigned char byte : utf8) {
		if (byte >= 0x80)
			ascii = false;
		else if (IsControl(byte)) {
			if (unreachable != nullptr)
				*unreachable = std::string(1, static_cast<char>(byte));
			return false;
		}
	}
	if (ascii) {
		out = DiscText{utf8, std::string()};
		return true;
	}
	icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
	std::string check;
	text.toUTF8String(check);
	if (check != utf8)
		return false; // not UTF-8: fromUTF8 put U+FFFD in its place

	Conversions& conversions = Conversions::Get();
	std::lock_guard<std::mutex> hold(conversions.lock);
	if (!conversions.Ready())
		return false;
	text = conversions.NFC(text);

	// The wide title holds each character in Shift-JIS where it can, in its
	// half-width fold where it cannot; a character with neither is refused.
	// It is needed only for a character whose half-width form does not show
	// it as typed, unless that is a Latin letter or a mark, whose ASCII fold
	// does (katakana typed either width show as typed).
	std::string wide;
	bool needsWide = false;
	for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
		UChar32 c = text.char32At(i);
		icu::UnicodeString one(c);
		std::string folded;
		bool foldable = HalfWidth(conversions, conversions.Fold(one), folded) &&
		                folded.find('?') == std::string::npos;
		std::string bytes;
		if (IsControl(c) || !conversions.ToShiftJIS(one, bytes)) {
			if (!foldable) {
				if (unreachable != nullptr)
					*unreachable = UTF8(one);
				return false;
			}
			bytes = folded;
		}
		wide += bytes;
		if (!needsWide && !(foldable && conversions.Widen(HalfWidthToUnicode(
		                                    conversions, folded)) == conversions.Widen(one)))
			needsWide = IsFullWidthForm(c) || !IsLatinOrCommon(c);
	}

	DiscText disc;
	if (!HalfWidth(conversions, conversions.Fold(text), disc.halfWidth))
		return false;
	// Nothing to add where the wide title would hold the same bytes.
	if (needsWide && wide != disc.halfWidth)
		disc.wide = wide;
	out = disc;
	return true;
}

std::string ToDisplay(const std::string& halfWidth, const std::string& wide)
{
	Conversions& conversions = Conversions::Get();
	std::lock_guard<std::mutex> hold(conversions.lock);
	if (!conversions.Ready())
		return halfWidth;
	if (!wide.empty())
		return UTF8(conversions.NFC(conversions.FromShiftJIS(wide)));
	bool ascii = true;
	for (unsigned char byte : halfWidth)
		ascii = ascii && byte >= 0x20 && byte < 0x7F;
	if (ascii || IsUTF8(halfWidth))
		return halfWidth;
	return UTF8(conversions.Widen(HalfWidthToUnicode(conversions, halfWidth)));
}

} // namespace TitleText
