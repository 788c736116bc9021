// The main window's transport buttons against the emulated recorder: each
// press reaches the recorder and sets the status line; previous and next
// track with their arithmetic and their highlight requests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Message.h>
#include <DisplayTest.h>

#include "Messages.h"
#include "MApplication.h"
#include "MWindow.h"
#include "ProgramFixture.h"

namespace
{

using emu::TransportState;

const emu::EmuDisc kDisc =
    ktest::MakeDisc("0;Tape//", {{"One", 3, 5, 7}, {"Two", 4, 0, 0}, {"Three", 2, 30, 12}});

// The go-to-track commands the recorder received, as the track index sent.
std::vector<int> GotoIndexes(const emu::Recorder& recorder)
{
	std::vector<int> indexes;
	for (const std::vector<uint8_t>& command : recorder.Commands())
		if (command.size() == 11 && command[2] == 0x50)
			indexes.push_back(command[9] << 8 | command[10]);
	return indexes;
}

struct TransportStep {
	const char* label;  // the button pressed, or none
	const char* change; // posted as M_CONTROL when no button is pressed
	const char* status;
	TransportState state;
};

TEST(Transport, EachButtonDrivesTheRecorderAndSetsTheStatus)
{
	const std::vector<TransportStep> steps = {
	    {"|>", nullptr, "Playing", TransportState::kPlaying},
	    {"||", nullptr, "Paused", TransportState::kPaused},
	    {">>", nullptr, "Fast Forwarding", TransportState::kFastForward},
	    {"<<", nullptr, "Rewinding", TransportState::kRewind},
	    {"[]", nullptr, "Stopped", TransportState::kStopped},
	    // The keyword matches in any case, but only as a whole word.
	    {nullptr, "PlAy", "Playing", TransportState::kPlaying},
	    {nullptr, "playing", "No Change", TransportState::kPlaying},
	};
	std::string initialStatus;
	std::vector<bool> shown(steps.size());
	std::vector<TransportState> states(steps.size());

	ktest::Run run =
	    ktest::RunKorvane(kDisc, false, [&](emu::Recorder& recorder, ktest::OutputCapture&) {
		    displaytest::WaitForWindow("Korvane: Tape", ktest::kTimeoutMs);
		    initialStatus = ktest::Status();
		    for (size_t i = 0; i < steps.size(); i++) {
			    if (steps[i].label != nullptr) {
				    displaytest::ClickButton("Korvane: Tape", steps[i].label, ktest::kTimeoutMs);
			    } else {
				    BMessage control(M_CONTROL);
				    control.AddString("change", steps[i].change);
				    KorvaneApp()->GetControl()->PostMessage(&control);
			    }
			    // The status is set after the recorder has answered.
			    shown[i] = ktest::WaitForStatus(steps[i].status);
			    states[i] = recorder.State();
		    }
	    });

	EXPECT_EQ(run.result, 0);
	EXPECT_EQ(initialStatus, "Korvane: Ready");
	for (size_t i = 0; i < steps.size(); i++) {
		EXPECT_TRUE(shown[i]) << "step " << i << ": " << steps[i].status;
		EXPECT_EQ(states[i], steps[i].state) << "step " << i;
	}
	EXPECT_EQ(
	    ktest::Lines(run.out, {"MsgRecv'd:\tCaught a "}),
	    (std::vector<std::string>{"MsgRecv'd:\tCaught a play\n", "MsgRecv'd:\tCaught a pause\n",
	                              "MsgRecv'd:\tCaught a ffor\n", "MsgRecv'd:\tCaught a rew\n",
	                              "MsgRecv'd:\tCaught a stop\n", "MsgRecv'd:\tCaught a PlAy\n",
	                              "MsgRecv'd:\tCaught a playing\n"}));
	// No transport command asks the application for a highlight.
	EXPECT_EQ(ktest::Count(run.out, "MsgRecv'd:\tEntered\n"), 0);
}

struct TrackStep {
	const char* label;
	int currentIndex; // where the recorder stands before the press
	const char* status;
	int gotoIndex; // the index sent to the recorder, -1 for none
	int indexAfter;
};

TEST(Transport, PreviousAndNextStepByTrackNumber)
{
	const std::vector<TrackStep> steps = {
	    {"|<<", 0, "Error: At first track", -1, 0},
	    {"|<<", 2, "New track: 2", 1, 1},
	    {">>|", 1, "New track: 3", 2, 2},
	    // Past the last track: asked for all the same, and refused.
	    {">>|", 2, "New track: 4", 3, 2},
	};
	std::vector<bool> shown(steps.size());
	std::vector<std::vector<int>> gotos(steps.size());
	std::vector<int> indexAfter(steps.size());
	std::vector<int> highlights(steps.size());

	ktest::Run run = ktest::RunKorvane(
	    kDisc, false, [&](emu::Recorder& recorder, ktest::OutputCapture& capture) {
		    displaytest::WaitForWindow("Korvane: Tape", ktest::kTimeoutMs);
		    int expectedHighlights = 0;
		    for (size_t i = 0; i < steps.size(); i++) {
			    recorder.SetPosition(steps[i].currentIndex, 0, 0, 0, 0);
			    recorder.ClearLog();
			    displaytest::ClickButton("Korvane: Tape", steps[i].label, ktest::kTimeoutMs);
			    shown[i] = ktest::WaitForStatus(steps[i].status);
			    gotos[i] = GotoIndexes(recorder);
			    indexAfter[i] = recorder.CurrentTrack();
			    // The highlight request, posted before the move, reaches the
			    // application, which has no listing to mark here: it only logs it.
			    expectedHighlights += steps[i].gotoIndex >= 0 ? 1 : 0;
			    ktest::WaitFor([&] {
				    return ktest::Count(capture.Stdout(), "MsgRecv'd:\tEntered\n") >=
				           expectedHighlights;
			    });
			    highlights[i] = ktest::Count(capture.Stdout(), "MsgRecv'd:\tEntered\n");
		    }
	    });

	EXPECT_EQ(run.result, 0);
	int highlightsBefore = 0;
	for (size_t i = 0; i < steps.size(); i++) {
		SCOPED_TRACE("step " + std::to_string(i) + ": " + steps[i].status);
		EXPECT_TRUE(shown[i]);
		std::vector<int> expected;
		if (steps[i].gotoIndex >= 0)
			expected.push_back(steps[i].gotoIndex);
		EXPECT_EQ(gotos[i], expected);
		EXPECT_EQ(indexAfter[i], steps[i].indexAfter);
		EXPECT_EQ(highlights[i] - highlightsBefore, steps[i].gotoIndex >= 0 ? 1 : 0);
		highlightsBefore = highlights[i];
	}
	EXPECT_EQ(
	    ktest::Lines(run.out, {"MsgRecv'd:\tCaught a "}),
	    (std::vector<std::string>{"MsgRecv'd:\tCaught a prev\n", "MsgRecv'd:\tCaught a prev\n",
	                              "MsgRecv'd:\tCaught a next\n", "MsgRecv'd:\tCaught a next\n"}));
}

} // namespace
