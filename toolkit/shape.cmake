# Window shapes in device pixels over X11 (the SHAPE extension of libXext), kept in their own sources.
find_package(X11 REQUIRED)
target_sources(kavrino_toolkit PRIVATE
    include/kavrino/toolkit/windowshape.h
    src/shape_x11.h
    src/shape_x11.cpp
    src/windowshape.cpp
)
target_link_libraries(kavrino_toolkit PRIVATE X11::X11 X11::Xext)
