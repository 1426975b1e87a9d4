# Debian's hardening flags on every build but the sanitizer and fuzz ones: what dpkg-buildflags
# gives (stack protector, _FORTIFY_SOURCE, the format checks, relro, the source folder's path
# mapped out of the binaries) and immediate binding (-z now). The build type keeps its own
# optimisation and debug flags. So the tree scripts/test and scripts/demo build is the tree the
# packages are made from (scripts/package reuses it), and a compiler cache filled by any of them
# serves the others, in this clone or another.
option(KORVA_HARDENING "Debian's hardening flags (dpkg-buildflags) and -z now" ON)
if(KORVA_HARDENING AND NOT KORVA_SANITIZE AND NOT KORVA_FUZZ)
    find_program(KORVA_DPKG_BUILDFLAGS dpkg-buildflags)
    if(NOT KORVA_DPKG_BUILDFLAGS)
        message(FATAL_ERROR "dpkg-buildflags not found: install dpkg-dev (scripts/deps does), "
                            "or configure with -DKORVA_HARDENING=OFF")
    endif()
    set(korva_hardening_flags)
    foreach(tipo CPPFLAGS CXXFLAGS LDFLAGS)
        # The path mapping names the folder dpkg-buildflags runs in: the source folder.
        execute_process(COMMAND ${KORVA_DPKG_BUILDFLAGS} --get ${tipo}
                        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                        COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        # The build type's -O and -g stay; so does the project's -Wformat=2, which a plain
        # -Wformat after it would lower.
        list(FILTER flags EXCLUDE REGEX "^-(O.*|g[0-9]*|Wformat)$")
        set(korva_hardening_${tipo} ${flags})
    endforeach()
    # _FORTIFY_SOURCE needs an optimised build; a debug build leaves it out.
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
        list(FILTER korva_hardening_CPPFLAGS EXCLUDE REGEX "_FORTIFY_SOURCE")
    endif()
    add_compile_options(${korva_hardening_CPPFLAGS} ${korva_hardening_CXXFLAGS})
    add_link_options(${korva_hardening_LDFLAGS} LINKER:-z,now)
endif()
