# Decoding heard frames and reassembling the engine's unit stream.
kelvarin_add_bench(frames_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/frames_bench.cpp LIBS kelvarin_core)
target_include_directories(frames_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
kelvarin_warnings(frames_bench)
