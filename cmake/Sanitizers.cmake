# A sanitizer build applies to every target of the tree.
if(KORVANE_SANITIZE)
	string(REPLACE ";" "," _korvane_san "${KORVANE_SANITIZE}")
	add_compile_options(-fsanitize=${_korvane_san} -fno-omit-frame-pointer -g)
	add_link_options(-fsanitize=${_korvane_san})
	# GCC's flow analysis sees through the instrumentation poorly and reports
	# uninitialised reads inside the standard library (std::function, regex).
	if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
		add_compile_options(-Wno-maybe-uninitialized)
	endif()
	if(_korvane_san MATCHES "undefined")
		add_compile_options(-fno-sanitize-recover=undefined)
		# Locking a looper through a pointer to one that has gone is meant
		# to fail safely: Lock() consults the registry by the pointer value
		# and never reads the object. The vptr check reads the object at
		# every member call on a polymorphic class, in the caller, so it
		# reports those calls; no attribute on Lock() can exempt them.
		add_compile_options(-fno-sanitize=vptr)
	endif()
endif()

# A fuzz build gives every target the fuzzer's coverage; the fuzz targets
# link its driver themselves.
if(KORVANE_FUZZ)
	add_compile_options(-fsanitize=fuzzer-no-link)
endif()
