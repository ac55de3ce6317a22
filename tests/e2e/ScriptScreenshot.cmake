# In the window (offscreen without a display) a script's screenshot and --screenshot-after write
# PNGs of the editor.
include(${CMAKE_CURRENT_LIST_DIR}/RunScript.cmake)
set(SCRIPT "frames 3\nscreenshot shots/editor.png\nquit\n")
set(ARGS --size 640x360)
run_dorvane_script()
if(NOT err MATCHES "Scene loaded: Editor")
  message(FATAL_ERROR "the editor did not load:\n${err}")
endif()
file(READ "${WORK}/shots/editor.png" head LIMIT 24 HEX)
# PNG signature, then the IHDR width 640 (0x280) and height 360 (0x168).
if(NOT head MATCHES "^89504e470d0a1a0a0000000d494844520000028000000168")
  message(FATAL_ERROR "shots/editor.png is not a 640x360 PNG: ${head}")
endif()

set(SCRIPT "")
set(ARGS --size 320x200 --screenshot-after 2 ${WORK}/after.png)
run_dorvane_script()
file(READ "${WORK}/after.png" head LIMIT 24 HEX)
if(NOT head MATCHES "^89504e470d0a1a0a0000000d4948445200000140000000c8")
  message(FATAL_ERROR "after.png is not a 320x200 PNG: ${head}")
endif()
