# Compile settings that belong to particular targets rather than to the
# whole build.

# Results are meant to be rounded once from separate products, so no fused
# multiply-adds; and nothing that bends IEEE semantics (the code relies on
# masked exceptions, NaN and infinities). For every target that computes
# rounded results, and for the tests, tools and benchmarks that check or
# reproduce them.
set(RAYHEIGHT_ROUNDED_OPTIONS -ffp-contract=off -fno-fast-math)

function(rayheight_rounded)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${RAYHEIGHT_ROUNDED_OPTIONS})
  endforeach()
endfunction()

# The same for every compiled target that a directory (and the directories
# below it) defines: for the tests, every one of which needs them, so that a
# test added later cannot miss them.
function(rayheight_rounded_directory dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      rayheight_rounded(${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    rayheight_rounded_directory(${subdir})
  endforeach()
endfunction()
