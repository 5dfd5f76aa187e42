target_sources(kavrino_toolkit PRIVATE
    include/kavrino/toolkit/controls.h
    include/kavrino/toolkit/form.h
    include/kavrino/toolkit/services.h
    src/controls.cpp
    src/convert.cpp
    src/events.cpp
    src/files.cpp
    src/form.cpp
    src/keys.cpp
)
