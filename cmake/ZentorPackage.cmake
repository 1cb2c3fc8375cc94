# The Debian package of what `cmake --install` installs (cli/CMakeLists.txt):
# `cpack -G DEB` in the build folder makes zentor_<version>_<arch>.deb. Its
# library dependencies are found by dpkg-shlibdeps when that is installed.
set(CPACK_PACKAGE_NAME zentor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Morvane)
set(CPACK_PACKAGE_CONTACT "Zentor developers <zentor@morvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "measures how much content one file shares with each of many others")
set(CPACK_PACKAGE_DESCRIPTION
    "zentor compares a source file with a folder or list of targets and reports, for each target, the share of the source it holds (a quick estimate from window sums and the exact coefficient from shared runs), in a tab-separated report, a table, JSON Lines or an HTML page.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(ZENTOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZENTOR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
# With the Python module (python/CMakeLists.txt), the package carries it for
# the one Python version it was built for.
if(ZENTOR_PYTHON)
  set(_python "${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}")
  math(EXPR _next_minor "${Python_VERSION_MINOR} + 1")
  set(_python_depends "python3 (>= ${_python}~), python3 (<< ${Python_VERSION_MAJOR}.${_next_minor})")
  if(CPACK_DEBIAN_PACKAGE_DEPENDS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${_python_depends}")
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_python_depends}")
  endif()
  string(APPEND CPACK_PACKAGE_DESCRIPTION
         " The package also carries the zentor Python module (compare, all_pairs).")
endif()
include(CPack)
