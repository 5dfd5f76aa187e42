target_sources(kavrino_engine PRIVATE
    src/md5.cpp
    src/crc.cpp
    src/filecrypt.cpp
)
