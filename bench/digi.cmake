kelvarin_add_bench(digi_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DigiBench.cpp LIBS kelvarin_core)
