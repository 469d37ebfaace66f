kelvarin_add_bench(gui_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gui_bench.cpp LIBS kelvarin_gui)
