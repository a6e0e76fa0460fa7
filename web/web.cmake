# The web page: the program compiled to WebAssembly with the page around it,
# written to build-web/web, a static folder any web server can serve.
set(WEB_OUT ${CMAKE_BINARY_DIR}/web)

# The command line parser is header-only; its headers alone are made
# reachable (the host's include directory holds the host's C library).
set(CLI11_ROOT ${CMAKE_BINARY_DIR}/cli11_include)
file(MAKE_DIRECTORY ${CLI11_ROOT})
file(CREATE_LINK /usr/include/CLI ${CLI11_ROOT}/CLI SYMBOLIC)

add_executable(tessarine src/main.cpp)
target_include_directories(tessarine PRIVATE ${CLI11_ROOT})
target_link_libraries(tessarine PRIVATE tess_shell tess_converting)
set_target_properties(tessarine PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT} SUFFIX ".js")
# The read-only data beside the program: help and tutor pages, the shipped
# fonts and the sample drivers, as the desktop build has them.
set(WEB_DATA
  "SHELL:--preload-file ${TESS_HOST_BUILD}/vexal.hlp@/app/vexal.hlp"
  "SHELL:--preload-file ${TESS_HOST_BUILD}/vexal.tut@/app/vexal.tut"
  "SHELL:--preload-file ${TESS_HOST_BUILD}/data/fonts@/app/data/fonts"
  "SHELL:--preload-file ${TESS_HOST_BUILD}/data/plotters@/app/data/plotters"
  "SHELL:--preload-file ${TESS_HOST_BUILD}/data/printers@/app/data/printers")
target_link_options(tessarine PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency
  -sMODULARIZE=0 -sENVIRONMENT=web ${WEB_DATA})
set_property(TARGET tessarine APPEND PROPERTY LINK_DEPENDS
  ${TESS_HOST_BUILD}/vexal.hlp ${TESS_HOST_BUILD}/vexal.tut)

# The page itself.
foreach(page IN ITEMS index.html page.js page.css)
  configure_file(${CMAKE_SOURCE_DIR}/web/${page} ${WEB_OUT}/${page} COPYONLY)
endforeach()
