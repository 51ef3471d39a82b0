# Makes the client's Debian package from the build BUILD into the folder OUT,
# anew each time, as scripts/package makes it: cpack with the build's
# CPackConfig.cmake (the tests and benchmarks have no install rules).
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} -G DEB -B ${OUT} --config ${BUILD}/CPackConfig.cmake
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB debs ${OUT}/tabel_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages in ${OUT}:\n${out}")
endif()
message(STATUS "made ${debs}")
