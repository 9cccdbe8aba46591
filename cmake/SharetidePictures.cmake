# The commands that draw the program's SVG pictures into PNG files at build
# time, with the tool in tools/svgtopng. They name the tool's target, which
# is resolved when the build is generated, so a folder may use them whether
# or not the tool's folder was added before it.

# sharetide_render_pictures(OUTPUTS_VAR SOURCE_DIR OUT_DIR NAME...): the
# commands that draw SOURCE_DIR/NAME.svg into OUT_DIR/NAME.png and
# OUT_DIR/NAME@2x.png; OUTPUTS_VAR receives the files they make.
function(sharetide_render_pictures outputs source_dir out_dir)
  set(files)
  foreach(name IN LISTS ARGN)
    set(png ${out_dir}/${name}.png ${out_dir}/${name}@2x.png)
    # The platform's caches live to the end of the tool; under the
    # sanitizers they are no leak of ours.
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
              $<TARGET_FILE:sharetide_svgtopng> ${source_dir}/${name}.svg ${out_dir}/${name}
      DEPENDS sharetide_svgtopng ${source_dir}/${name}.svg
      COMMENT "Drawing ${name}.svg at single and double density"
      VERBATIM)
    list(APPEND files ${png})
  endforeach()
  set(${outputs} ${files} PARENT_SCOPE)
endfunction()

# sharetide_render_icon(OUTPUTS_VAR SVG OUT_BASE SIZE...): the command that
# draws SVG into OUT_BASE-SIZE.png for each size, square.
function(sharetide_render_icon outputs svg out_base)
  set(files)
  foreach(size IN LISTS ARGN)
    list(APPEND files ${out_base}-${size}.png)
  endforeach()
  get_filename_component(out_dir ${out_base} DIRECTORY)
  add_custom_command(OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:sharetide_svgtopng> ${svg} ${out_base} ${ARGN}
    DEPENDS sharetide_svgtopng ${svg}
    COMMENT "Drawing ${svg} at the icon theme's sizes"
    VERBATIM)
  set(${outputs} ${files} PARENT_SCOPE)
endfunction()
