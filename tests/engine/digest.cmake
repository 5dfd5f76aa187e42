target_sources(engine_tests PRIVATE md5_test.cpp crc_test.cpp filecrypt_test.cpp)
