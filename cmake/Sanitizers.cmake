# A sanitizer build applies to every target of the tree.
if(KORVANE_SANITIZE)
	string(REPLACE ";" "," _korvane_san "${KORVANE_SANITIZE}")
	add_compile_options(-fsanitize=${_korvane_san} -fno-omit-frame-pointer -g)
	add_link_options(-fsanitize=${_korvane_san})
	# GCC's flow analysis sees through the instrumentation poorly and reports
	# uninitialised reads inside the standard library (std::function, regex).
	add_compile_options(-Wno-maybe-uninitialized)
	if(_korvane_san MATCHES "undefined")
		add_compile_options(-fno-sanitize-recover=undefined)
	endif()
endif()
