# Dire Wolf's transmit queue with and without the station's call inserted:
# real processes, so a plain program rather than a micro-benchmark.
find_package(Qt6 REQUIRED COMPONENTS Core Network Test)
add_executable(direwolf_priority ${CMAKE_CURRENT_LIST_DIR}/DireWolfPriority.cpp
  ${PROJECT_SOURCE_DIR}/tests/integration/direwolf/DireWolf.cpp)
target_include_directories(direwolf_priority PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(direwolf_priority PRIVATE Qt6::Core Qt6::Network Qt6::Test)
target_compile_definitions(direwolf_priority PRIVATE KELVARIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
set_target_properties(direwolf_priority PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
add_dependencies(direwolf_priority kelvarin)
