# KORVA_FUZZ=ON: the libraries built with libFuzzer's coverage instrumentation and with
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer, for the fuzz targets of
# tests/fuzz. Needs clang; keep the build in a folder of its own (scripts/fuzz uses build-fuzz).
# See docs/reliability.md.

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KORVA_FUZZ=ON precisa do clang (libFuzzer): configure uma pasta própria com "
                        "CC=clang CXX=clang++, como faz scripts/fuzz.")
endif()
if(KORVA_SANITIZE)
    message(FATAL_ERROR "KORVA_FUZZ=ON já liga os sanitizadores: deixe KORVA_SANITIZE desligado.")
endif()

# -O1 after the build type's -O2: the sanitizers' advice for readable stacks, and a shorter build.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer -O1)
add_link_options(-fsanitize=address,undefined)
