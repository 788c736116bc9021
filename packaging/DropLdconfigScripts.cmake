# Run by cpack after the packages are built. CPack gives a package that holds
# a shared library a postinst and a postrm that call ldconfig; Debian
# refreshes the loader's cache through the ldconfig trigger instead (the
# file "triggers"), and lintian warns about such scripts. This rebuilds the
# library package without them.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
	get_filename_component(name ${deb} NAME)
	if(NOT name MATCHES "^${CPACK_KORVANE_LIBRARY_PACKAGE}_")
		continue()
	endif()
	set(tree ${deb}.tree)
	file(REMOVE_RECURSE ${tree})
	execute_process(COMMAND dpkg-deb -R ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
	file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
	execute_process(COMMAND dpkg-deb --root-owner-group -b ${tree} ${deb}
		OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
	file(REMOVE_RECURSE ${tree})
endforeach()
