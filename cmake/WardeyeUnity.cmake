# Unity builds of the libraries: a target's sources compile in batches, each
# batch one translation unit that includes its files one after another, so
# the toolkit, standard and SDK headers are parsed once per batch instead of
# once per file (a file's own code is small beside them).
#
# Within a batch, one file's private names (anonymous namespaces, `static`,
# namespace-scope `const`), macros and `using namespace` directives reach the
# files after it. scripts/unity-clashes lists the names that would collide;
# a helper that several files need lives in a small header of their folder.
# The build with WARDEYE_UNITY=OFF keeps each file's includes honest.

option(WARDEYE_UNITY "Compile the libraries' sources in unity batches" ON)
# 16 by measurement: a clean build of the libraries took 1,143 s of compiler
# CPU file by file, 455 s in batches of 8 and 408 s in batches of 16.
set(WARDEYE_UNITY_BATCH 16 CACHE STRING "Library source files compiled together in one unity batch")

# wardeye_unity(<target>): compiles the target's sources in batches.
function(wardeye_unity target)
  if(NOT WARDEYE_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
    UNITY_BUILD_BATCH_SIZE ${WARDEYE_UNITY_BATCH})
endfunction()
