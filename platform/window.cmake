# The window layer: an MFC-style set of classes over the Win32 API, and the
# same classes held in memory (headless) for tests. Included by
# platform/CMakeLists.txt.
#
#   zentor_window_api       the headers (platform/window/*.h); link it from
#                           code written against the layer (dialogs)
#   zentor_window_win32     the real layer (Windows only)
#   zentor_window_headless  the in-memory layer, for tests on every platform
#   zentor_window           the real layer of this platform (Windows only)
#   zentor_res_script       the reader of the program's resource script, with
#                           the script built in
#
# A program links exactly one implementation: Zentor.exe the Win32 one, the
# tests the headless one.
set(_window_dir ${CMAKE_CURRENT_SOURCE_DIR}/window)
set(_res_dir ${PROJECT_SOURCE_DIR}/res)

add_library(zentor_window_api INTERFACE)
target_link_libraries(zentor_window_api INTERFACE zentor_options)

# The program's resource script, header and manual, built into a source file
# so the headless layer and the tests read the very templates the program has.
foreach(_res_file zentor.rc resource.h manual.rtf)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_res_dir}/${_res_file})
endforeach()
file(READ ${_res_dir}/zentor.rc ZENTOR_RC_SCRIPT)
file(READ ${_res_dir}/resource.h ZENTOR_RC_HEADER)
file(READ ${_res_dir}/manual.rtf ZENTOR_RC_MANUAL)
set(ZENTOR_RC_MANUAL_NAME manual.rtf)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/headless/embedded_resources.cpp.in
               ${CMAKE_CURRENT_BINARY_DIR}/embedded_resources.cpp @ONLY)

zentor_library(zentor_res_script
  ${CMAKE_CURRENT_SOURCE_DIR}/headless/resource_script.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/headless/program_resources.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/embedded_resources.cpp)

file(GLOB _window_common CONFIGURE_DEPENDS ${_window_dir}/*.cpp)
file(GLOB _window_headless CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/headless/headless_*.cpp)
zentor_library(zentor_window_headless ${_window_common} ${_window_headless})
target_link_libraries(zentor_window_headless PUBLIC zentor_window_api zentor_res_script)
find_package(Threads REQUIRED)
target_link_libraries(zentor_window_headless PUBLIC Threads::Threads)

if(WIN32)
  file(GLOB _window_win32 CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32/window/*.cpp)
  zentor_library(zentor_window_win32 ${_window_common} ${_window_win32})
  target_link_libraries(zentor_window_win32 PUBLIC zentor_window_api comctl32 comdlg32 user32 gdi32 shell32 ole32)
  add_library(zentor_window ALIAS zentor_window_win32)
endif()
