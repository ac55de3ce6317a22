# In a real X11 window (on Xvfb) a script paints a tile of the cape and picks a tool through the
# window's own event path, and takes a screenshot.
include(${CMAKE_CURRENT_LIST_DIR}/RunScript.cmake)
find_program(XVFB_RUN xvfb-run REQUIRED)
set(LAUNCHER ${XVFB_RUN} -a -s "-screen 0 1280x800x24")
string(CONCAT SCRIPT "frames 2\n"
                     "point-tile cape.front 2 2\n"
                     "tap\n"
                     "tap-widget buttonEraser\n"
                     "screenshot shot.png\n"
                     "dump state.json\n"
                     "quit\n")
set(ARGS --size 640x360)
run_dorvane_script()
if(NOT err MATCHES "window 640x360 on x11")
  message(FATAL_ERROR "the window did not open on X11:\n${err}")
endif()
file(READ "${WORK}/state.json" state)
string(JSON undo GET "${state}" undo)
string(JSON tool GET "${state}" tool)
string(JSON scene GET "${state}" scene)
# Two records: before the tap, and after it changed the tile.
if(NOT undo EQUAL 2 OR NOT tool STREQUAL "eraser" OR NOT scene STREQUAL "Editor")
  message(FATAL_ERROR "the tap did not paint tile [2, 2] or the button did not pick the eraser:\n${state}")
endif()
file(READ "${WORK}/shot.png" head LIMIT 24 HEX)
if(NOT head MATCHES "^89504e470d0a1a0a0000000d494844520000028000000168")
  message(FATAL_ERROR "shot.png is not a 640x360 PNG: ${head}")
endif()
