# The libraries of the program's own that it opens only when it needs them
# (to print, to draw a picture, to read the system's settings), so that what
# they pull in does not load with every start.

# Where they are installed, and that folder as seen from the installed programs,
# where a program looks for them before it looks beside itself.
set(SHARETIDE_LIBRARIES_DIR ${CMAKE_INSTALL_LIBDIR}/sharetide)
file(RELATIVE_PATH SHARETIDE_LIBRARIES_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${SHARETIDE_LIBRARIES_DIR})

# sharetide_loadable_library(TARGET FILE_NAME SOURCES source... LINK library...
#                            [PIC static-library...] [OUTPUT_DIRECTORY folder]):
# the library FILE_NAME.so from the sources and the static libraries they link.
# Only its entry points are exported, and what it holds of the static
# libraries stays its own. The static libraries named under PIC are built as
# position-independent code; the programs' other libraries are not, since
# interposable symbols would cost them their inlining. OUTPUT_DIRECTORY is the
# build's folder for it when a program looks beside itself elsewhere.
function(sharetide_loadable_library target file_name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "OUTPUT_DIRECTORY" "SOURCES;LINK;PIC")
  add_library(${target} MODULE ${arg_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${file_name} PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(arg_OUTPUT_DIRECTORY)
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${arg_OUTPUT_DIRECTORY})
  endif()
  target_link_libraries(${target} PRIVATE ${arg_LINK})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  if(arg_PIC)
    set_property(TARGET ${arg_PIC} PROPERTY POSITION_INDEPENDENT_CODE ON)
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION ${SHARETIDE_LIBRARIES_DIR})
endfunction()
