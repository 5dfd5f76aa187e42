# Tool benchmarks.
# The Password Generator as one whole process (bench/run-passwords.sh times it against pwgen).
add_executable(bench_passwords passwords_bench.cpp)
target_link_libraries(bench_passwords PRIVATE kavrino_tools kavrino_toolkit_testing)
kavrino_warnings(bench_passwords)

# Reading settings against parsing the file.
add_executable(bench_settings settings_bench.cpp)
target_link_libraries(bench_settings PRIVATE kavrino_toolkit)
kavrino_warnings(bench_settings)
