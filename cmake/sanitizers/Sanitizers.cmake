# KORVA_SANITIZE=ON: every target built with AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer. Any finding ends the process with a non-zero status, so a test that
# reaches a use after free, a leak or undefined behaviour fails. See docs/sanitizers.md.

# -O1 after the build type's -O2: the sanitizers' advice for readable stacks, and a shorter build.
set(KORVA_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1)

# Compile and link flags for every target defined after this call.
macro(korva_sanitize_flags)
    add_compile_options(${KORVA_SANITIZE_FLAGS})
    add_link_options(-fsanitize=address,undefined)
endmacro()

# Gives every executable of the build the sanitizers' default options (the leak suppressions
# file of this folder among them), so a test binary run by ctest, by hand or by a script behaves
# the same without any environment variable. Call after every add_subdirectory.
function(korva_sanitize_executables)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/defaults.cpp.in
                   ${CMAKE_BINARY_DIR}/sanitizers/defaults.cpp @ONLY)
    korva_sanitize_executables_in(${CMAKE_SOURCE_DIR})
endfunction()

function(korva_sanitize_executables_in dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/sanitizers/defaults.cpp)
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        korva_sanitize_executables_in(${subdir})
    endforeach()
endfunction()
