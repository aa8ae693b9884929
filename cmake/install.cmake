# Installs the toolkit, collision, platform and base libraries with their
# public headers, a CMake package (find_package(Tarvex)) and a pkg-config file:
# the install component "dev", which is the package libtarvex-dev. The demo's
# own files are installed where they are made, as the component "programs".
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(tvx_platform PROPERTIES EXPORT_NAME platform)
set_target_properties(tvx_collision PROPERTIES EXPORT_NAME collision)
set_target_properties(tarvex_types PROPERTIES EXPORT_NAME types)
set_target_properties(tarvex PROPERTIES EXPORT_NAME toolkit)
set_target_properties(tvx_base PROPERTIES EXPORT_NAME base)

# Position-independent, so that a consumer may link the static libraries
# into a shared object of its own.
set(TARVEX_INSTALLED_LIBRARIES tvx_base tvx_platform tvx_collision tarvex)
set_target_properties(${TARVEX_INSTALLED_LIBRARIES} PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The rounding options travel with the install, in the CMake package and in
# tarvex.pc: the base layer's kernels are inline in its installed headers, so
# a program built against it compiles them itself and must round as the
# libraries do. Inside this build every target has them already (the
# top-level CMakeLists.txt), hence the install interface only.
foreach(target IN LISTS TARVEX_INSTALLED_LIBRARIES ITEMS tarvex_types)
  target_compile_options(${target} INTERFACE "$<INSTALL_INTERFACE:${RAYHEIGHT_ROUNDING_OPTIONS}>")
endforeach()
# NOTE: lintian rejects -fno-fast-math in a pkg-config file as an error
# (pkg-config-bad-directive), so tarvex.pc carries the options less that one,
# which is the compilers' default anyway.
set(TARVEX_PC_CFLAGS ${RAYHEIGHT_ROUNDING_OPTIONS})
list(REMOVE_ITEM TARVEX_PC_CFLAGS -fno-fast-math)
list(JOIN TARVEX_PC_CFLAGS " " TARVEX_PC_CFLAGS)

install(TARGETS ${TARVEX_INSTALLED_LIBRARIES} tarvex_types
  EXPORT TarvexTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY base/include/ platform/include/ collision/include/ toolkit/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev FILES_MATCHING PATTERN "*.h")

set(TARVEX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tarvex)
install(EXPORT TarvexTargets NAMESPACE Tarvex:: DESTINATION ${TARVEX_CMAKE_DIR} COMPONENT dev)

# The libraries are static: their X, Wayland, GL, text and region dependencies travel with
# the package and are found again by its config file. The pkg-config file
# requires what the libraries were linked with here: the modules behind the
# imported targets that tvx_platform and tarvex link (the optional X
# extensions only where they were found). The Debian package depends, for the
# same reason, on the -dev package behind each of them.
if(TARGET PkgConfig::PIXMAN)
  set(TARVEX_NEEDS_PIXMAN TRUE)
else()
  set(TARVEX_NEEDS_PIXMAN FALSE)
endif()
set(TARVEX_PC_MODULE_OF_X11::X11 x11)
set(TARVEX_PC_MODULE_OF_X11::Xext xext)
set(TARVEX_PC_MODULE_OF_X11::Xcursor xcursor)
set(TARVEX_PC_MODULE_OF_X11::Xrandr xrandr)
set(TARVEX_PC_MODULE_OF_PkgConfig::PIXMAN pixman-1)
set(TARVEX_WAYLAND_MODULES wayland-client wayland-cursor wayland-egl egl xkbcommon libdecor-0 freetype2 fontconfig)
set(TARVEX_PC_MODULE_OF_PkgConfig::TVXP_WAYLAND ${TARVEX_WAYLAND_MODULES})
list(JOIN TARVEX_WAYLAND_MODULES " " TARVEX_WAYLAND_MODULES)
set(TARVEX_PC_MODULE_OF_OpenGL::OpenGL opengl)
set(TARVEX_PC_MODULE_OF_OpenGL::GLX glx)
set(TARVEX_PC_MODULE_OF_OpenGL::GL gl)
set(TARVEX_PC_MODULE_OF_OpenGL::GLU glu)
set(TARVEX_DEB_DEV_OF_X11::X11 libx11-dev)
set(TARVEX_DEB_DEV_OF_X11::Xext libxext-dev)
set(TARVEX_DEB_DEV_OF_X11::Xcursor libxcursor-dev)
set(TARVEX_DEB_DEV_OF_X11::Xrandr libxrandr-dev)
set(TARVEX_DEB_DEV_OF_PkgConfig::PIXMAN libpixman-1-dev)
set(TARVEX_DEB_DEV_OF_PkgConfig::TVXP_WAYLAND libwayland-dev libegl-dev libxkbcommon-dev libdecor-0-dev libfreetype-dev
    libfontconfig-dev)
set(TARVEX_DEB_DEV_OF_OpenGL::OpenGL libopengl-dev)
set(TARVEX_DEB_DEV_OF_OpenGL::GLX libglx-dev)
set(TARVEX_DEB_DEV_OF_OpenGL::GL libgl-dev)
set(TARVEX_DEB_DEV_OF_OpenGL::GLU libglu1-mesa-dev)
set(TARVEX_PC_REQUIRES)
set(TARVEX_DEB_DEPENDS)
if(TARVEX_NEEDS_PIXMAN)
  # The config file finds pixman through pkg-config.
  list(APPEND TARVEX_DEB_DEPENDS pkg-config)
endif()
set(TARVEX_PC_SYSTEM_LIBS)
foreach(lib IN LISTS TARVEX_INSTALLED_LIBRARIES)
  get_target_property(links ${lib} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(TARGET ${link} AND DEFINED TARVEX_PC_MODULE_OF_${link})
      list(APPEND TARVEX_PC_REQUIRES ${TARVEX_PC_MODULE_OF_${link}})
      if(NOT DEFINED TARVEX_DEB_DEV_OF_${link})
        message(FATAL_ERROR "libtarvex-dev: no Debian package known for ${link}, which ${lib} links")
      endif()
      list(APPEND TARVEX_DEB_DEPENDS ${TARVEX_DEB_DEV_OF_${link}})
    elseif(TARGET ${link})
      get_target_property(imported ${link} IMPORTED)
      if(imported)
        message(FATAL_ERROR "tarvex.pc: no pkg-config module known for ${link}, which ${lib} links")
      endif()
    elseif(link MATCHES "^[A-Za-z0-9_+.-]+$")
      list(APPEND TARVEX_PC_SYSTEM_LIBS -l${link})
    else()
      message(FATAL_ERROR "tarvex.pc: cannot name ${link}, which ${lib} links")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES TARVEX_PC_REQUIRES)
list(REMOVE_DUPLICATES TARVEX_DEB_DEPENDS)
list(SORT TARVEX_DEB_DEPENDS)
list(JOIN TARVEX_PC_REQUIRES " " TARVEX_PC_REQUIRES)
list(REMOVE_DUPLICATES TARVEX_PC_SYSTEM_LIBS)
list(PREPEND TARVEX_PC_SYSTEM_LIBS "")
list(JOIN TARVEX_PC_SYSTEM_LIBS " " TARVEX_PC_SYSTEM_LIBS)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TarvexConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/TarvexConfig.cmake INSTALL_DESTINATION ${TARVEX_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TarvexConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TarvexConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/TarvexConfigVersion.cmake
  DESTINATION ${TARVEX_CMAKE_DIR} COMPONENT dev)

# Relocatable: the prefix is found from where the file lies.
file(RELATIVE_PATH TARVEX_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" TARVEX_PC_TO_PREFIX "${TARVEX_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/tarvex.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tarvex.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarvex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
