# The compile and link flags a Debian package build gets from dpkg-buildflags, with all of
# its hardening: the stack protector, fortified functions, immediate binding and read-only
# relocations. On by default for Release builds, which the package is built from.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(debianFlagsDefault ON)
else()
  set(debianFlagsDefault OFF)
endif()
option(BEADLORE_DEBIAN_FLAGS "Build with the flags of dpkg-buildflags (hardening=+all)"
       ${debianFlagsDefault})
if(NOT BEADLORE_DEBIAN_FLAGS)
  return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
# Run from the source folder, whose path its -ffile-prefix-map then leaves out of the programs.
set(maintOptions "hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}")
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maintOptions}"
            ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(debian${kind} "${flags}")
endforeach()
# The build type keeps choosing the optimisation (-O3 for Release).
string(REGEX REPLACE "(^| )-O[0-9s]( |$)" " " debianCXXFLAGS "${debianCXXFLAGS}")
# The build folder's path (the compiler's working folder, in the debug information that the
# build id is computed over) goes too, so that builds in two folders give the same bytes.
string(APPEND debianCXXFLAGS " -ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
# What dpkg-buildflags adds from Debian 13 on: stack clash protection. Not its control-flow
# protection: Debian 12's C start files carry no CET notes, so the linker drops the programs'
# note and the protection would be instructions that nothing enforces.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fstack-clash-protection BEADLORE_HAS_STACK_CLASH_PROTECTION)
if(BEADLORE_HAS_STACK_CLASH_PROTECTION AND NOT debianCXXFLAGS MATCHES "stack-clash")
  string(APPEND debianCXXFLAGS " -fstack-clash-protection")
endif()
separate_arguments(debianCompile UNIX_COMMAND "${debianCPPFLAGS} ${debianCXXFLAGS}")
separate_arguments(debianLink UNIX_COMMAND "${debianLDFLAGS}")
add_compile_options(${debianCompile})
add_link_options(${debianCompile} ${debianLink})
message(STATUS "Debian build flags: ${debianCPPFLAGS} ${debianCXXFLAGS} ${debianLDFLAGS}")
