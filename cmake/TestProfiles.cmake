# The recorder profiles (emulator/Profile.h) that the library, CLI and
# program tests run against besides the default recorder ("portable"). Each
# profile run has the label profile-NAME only, so that a label selection of
# the default runs ("library", "program", ...) leaves it out, and runs with
# KORVANE_TEST_PROFILE=NAME, which the test kit gives every emulated
# recorder (tests/support/TestProfile.h).
include(GoogleTest)

set(KORVANE_TEST_PROFILES deck slow queued descriptor chunked minimal)

# The test NAME once per profile, as NAME@PROFILE: COMMAND ARGS... after the
# time-out in seconds.
function(korvane_profile_tests name timeout)
	foreach(profile IN LISTS KORVANE_TEST_PROFILES)
		add_test(NAME ${name}@${profile} COMMAND ${ARGN})
		set_tests_properties(${name}@${profile} PROPERTIES LABELS profile-${profile}
			TIMEOUT ${timeout} ENVIRONMENT KORVANE_TEST_PROFILE=${profile})
	endforeach()
endfunction()

# Every test case of the target once per profile, named CASE@PROFILE.
function(korvane_discover_profile_tests target timeout)
	foreach(profile IN LISTS KORVANE_TEST_PROFILES)
		gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_SUFFIX @${profile}
			PROPERTIES LABELS profile-${profile} TIMEOUT ${timeout}
			ENVIRONMENT QT_QPA_PLATFORM=offscreen
			ENVIRONMENT_MODIFICATION KORVANE_TEST_PROFILE=set:${profile})
	endforeach()
endfunction()
