# Compiler settings shared by every target of the project: the warnings, the
# static runtime on Windows, the optional sanitizers and the fuzzing
# instrumentation. Warnings become errors only when the build asks for it
# (-DCMAKE_COMPILE_WARNING_AS_ERROR=ON, as scripts/test.sh does), so a newer
# compiler's new warning does not stop someone who only builds the program.
add_library(zentor_options INTERFACE)
target_compile_options(zentor_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wnull-dereference
  -Wdouble-promotion -Wformat=2)
# GCC 12 at -O3 reports overlapping copies inside the standard library's own
# string concatenation that cannot happen (a known false alarm of that
# version); the check stays on for every other compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zentor_options INTERFACE -Wno-restrict)
endif()
target_include_directories(zentor_options INTERFACE ${PROJECT_SOURCE_DIR}
                           ${ZENTOR_GENERATED_DIR})

# The path form of the system built for (support/text_string.h), so that no
# code outside platform/ asks which system it is built for.
if(WIN32)
  target_compile_definitions(zentor_options INTERFACE ZENTOR_NATIVE_PATH_FORM=Windows)
else()
  target_compile_definitions(zentor_options INTERFACE ZENTOR_NATIVE_PATH_FORM=Posix)
endif()

if(WIN32)
  target_compile_definitions(zentor_options INTERFACE
    __USE_MINGW_ANSI_STDIO=1 WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  target_link_options(zentor_options INTERFACE -static -static-libgcc -static-libstdc++)
endif()

# The sanitizer flags, for the project's code and for any library built from
# source beside it (GoogleTest), so that both halves of a test agree.
set(ZENTOR_SANITIZER_FLAGS "")
if((ZENTOR_SANITIZE OR ZENTOR_FUZZ) AND ZENTOR_THREAD_SANITIZE)
  message(FATAL_ERROR "ThreadSanitizer cannot be combined with the address checks")
endif()
if(ZENTOR_SANITIZE OR ZENTOR_FUZZ)
  set(ZENTOR_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                             -fno-sanitize-recover=all)
elseif(ZENTOR_THREAD_SANITIZE)
  set(ZENTOR_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
endif()
target_compile_options(zentor_options INTERFACE ${ZENTOR_SANITIZER_FLAGS})
target_link_options(zentor_options INTERFACE ${ZENTOR_SANITIZER_FLAGS})

if(ZENTOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZENTOR_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  target_compile_options(zentor_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# zentor_library(NAME SOURCES...): a static library of the project with its settings.
function(zentor_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC zentor_options)
endfunction()
