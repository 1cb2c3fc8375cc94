# The window layer: an MFC-style set of classes over the Win32 API. Included
# by platform/CMakeLists.txt.
#
#   zentor_window_api       the headers (platform/window/*.h); link it from
#                           code written against the layer (dialogs)
#   zentor_window_win32     the layer over the Win32 API (Windows only)
#
# The shared sources (platform/window/*.cpp) go into every implementation of
# the layer: here the Win32 one, and the in-memory test double that the tests
# build for themselves (tests/headless_window/). A program links exactly one
# implementation.
add_library(zentor_window_api INTERFACE)
target_link_libraries(zentor_window_api INTERFACE zentor_options)

if(WIN32)
  file(GLOB _window_common CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/window/*.cpp)
  file(GLOB _window_win32 CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32/window/*.cpp)
  zentor_library(zentor_window_win32 ${_window_common} ${_window_win32})
  target_link_libraries(zentor_window_win32 PUBLIC zentor_window_api comctl32 comdlg32 user32 gdi32 shell32 ole32)
endif()
