# What the fuzz targets share, and the line benchmark with them: the
# invariant check, the scripted port, the link targets' input, the unclean
# line's script and the run of an engine over it.
add_library(rp58_fuzzsupport STATIC ${CMAKE_CURRENT_LIST_DIR}/FuzzSupport.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptPort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkInput.cpp ${CMAKE_CURRENT_LIST_DIR}/LineScript.cpp ${CMAKE_CURRENT_LIST_DIR}/LineRun.cpp)
# The record comparison of tests/support is free of the test framework.
target_include_directories(rp58_fuzzsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(rp58_fuzzsupport PUBLIC rp58_simradio rp58_link rp58_model)
target_compile_definitions(rp58_fuzzsupport PUBLIC RP58_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  RP58_PROGRAM_DIR="${RP58_PROGRAM_DIR}")
