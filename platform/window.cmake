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
set(_window ${CMAKE_CURRENT_SOURCE_DIR}/window)
set(ZENTOR_WINDOW_COMMON_SOURCES ${_window}/common_dialogs.cpp ${_window}/controls.cpp
    ${_window}/dialog_common.cpp ${_window}/message_map.cpp ${_window}/wnd_common.cpp
    CACHE INTERNAL "The window layer's shared sources")

if(WIN32)
  zentor_library(zentor_window_win32 ${ZENTOR_WINDOW_COMMON_SOURCES}
                 win32/window/win32_app.cpp win32/window/win32_common_dialogs.cpp
                 win32/window/win32_dialog.cpp win32/window/win32_gdi.cpp
                 win32/window/win32_wnd.cpp)
  target_link_libraries(zentor_window_win32 PUBLIC zentor_window_api comctl32 comdlg32 user32 gdi32 shell32 ole32)
endif()
