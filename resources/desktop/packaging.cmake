# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder makes horoskop_VERSION_ARCH.deb from
# the install rules, with the programs in /usr/bin.

# HOROSKOP_PACKAGE_MAINTAINER and HOROSKOP_INSTALL_DEBIAN_DOCS are set beside the install
# rules of the changelog, which names the maintainer too.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME horoskop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Horoskop")
set(CPACK_PACKAGE_CONTACT "${HOROSKOP_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compute and draw horoscope charts (German)")
# Debian wants the long description's lines within 80 characters; each string is a line.
set(CPACK_PACKAGE_DESCRIPTION
    "Horoskop draws a horoscope chart for a date, time and place of birth: a\n"
    "wheel with the twelve signs of the zodiac turned by the local sidereal\n"
    "time, the houses, the horizon and the symbols of the Sun, the Moon, its\n"
    "node and the planets. The place is chosen from a built-in list of 3453\n"
    "places. The window and its texts are German.\n"
    "horoskop-render draws the same chart without a window, as a PNG or SVG\n"
    "file.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The chart's font and the time-zone data (the sky chart's clock time) are read at run time, so
# no library dependency names them; Debian's X11 platform plugin (also used under XWayland)
# comes with libqt6gui6. dpkg-shlibdeps (from dpkg-dev) finds the libraries with their
# versions; without it they are named plainly.
set(horoskop_runtime_depends "fonts-dejavu-core, tzdata")
find_program(HOROSKOP_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(HOROSKOP_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${horoskop_runtime_depends}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6core6, libqt6gui6, libqt6widgets6, libqt6svg6, liberfa1, libpng16-16, libdeflate0,\
 ${horoskop_runtime_depends}")
endif()

# Under Wayland the window needs Qt's Wayland platform; without it, it runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

# The file times in the package: SOURCE_DATE_EPOCH or the last commit's time.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_time.cmake)
set(CPACK_HOROSKOP_SOURCE_DIR ${PROJECT_SOURCE_DIR})

# The package carries the Debian files; without them cpack is not set up, and a
# CPackConfig.cmake left from an earlier configuration is removed.
if(HOROSKOP_INSTALL_DEBIAN_DOCS)
    include(CPack)
else()
    file(REMOVE ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake)
endif()
