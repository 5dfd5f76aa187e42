# Benchmarks of this area.
add_executable(bench_message message_bench.cpp)
target_link_libraries(bench_message PRIVATE kavrino_engine)
kavrino_warnings(bench_message)
