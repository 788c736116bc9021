#include "MediaFile.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace
{

std::string Tag(AVFormatContext* context, AVStream* stream, const char* key)
{
	// Containers keep their tags on the file (most) or on the stream (Ogg).
	for (AVDictionary* tags : {context->metadata, stream->metadata}) {
		const AVDictionaryEntry* entry = av_dict_get(tags, key, nullptr, 0);
		if (entry != nullptr && entry->value[0] != '\0')
			return entry->value;
	}
	return "";
}

} // namespace

MediaFile::MediaFile(const char* path) : fPath(path)
{
	// The reader tells its failures itself; FFmpeg's own notes on a file
	// would only crowd the user's terminal.
	av_log_set_level(AV_LOG_QUIET);
	int result = avformat_open_input(&fContext, path, nullptr, nullptr);
	if (result < 0) {
		fError = Reason(result);
		return;
	}
	result = avformat_find_stream_info(fContext, nullptr);
	if (result >= 0)
		result = av_find_best_stream(fContext, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
	if (result < 0) {
		fError = result == AVERROR_STREAM_NOT_FOUND ? "no audio in it" : Reason(result);
		return;
	}
	fStream = fContext->streams[result];
}

MediaFile::~MediaFile()
{
	avformat_close_input(&fContext);
}

std::string MediaFile::Title() const
{
	const bool open = fStream != nullptr;
	const std::string artist = open ? Tag(fContext, fStream, "artist") : "";
	const std::string title = open ? Tag(fContext, fStream, "title") : "";
	if (!title.empty())
		return artist.empty() ? title : artist + " - " + title;
	const size_t slash = fPath.find_last_of('/');
	std::string name = slash == std::string::npos ? fPath : fPath.substr(slash + 1);
	const size_t dot = name.find_last_of('.');
	return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string MediaFile::Reason(int error)
{
	char text[AV_ERROR_MAX_STRING_SIZE] = {};
	av_strerror(error, text, sizeof(text));
	return text;
}
