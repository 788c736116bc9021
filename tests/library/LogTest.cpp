// The library's console trace through its one log function: by default on
// standard output (trace) and standard error (failures); redirected, every
// byte goes to the caller's function instead, on the stream it belongs to.
#include <string>
#include <utility>
#include <vector>

#include "LibraryFixture.h"

namespace
{

using Texts = std::vector<std::pair<korvane_log_stream, std::string>>;

void Collect(korvane_log_stream stream, const char* text, void* user)
{
	static_cast<Texts*>(user)->push_back({stream, text});
}

std::string Joined(const Texts& texts, korvane_log_stream stream)
{
	std::string joined;
	for (const auto& [from, text] : texts)
		if (from == stream)
			joined += text;
	return joined;
}

} // namespace

TEST_F(LibraryTest, TraceGoesToTheLogFunctionOnceSet)
{
	ASSERT_NO_FATAL_FAILURE(Open(MakeDisc("0;D//", {"A"})));
	// Play's hex dump on the trace stream, a refused title on the failure
	// stream, a track's destruction there too.
	const auto run = [this] {
		fNetMD->Play();
		std::unique_ptr<MiniDisc> disc(fNetMD->GetDisc());
		std::unique_ptr<Track> track(disc->GetTrackAt(5));
		free(track->GetTitle());
	};

	ktest::OutputCapture plain;
	run();
	plain.Stop();
	ASSERT_NE(plain.Stdout(), "");
	ASSERT_NE(plain.Stderr(), "");

	Texts texts;
	korvane_set_log_cb(Collect, &texts);
	ktest::OutputCapture redirected;
	run();
	redirected.Stop();
	korvane_set_log_cb(nullptr, nullptr);
	EXPECT_EQ(redirected.Stdout(), "");
	EXPECT_EQ(redirected.Stderr(), "");
	EXPECT_EQ(Joined(texts, KORVANE_LOG_TRACE), plain.Stdout());
	EXPECT_EQ(Joined(texts, KORVANE_LOG_ERROR), plain.Stderr());

	// Given back, the default writes again.
	ktest::OutputCapture again;
	run();
	again.Stop();
	EXPECT_EQ(again.Stdout(), plain.Stdout());
	EXPECT_EQ(again.Stderr(), plain.Stderr());
}
