# The application resources. Korvane.rsrc is their source; the host tool
# korvane-rescomp compiles it into a block that the executable embeds and
# registers before main runs (the platform's AppResources reads it), and
# exports the icons for the host's desktop under <build>/program/resources.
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

	# The icons in the sizes a desktop's icon theme asks for: 16 and 32 as
	# drawn, the larger ones from the 32 by whole-pixel steps (packaging/
	# installs them).
	set(KORVANE_ICON_SIZES 16 32 48 64 128 256 CACHE INTERNAL "Icon sizes exported")
	set(_icons)
	set(_scaled)
	foreach(size ${KORVANE_ICON_SIZES})
		list(APPEND _icons ${KORVANE_RESOURCES_OUT}/korvane-${size}.png)
		if(size GREATER 32)
			list(APPEND _scaled --png ${size} ${KORVANE_RESOURCES_OUT}/korvane-${size}.png)
		endif()
	endforeach()
	add_custom_command(OUTPUT ${_icons}
		COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVANE_RESOURCES_OUT}
		COMMAND korvane-rescomp ${KORVANE_RESOURCES_DIR}/Korvane.rsrc
			--large-png ${KORVANE_RESOURCES_OUT}/korvane-32.png
			--mini-png ${KORVANE_RESOURCES_OUT}/korvane-16.png
			${_scaled}
		DEPENDS korvane-rescomp ${KORVANE_RESOURCES_DIR}/Korvane.rsrc
		COMMENT "Exporting the Korvane icons"
		VERBATIM)
	add_custom_target(korvane_desktop_files ALL DEPENDS ${_icons})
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
