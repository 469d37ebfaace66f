kelvarin_add_bench(gateway_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gateway_bench.cpp
  LIBS kelvarin_core)
# Until the packet model is implemented, link the tests' stand-in for the
# one packet function the gate calls.
file(GLOB gateway_bench_packet_sources ${CMAKE_SOURCE_DIR}/src/packet/*.cpp)
if(NOT gateway_bench_packet_sources)
  target_sources(gateway_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/gateway/PacketStandIn.cpp)
endif()
