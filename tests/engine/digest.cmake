target_sources(engine_tests PRIVATE md5_test.cpp crc_test.cpp filecrypt_test.cpp)
# The CRC tests also check each kernel path on its own.
target_include_directories(engine_tests PRIVATE ${PROJECT_SOURCE_DIR}/engine/src)
