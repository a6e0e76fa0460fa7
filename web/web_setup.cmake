# Settings of the web page build, before the layers are made.
#
# The page is compiled by Emscripten. The build's own tools (the glyph,
# font, driver and help page converters) are host programs; their output is
# taken from a desktop build of the same sources, given as TESS_HOST_BUILD.
set(TESS_HOST_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH "a desktop build of the same sources")
set(GLYPHS_CPP ${TESS_HOST_BUILD}/generated/glyphs_cp437.cpp)
foreach(made IN ITEMS ${GLYPHS_CPP} ${TESS_HOST_BUILD}/vexal.hlp ${TESS_HOST_BUILD}/vexal.tut
                      ${TESS_HOST_BUILD}/data/fonts ${TESS_HOST_BUILD}/data/plotters ${TESS_HOST_BUILD}/data/printers)
  if(NOT EXISTS ${made})
    message(FATAL_ERROR "${made} is missing: build the desktop program first (cmake --build build), "
                        "or name its build directory with -DTESS_HOST_BUILD=DIR")
  endif()
endforeach()
set(PLATFORM_HOST_DIR web)
set(PLATFORM_LIBS)
# The program unwinds by exceptions (a restart, the end of a script).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
