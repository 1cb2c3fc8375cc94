# GoogleTest for the tests. The installed package is used when it fits this
# build; otherwise it is built from the sources that Debian ships, for
# whichever compiler this build uses: the cross build (where no installed
# package matches the compiler) and the sanitizer builds (where GoogleTest must
# carry the same instrumentation as the tests that call it).
#
#   zentor_gtest       GoogleTest and GoogleMock, for a test with its own main()
#   zentor_gtest_main  the same with GoogleTest's main()
if(NOT ZENTOR_SANITIZER_FLAGS)
  find_package(GTest QUIET)
endif()

add_library(zentor_gtest INTERFACE)
add_library(zentor_gtest_main INTERFACE)
if(GTest_FOUND AND TARGET GTest::gmock)
  target_link_libraries(zentor_gtest INTERFACE GTest::gmock GTest::gtest)
  target_link_libraries(zentor_gtest_main INTERFACE zentor_gtest GTest::gtest_main)
else()
  set(ZENTOR_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
  if(NOT EXISTS ${ZENTOR_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest was not found: install it (scripts/setup.sh), set "
                        "ZENTOR_GTEST_SOURCE to its source tree, or configure with "
                        "-DZENTOR_TESTS=OFF to build without the tests")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${ZENTOR_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(_t gtest gtest_main gmock gmock_main)
    # Its warnings are not ours to fix.
    set_target_properties(${_t} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    target_compile_options(${_t} PRIVATE ${ZENTOR_SANITIZER_FLAGS})
    target_link_options(${_t} PRIVATE ${ZENTOR_SANITIZER_FLAGS})
    if(WIN32)
      target_link_options(${_t} PUBLIC -static -static-libgcc -static-libstdc++)
    endif()
  endforeach()
  target_link_libraries(zentor_gtest INTERFACE gmock gtest)
  target_link_libraries(zentor_gtest_main INTERFACE zentor_gtest gtest_main)
endif()

# zentor_test(NAME SOURCES... LIBS libs...): one test program, one CTest test.
function(zentor_test name)
  cmake_parse_arguments(ZT "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ZT_SOURCES})
  target_link_libraries(${name} PRIVATE zentor_options ${ZT_LIBS} zentor_gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()
