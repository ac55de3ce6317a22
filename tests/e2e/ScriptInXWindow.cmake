# In a real X11 window (on Xvfb) a script paints a tile through the window's own event path and
# takes a screenshot of it.
include(${CMAKE_CURRENT_LIST_DIR}/RunScript.cmake)
find_program(XVFB_RUN xvfb-run REQUIRED)
set(LAUNCHER ${XVFB_RUN} -a -s "-screen 0 1280x800x24")
string(CONCAT SCRIPT "frames 2\n"
                     "point-tile demo 2 2\n"
                     "tap\n"
                     "screenshot shot.png\n"
                     "dump state.json\n"
                     "quit\n")
set(ARGS --size 640x360)
run_dorvane_script()
if(NOT err MATCHES "window 640x360 on x11")
  message(FATAL_ERROR "the window did not open on X11:\n${err}")
endif()
file(READ "${WORK}/state.json" state)
string(JSON painted GET "${state}" demo painted)
string(JSON tile GET "${state}" demo tiles 2 2)
if(NOT painted EQUAL 1 OR NOT tile STREQUAL "FFFFFFFF")
  message(FATAL_ERROR "the tap did not paint tile [2, 2]:\n${state}")
endif()
file(READ "${WORK}/shot.png" head LIMIT 24 HEX)
if(NOT head MATCHES "^89504e470d0a1a0a0000000d494844520000028000000168")
  message(FATAL_ERROR "shot.png is not a 640x360 PNG: ${head}")
endif()
