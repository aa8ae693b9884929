# What each part of the build needs, asked for at configure time: a part whose
# library or program is missing stops the configuration with the one Debian
# package to install, instead of a compiler or link error later, or a test
# that fails at run time for want of a program.
#
# The package names here are the ones scripts/common.sh installs for that
# part; tests/install/package_lists_test.sh holds the two to each other.

# rayheight_need(<found> <part> <debian-package> <what>): <found> names the
# result of a find_package or find_program (false, empty or *-NOTFOUND when
# missing); <part> is the option that asked for it, or "The build".
function(rayheight_need found part package what)
  if(NOT ${found})
    message(FATAL_ERROR "${part} needs ${what}, which was not found: install the Debian package ${package}")
  endif()
endfunction()
