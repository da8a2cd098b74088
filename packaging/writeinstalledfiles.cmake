# Run by `cmake --install` (and CPack): writes the files that name the folder the programs are
# installed in. The variables come from the install(CODE) before it in packaging/CMakeLists.txt.
set(bindir "${ORDEXA_BINDIR}")
if(NOT IS_ABSOLUTE "${bindir}")
  set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()

set(BINDIR "${bindir}")
foreach(program ordexa lumexa)
  set(PROGRAM ${program})
  if(program STREQUAL "ordexa")
    set(PROGRAM_TITLE Ordexa)
    set(DESCRIPTION "Ordexa print-job processor (import folder poll)")
  else()
    set(PROGRAM_TITLE Lumexa)
    set(DESCRIPTION "Lumexa PDF maker (import folder poll)")
  endif()
  configure_file("${ORDEXA_SOURCE_DIR}/program.service.in" "${ORDEXA_GENERATED}/${program}.service" @ONLY)
endforeach()

execute_process(COMMAND "${ORDEXA_PACKAGE_FILES}" "${bindir}" "${ORDEXA_GENERATED}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "writing the desktop files failed: ${failed}")
endif()
