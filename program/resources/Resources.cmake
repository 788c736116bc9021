# The application resources. Korvane.rsrc is their source; the host tool
# korvane-rescomp compiles it into a block that the executable embeds and
# registers before main runs (the platform's AppResources reads it), and
# exports the icons and a desktop entry for the host's desktop under
# <build>/program/resources.
#
#   korvane_embed_resources(<target>)  embeds the resources in <target>.

set(KORVANE_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "Resource sources")
set(KORVANE_RESOURCES_OUT ${CMAKE_BINARY_DIR}/program/resources CACHE INTERNAL "Exported resources")

if(NOT TARGET korvane-rescomp)
	add_library(korvane_rescomp_core STATIC
		${KORVANE_RESOURCES_DIR}/rescomp/ResourceSet.cpp
		${KORVANE_RESOURCES_DIR}/rescomp/ResourceParser.cpp
		${KORVANE_RESOURCES_DIR}/rescomp/PngWriter.cpp)
	target_include_directories(korvane_rescomp_core PUBLIC ${KORVANE_RESOURCES_DIR}/rescomp)
	korvane_warnings(korvane_rescomp_core)

	add_executable(korvane-rescomp ${KORVANE_RESOURCES_DIR}/rescomp/main.cpp)
	target_link_libraries(korvane-rescomp PRIVATE korvane_rescomp_core korvane_platform)
	korvane_warnings(korvane-rescomp)

	set(_icons ${KORVANE_RESOURCES_OUT}/korvane-32.png ${KORVANE_RESOURCES_OUT}/korvane-16.png)
	add_custom_command(OUTPUT ${_icons}
		COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVANE_RESOURCES_OUT}
		COMMAND korvane-rescomp ${KORVANE_RESOURCES_DIR}/Korvane.rsrc
			--large-png ${KORVANE_RESOURCES_OUT}/korvane-32.png
			--mini-png ${KORVANE_RESOURCES_OUT}/korvane-16.png
		DEPENDS korvane-rescomp ${KORVANE_RESOURCES_DIR}/Korvane.rsrc
		COMMENT "Exporting the Korvane icons"
		VERBATIM)
	configure_file(${KORVANE_RESOURCES_DIR}/korvane.desktop.in
		${KORVANE_RESOURCES_OUT}/korvane.desktop @ONLY)
	add_custom_target(korvane_desktop_files ALL DEPENDS ${_icons})

	install(FILES ${KORVANE_RESOURCES_OUT}/korvane.desktop
		DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
	install(FILES ${KORVANE_RESOURCES_OUT}/korvane-32.png
		DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME korvane.png)
	install(FILES ${KORVANE_RESOURCES_OUT}/korvane-16.png
		DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/16x16/apps RENAME korvane.png)
endif()

function(korvane_embed_resources target)
	set(_generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
	add_custom_command(OUTPUT ${_generated}
		COMMAND korvane-rescomp ${KORVANE_RESOURCES_DIR}/Korvane.rsrc --source ${_generated}
		DEPENDS korvane-rescomp ${KORVANE_RESOURCES_DIR}/Korvane.rsrc
		COMMENT "Compiling the resources of ${target}"
		VERBATIM)
	target_sources(${target} PRIVATE ${_generated})
	set_source_files_properties(${_generated} PROPERTIES INCLUDE_DIRECTORIES
		"${PROJECT_SOURCE_DIR}/platform/storage;${PROJECT_SOURCE_DIR}/platform/support")
	add_dependencies(${target} korvane_desktop_files)
endfunction()
