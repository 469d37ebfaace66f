# The machine's clock lives in runtime; the benchmark takes just its file so
# that the viewed digipeat pays for the real clock without linking Qt.
kelvarin_add_bench(digi_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DigiBench.cpp ${CMAKE_SOURCE_DIR}/src/station/SystemClock.cpp
  LIBS kelvarin_core)
