kelvarin_add_bench(beacon_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/beacon_bench.cpp
  LIBS kelvarin_core)
