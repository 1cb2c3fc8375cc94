# Compiler settings shared by every target of the project: warnings as errors,
# the static runtime on Windows, the optional sanitizers and the fuzzing
# instrumentation.
add_library(zentor_options INTERFACE)
target_compile_options(zentor_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Werror)
target_include_directories(zentor_options INTERFACE ${PROJECT_SOURCE_DIR})

if(WIN32)
  target_compile_definitions(zentor_options INTERFACE
    __USE_MINGW_ANSI_STDIO=1 WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  target_link_options(zentor_options INTERFACE -static -static-libgcc -static-libstdc++)
endif()

if(ZENTOR_SANITIZE)
  set(_zentor_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_compile_options(zentor_options INTERFACE ${_zentor_san})
  target_link_options(zentor_options INTERFACE ${_zentor_san})
endif()

if(ZENTOR_THREAD_SANITIZE)
  set(_zentor_tsan -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(zentor_options INTERFACE ${_zentor_tsan})
  target_link_options(zentor_options INTERFACE ${_zentor_tsan})
endif()

if(ZENTOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZENTOR_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  set(_zentor_fuzz -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_compile_options(zentor_options INTERFACE ${_zentor_fuzz} -fsanitize=fuzzer-no-link)
  target_link_options(zentor_options INTERFACE ${_zentor_fuzz})
endif()

# zentor_library(NAME SOURCES...): a static library of the project with its settings.
# A module whose sources are not written yet still gets its (empty) library.
function(zentor_library name)
  set(_sources ${ARGN})
  if(NOT _sources)
    set(_sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${_sources} "// This module has no sources yet.\n")
  endif()
  add_library(${name} STATIC ${_sources})
  target_link_libraries(${name} PUBLIC zentor_options)
endfunction()
