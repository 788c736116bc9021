# korvane_manual_pages(<page.1>...): fills in @PROJECT_VERSION@, compresses
# each page as Debian ships them (gzip -9n) and installs it into man1.
find_program(KORVANE_GZIP gzip REQUIRED)

function(korvane_manual_pages)
	set(_pages)
	foreach(page ${ARGN})
		get_filename_component(_name ${page} NAME)
		set(_out ${CMAKE_CURRENT_BINARY_DIR}/${_name})
		configure_file(${page} ${_out} @ONLY)
		add_custom_command(OUTPUT ${_out}.gz
			COMMAND ${KORVANE_GZIP} -9nf -k ${_out}
			DEPENDS ${_out} VERBATIM)
		list(APPEND _pages ${_out}.gz)
	endforeach()
	string(MD5 _id "${CMAKE_CURRENT_SOURCE_DIR}")
	add_custom_target(korvane_manual_pages_${_id} ALL DEPENDS ${_pages})
	install(FILES ${_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
