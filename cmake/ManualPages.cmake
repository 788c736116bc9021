# korvane_manual_pages([COMPONENT <component>] <page.1>...): fills in
# @PROJECT_VERSION@, compresses each page as Debian ships them (gzip -9n) and
# installs it into man1 with the component (default: program). The filled-in
# page lies in the build tree beside the compressed one, for
# `man BUILD/<folder>/<page>.1`.
find_program(KORVANE_GZIP gzip REQUIRED)

function(korvane_manual_pages)
	cmake_parse_arguments(PARSE_ARGV 0 arg "" "COMPONENT" "")
	if(NOT arg_COMPONENT)
		set(arg_COMPONENT program)
	endif()
	set(_pages)
	foreach(page ${arg_UNPARSED_ARGUMENTS})
		get_filename_component(_name ${page} NAME)
		set(_out ${CMAKE_CURRENT_BINARY_DIR}/${_name})
		configure_file(${page} ${_out} @ONLY)
		add_custom_command(OUTPUT ${_out}.gz
			COMMAND ${KORVANE_GZIP} -9nf -k ${_out}
			DEPENDS ${_out} VERBATIM)
		list(APPEND _pages ${_out}.gz)
	endforeach()
	string(MD5 _id "${CMAKE_CURRENT_SOURCE_DIR};${arg_UNPARSED_ARGUMENTS}")
	add_custom_target(korvane_manual_pages_${_id} ALL DEPENDS ${_pages})
	install(FILES ${_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${arg_COMPONENT})
endfunction()
