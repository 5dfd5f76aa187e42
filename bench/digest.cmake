# Benchmarks of this area.
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
add_executable(bench_digest digest_bench.cpp)
target_link_libraries(bench_digest PRIVATE kavrino_engine OpenSSL::Crypto ZLIB::ZLIB)
kavrino_warnings(bench_digest)
