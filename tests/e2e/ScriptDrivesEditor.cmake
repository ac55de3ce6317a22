# A headless script paints a tile through the pointer, clicks the button by name, and dumps the state.
include(${CMAKE_CURRENT_LIST_DIR}/RunScript.cmake)
string(CONCAT SCRIPT "# paint tile [1, 2], then recolour through the button and by name\n"
           "frames 2\n"
           "point-tile demo 1 2\n"
           "tap\n"
           "dump painted.json\n"
           "tap-widget DemoButton\n"
           "call DemoBoard.Recolor\n"
           "wait 0.5\n"
           "dump state.json\n"
           "dump -\n"
           "quit\n"
           "call No.SuchOperation\n")
set(ARGS --headless --size 800x600)
run_dorvane_script()

file(READ "${WORK}/state.json" state)
string(JSON painted GET "${state}" demo painted)
string(JSON recolors GET "${state}" demo recolors)
string(JSON width GET "${state}" screen width)
string(JSON frame GET "${state}" frame)
file(READ "${WORK}/painted.json" painted_state)
string(JSON tile GET "${painted_state}" demo tiles 2 1)
if(NOT painted EQUAL 1 OR NOT recolors EQUAL 2 OR NOT width EQUAL 800)
  message(FATAL_ERROR "unexpected state (painted ${painted}, recolors ${recolors}, width ${width}):\n${state}")
endif()
if(NOT tile STREQUAL "FFFFFFFF")
  message(FATAL_ERROR "tile [1, 2] is ${tile}, not painted white:\n${painted_state}")
endif()
if(frame LESS 30)
  message(FATAL_ERROR "wait 0.5 should take 30 frames headless; the dump came at frame ${frame}")
endif()
if(NOT out MATCHES "\"recolors\": 2")
  message(FATAL_ERROR "dump - printed no state:\n${out}")
endif()
