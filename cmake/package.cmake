# Two Debian packages from the install components (cpack --preset deb, from a
# build configured with CMAKE_INSTALL_PREFIX=/usr, the package preset):
#   rayheight      the component "programs": the demo, rayheight-trace, their
#                  images, icon, desktop entry and manual pages
#   libtarvex-dev  the component "dev": the static libraries, headers, CMake
#                  package and pkg-config file
# Each also gets what Debian wants in /usr/share/doc/PACKAGE: the copyright
# file and the changelog.
include(GNUInstallDirs)

set(RAYHEIGHT_MAINTAINER "the rayheight authors <rayheight@example.org>")

# The changelog names the version it describes; a version bumped in one place
# only would give a package whose changelog lies about it.
file(STRINGS ${PROJECT_SOURCE_DIR}/dist/changelog RAYHEIGHT_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT RAYHEIGHT_CHANGELOG_TOP MATCHES "^rayheight \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "dist/changelog's first entry is not for version ${PROJECT_VERSION}: ${RAYHEIGHT_CHANGELOG_TOP}")
endif()

# The machine-readable copyright file, its licence text taken from LICENSE
# (Debian's name for the MIT licence is Expat; a blank line becomes " .").
file(READ ${PROJECT_SOURCE_DIR}/LICENSE RAYHEIGHT_LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${RAYHEIGHT_LICENSE}")
set(RAYHEIGHT_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*\n\nPermission" "Permission" RAYHEIGHT_LICENSE_TERMS "${RAYHEIGHT_LICENSE}")
string(STRIP "${RAYHEIGHT_LICENSE_TERMS}" RAYHEIGHT_LICENSE_TERMS)
string(REPLACE "\n\n" "\n.\n" RAYHEIGHT_LICENSE_TERMS "${RAYHEIGHT_LICENSE_TERMS}")
string(REPLACE "\n" "\n " RAYHEIGHT_LICENSE_TERMS "${RAYHEIGHT_LICENSE_TERMS}")
file(WRITE ${CMAKE_BINARY_DIR}/debian/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: rayheight
Upstream-Contact: ${RAYHEIGHT_MAINTAINER}

Files: *
Copyright: ${RAYHEIGHT_COPYRIGHT_HOLDER}
License: Expat

License: Expat
 ${RAYHEIGHT_LICENSE_TERMS}
")

# The changelog as Debian installs a native package's: gzip -9n, so that no
# name or time goes into it.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/dist/changelog ${CMAKE_BINARY_DIR}/debian/changelog
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/dist/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(rayheight_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)

set(RAYHEIGHT_PACKAGE_OF_programs rayheight)
set(RAYHEIGHT_PACKAGE_OF_dev libtarvex-dev)
foreach(component programs dev)
  install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${RAYHEIGHT_PACKAGE_OF_${component}} COMPONENT ${component})
endforeach()

# A stripped install (cmake --install --strip, and cpack) strips as Debian's
# own packaging does. NOTE: CMake's own stripping removes the programs'
# symbols but keeps their .comment section, and leaves static libraries as
# they are, debug information and all (five times the size of their code).
set(RAYHEIGHT_PROGRAMS rayheight rayheight-trace)
configure_file(${CMAKE_CURRENT_LIST_DIR}/strip_installed.cmake.in ${CMAKE_BINARY_DIR}/strip_installed.cmake @ONLY)
foreach(component programs dev)
  install(SCRIPT ${CMAKE_BINARY_DIR}/strip_installed.cmake COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rayheight)
set(CPACK_PACKAGE_VENDOR "the rayheight authors")
set(CPACK_PACKAGE_CONTACT "${RAYHEIGHT_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The package's paths are the build's: GNUInstallDirs chose lib/<multiarch>
# from this prefix, and the demo finds its images from where it is installed.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_check.cmake)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${RAYHEIGHT_PACKAGE_OF_programs})
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION graphics)
# The libraries the programs load, with the versions they need, from the
# binaries themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "OpenGL demo of height detection by ray intersection
A ball walks over a little level of eight textured quads: a ground square,
two ramps, a raised walkway along the edges and an upper platform. Its
height is never set by hand: every frame a vertical segment is intersected
with the quads, the highest crossing below the walker's previous eye point
becomes its ground, and the eye is put above it. A second segment at head
height detects bumps into the underside of a surface.

The package also holds rayheight-trace, which runs the demo's walking and
ray queries without a window under a key script and writes the walker's
path as CSV, or draws it as SVG.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${RAYHEIGHT_PACKAGE_OF_dev})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# Static libraries: a program built on them links what they link.
list(JOIN TARVEX_DEB_DEPENDS ", " CPACK_DEBIAN_DEV_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_DEV_DESCRIPTION "toolkit for small OpenGL programs on X11 - development files
Tarvex gives a program one window with an OpenGL context, a frame loop fed
one window message at a time, a table of held keys, a mouse camera, fixed GL
set-ups, BMP and TGA texture slots, a status bar and shaped image buttons,
over a window-system layer of its own on Xlib and GLX. Its collision module
offers segment/triangle and segment/quad intersection tests.

This package holds the static libraries, their headers, a CMake package
(find_package(Tarvex)) and a pkg-config module (tarvex).")

include(CPack)
