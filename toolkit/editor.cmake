# The real Editor service over X11 (XTEST, libxdo). libxdo ships no CMake or pkg-config file.
find_package(X11 REQUIRED)
find_library(KAVRINO_XDO_LIBRARY NAMES xdo REQUIRED)
find_path(KAVRINO_XDO_INCLUDE_DIR NAMES xdo.h REQUIRED)

target_sources(kavrino_toolkit PRIVATE
    include/kavrino/toolkit/x11editor.h
    src/editor_qt.cpp
    src/editor_x11.h
    src/editor_x11.cpp
)
target_include_directories(kavrino_toolkit PRIVATE ${KAVRINO_XDO_INCLUDE_DIR})
target_link_libraries(kavrino_toolkit PRIVATE ${KAVRINO_XDO_LIBRARY} X11::X11 X11::Xtst)
