kelvarin_add_bench(gateway_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gateway_bench.cpp
  LIBS kelvarin_core)
